// The pages the program is built with. Each page joins the program as soon
// as its library is built (the build defines TRAVENNA_HAS_PAGES_<FOLDER> for
// every page library it links into the shell) and its class is there.

#include "ShellPageHost.h"

#if defined(TRAVENNA_HAS_PAGES_SYSTEM) && __has_include("mdiSEITE1.h")
#include "mdiSEITE1.h"
#define TRAVENNA_PAGE_1
#endif
#if defined(TRAVENNA_HAS_PAGES_BEDDING) && __has_include("mdiSEITE2.h") && __has_include("mdiSEITE3.h")
#include "mdiSEITE2.h"
#include "mdiSEITE3.h"
#define TRAVENNA_PAGES_2_3
#endif
#if defined(TRAVENNA_HAS_PAGES_MOBILISATION) && __has_include("mdiSEITE4.h")
#include "mdiSEITE4.h"
#define TRAVENNA_PAGE_4
#endif
#if defined(TRAVENNA_HAS_PAGES_INPUT) && __has_include("mdiESEITE1.h")
#include "mdiESEITE1.h"
#define TRAVENNA_INPUT_PAGE
#endif

void ShellPageHost::registerProgramPages()
{
#ifdef TRAVENNA_PAGE_1
    registerPage(QStringLiteral("mdiSEITE1"), [] { return new mdiSEITE1; });
#endif
#ifdef TRAVENNA_PAGES_2_3
    registerPage(QStringLiteral("mdiSEITE2"), [] { return new mdiSEITE2; });
    registerPage(QStringLiteral("mdiSEITE3"), [] { return new mdiSEITE3; });
#endif
#ifdef TRAVENNA_PAGE_4
    registerPage(QStringLiteral("mdiSEITE4"), [] { return new mdiSEITE4; });
#endif
#ifdef TRAVENNA_INPUT_PAGE
    registerPage(QStringLiteral("mdiESEITE1"), [] { return new mdiESEITE1; });
#endif
}
