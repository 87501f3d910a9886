// The database tool of the installation, which lies beside the program:
//   travenna_mkdb <project|archive|presets|kolpa|mirelo|demo> <file>
// writes an empty database file of the program from the table definitions.
// The build makes the empty template TRAVENNA.mdb of the program folder, the
// project database of the demo project (a project database holding the
// example data sets) and the empty files the tests start from. An existing
// file is replaced.
//   travenna_mkdb settle <file>
//   travenna_mkdb remove-journal <file>
//   travenna_mkdb play-back-foreign-journal <file>
// end by hand what a program killed in the middle of a write, or another
// SQLite tool, left beside a database file: the commands that the program's
// messages offer (see LeftJournal.h), run with the rights the message names.
// What they did goes to the standard output, what kept them from it to the
// standard error (exit status 1). The last plays back a journal that
// accounts may have written that may not write the database: root's own
// choice, once he has made sure who wrote it.
//   travenna_mkdb holders <file>
// names every program that holds a lock on the file, with its account and
// process, as far as the system shows them to the account that runs it
// (root sees every process of his view): the command that the program's
// messages offer where a write waits for a lock whose holder the system
// does not name to the user (see LockHolders.h).
#include "DemoProject.h"
#include "LeftJournal.h"
#include "LockHolders.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "Schema.h"
#include "SystemInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLocale>
#include <cstdio>
#include <functional>

namespace {

constexpr const char* Usage = "usage: travenna_mkdb <project|archive|presets|kolpa|mirelo|demo> <file>\n"
                              "       travenna_mkdb settle <file>\n"
                              "       travenna_mkdb remove-journal <file>\n"
                              "       travenna_mkdb play-back-foreign-journal <file>\n"
                              "       travenna_mkdb holders <file>\n";

// A subcommand on a database file, told in the language of the account's
// locale, as the program speaks.
int onDatabase(const std::function<QString(const QString&)>& command, const QString& database)
{
    ProgramSettings::current().SPRACHE = sysinfo::programLanguage(QLocale::system());
    try {
        std::fprintf(stdout, "%s\n", command(database).toLocal8Bit().constData());
        return 0;
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "travenna_mkdb: %s\n", e.description().toLocal8Bit().constData());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "%s", Usage);
        return 2;
    }
    // The path as given (from the working folder): its links are followed
    // by the rule for links.
    const QString database = QFileInfo(args[2]).absoluteFilePath();
    if (args[1] == QLatin1String("settle"))
        return onDatabase(leftjournal::settle, database);
    if (args[1] == QLatin1String("remove-journal"))
        return onDatabase(leftjournal::removeForeign, database);
    if (args[1] == QLatin1String("play-back-foreign-journal"))
        return onDatabase(leftjournal::playBackForeign, database);
    if (args[1] == QLatin1String("holders"))
        return onDatabase(lockholders::report, database);
    const QString kind = args[1].toLower();
    Schema::File file;
    const bool examples = kind == QLatin1String("demo");
    if (kind == QLatin1String("project") || examples)
        file = Schema::File::Project;
    else if (kind == QLatin1String("archive"))
        file = Schema::File::Archive;
    else if (kind == QLatin1String("presets"))
        file = Schema::File::Presets;
    else if (kind == QLatin1String("kolpa"))
        file = Schema::File::Kolpa;
    else if (kind == QLatin1String("mirelo"))
        file = Schema::File::Mirelo;
    else {
        std::fprintf(stderr, "travenna_mkdb: unknown kind '%s'\n", qPrintable(kind));
        return 2;
    }
    const QString target = QFileInfo(args[2]).absoluteFilePath();
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Built beside the target and renamed into place, so that a failed run
    // never leaves half a file under the real name.
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    try {
        ConnectionPtr db = Schema::createDatabase(temp, file);
        if (examples)
            demo::writeExamples(db);
        db->close();
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "travenna_mkdb: %s\n", e.what());
        QFile::remove(temp);
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        std::fprintf(stderr, "travenna_mkdb: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
