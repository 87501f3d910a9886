// The pages the program is built with, registered by the names the page
// host, the print command, the page switcher and the dialogs find them by.

#include "ShellPageHost.h"

#include "mdiESEITE1.h"
#include "mdiSEITE1.h"
#include "mdiSEITE2.h"
#include "mdiSEITE3.h"
#include "mdiSEITE4.h"

void ShellPageHost::registerProgramPages()
{
    registerPage(QStringLiteral("mdiSEITE1"), [] { return new mdiSEITE1; });
    registerPage(QStringLiteral("mdiSEITE2"), [] { return new mdiSEITE2; });
    registerPage(QStringLiteral("mdiSEITE3"), [] { return new mdiSEITE3; });
    registerPage(QStringLiteral("mdiSEITE4"), [] { return new mdiSEITE4; });
    registerPage(QStringLiteral("mdiESEITE1"), [] { return new mdiESEITE1; });
}
