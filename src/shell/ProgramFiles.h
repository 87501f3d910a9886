#pragma once

#include <QString>

namespace shell {

// The path of a file of the program folder whatever the letter case of its
// name (the files come from Windows installations as TRAVENNA.HLP or .hlp);
// "" when there is none.
QString programFile(const QString& folder, const QString& name);

}  // namespace shell
