/*
 * Gives the /proc/self/fd name of a descriptor and checks whether such names lead anywhere in this
 * process's view. available tests this by opening the root folder as an O_PATH descriptor and
 * stat-ing it by its /proc name. require turns a failed check into a database open error in the
 * program's language, naming the database and how to mount /proc.
 */
#include "SelfDescriptors.h"

#include "DatabaseErrors.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"

#include <QDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selfdescriptors {

// Descriptor 7, for instance, gives "/proc/self/fd/7".
QByteArray nameOf(int descriptor) { return "/proc/self/fd/" + QByteArray::number(descriptor); }

bool available()
{
    // The folder held by a descriptor of this process's own, reached by its
    // name there: what every use of those names does.
    const int folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    // When even "/" cannot be opened, the check cannot be made, and /proc is not blamed: the
    // answer is true.
    if (folder < 0)
        return true;
    struct stat st {};
    // stat follows the /proc name to what the descriptor holds. Only a folder there shows that the
    // name reached the root held. The descriptor is closed in both outcomes before the answer is
    // given.
    const bool there = ::stat(nameOf(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    ::close(folder);
    return there;
}

void require(const QString& database)
{
    // The check runs anew on each call; nothing is remembered between calls.
    if (available())
        return;
    throw RuntimeError(
        dberr::OpenFailed,
        inProgramLanguage(QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden: Dieses Programm erreicht die "
                                         "Dateien, die es geöffnet hält, über ihre Namen in /proc/self/fd, und das "
                                         "Dateisystem /proc ist in seiner Sicht nicht eingehängt (etwa in einem "
                                         "Container oder einer abgeschotteten Umgebung ohne /proc). Es öffnet "
                                         "nichts über ihren Namen allein, den ein anderes Konto umlenken könnte.\n"
                                         "Bitte lassen Sie das Programm in einer Umgebung mit /proc starten (etwa "
                                         "nach mount -t proc proc /proc)."),
                          QStringLiteral("The database %1 cannot be opened: this program reaches the files it holds "
                                         "open through their names in /proc/self/fd, and the file system /proc is "
                                         "not mounted in its view (in a container or a sandbox without /proc, say). "
                                         "It opens nothing by its name alone, which another account could turn.\n"
                                         "Please have the program started where /proc is there (after mount -t "
                                         "proc proc /proc, for instance)."))
            .arg(QDir::toNativeSeparators(database)));
}

}  // namespace selfdescriptors
