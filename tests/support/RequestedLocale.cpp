/*
 * Fails the test run when the locale LC_ALL asks for cannot be set.
 */
#include "RequestedLocale.h"

#include <clocale>
#include <cstdlib>

void RequestedLocale::SetUp()
{
    const char* wanted = std::getenv("LC_ALL");
    // An unset or empty LC_ALL is not checked.
    if (wanted && *wanted && !std::setlocale(LC_ALL, ""))
        FAIL() << "The locale LC_ALL=" << wanted
               << " is not generated on this machine; tools/setup.sh generates de_DE.UTF-8 and en_GB.UTF-8.";
}
