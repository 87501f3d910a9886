// The pages the program is built with. Each page library joins the program
// as soon as it is built (the build defines TRAVENNA_HAS_PAGES_<FOLDER> for
// every page library it links into the shell).

#include "ShellPageHost.h"

#ifdef TRAVENNA_HAS_PAGES_SYSTEM
#include "mdiSEITE1.h"
#endif
#ifdef TRAVENNA_HAS_PAGES_BEDDING
#include "mdiSEITE2.h"
#include "mdiSEITE3.h"
#endif
#ifdef TRAVENNA_HAS_PAGES_MOBILISATION
#include "mdiSEITE4.h"
#endif
#ifdef TRAVENNA_HAS_PAGES_INPUT
#include "mdiESEITE1.h"
#endif

void ShellPageHost::registerProgramPages()
{
#ifdef TRAVENNA_HAS_PAGES_SYSTEM
    registerPage(QStringLiteral("mdiSEITE1"), [] { return new mdiSEITE1; });
#endif
#ifdef TRAVENNA_HAS_PAGES_BEDDING
    registerPage(QStringLiteral("mdiSEITE2"), [] { return new mdiSEITE2; });
    registerPage(QStringLiteral("mdiSEITE3"), [] { return new mdiSEITE3; });
#endif
#ifdef TRAVENNA_HAS_PAGES_MOBILISATION
    registerPage(QStringLiteral("mdiSEITE4"), [] { return new mdiSEITE4; });
#endif
#ifdef TRAVENNA_HAS_PAGES_INPUT
    registerPage(QStringLiteral("mdiESEITE1"), [] { return new mdiESEITE1; });
#endif
}
