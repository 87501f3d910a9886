// Writes an empty database file of the program from the table definitions:
//   travenna_mkdb <project|archive|presets|kolpa|mirelo|demo> <file>
// The build makes the empty template TRAVENNA.mdb of the program folder, the
// project database of the demo project (a project database holding the
// example data sets) and the empty files the tests start from. An existing
// file is replaced.
#include "DemoProject.h"
#include "RuntimeError.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: travenna_mkdb <project|archive|presets|kolpa|mirelo|demo> <file>\n");
        return 2;
    }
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
