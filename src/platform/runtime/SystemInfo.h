#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

// What the program asks of the operating system about the user and the
// machine: the account name, the locale's language and decimal separator,
// and the warning-beep switch.
namespace sysinfo {

// The account name the program runs under, as the system reports it;
// no value when it cannot be read.
std::optional<QString> accountName();

// The account name as the program keys users by it: in capital letters,
// "UNBEK." when there is no name (the launcher's ADMIN table, the user's
// folder of the working copy).
QString userKey(const std::optional<QString>& accountName);

// The ISO 639 language name of a locale ("en", "de"); "" for the C locale
// and for locales without one.
QString languageName(const QLocale& locale);

// The program's language for a locale (SPRACHE): 1 English when its
// language is "en", in any country; 3 German for every other.
int16_t programLanguage(const QLocale& locale);

// The locale's decimal separator as text ("," or ".").
QString decimalSeparator(const QLocale& locale);

// The system warning beep. Linux has no such system-wide switch that a
// program may turn off, so the state is only recorded: the start-up turns
// it off and nothing turns it on again. Starts on.
bool warningBeep();
void setWarningBeep(bool on);

}  // namespace sysinfo
