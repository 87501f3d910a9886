#include "ShellQuote.h"

QString shellQuoted(const QString& word)
{
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString inFolderAsJudged(const QString& path, dev_t device, ino_t inode, const QStringList& steps)
{
    const QString identity = QString::number(quint64(device)) + QLatin1Char(':') + QString::number(quint64(inode));
    QStringList command{QStringLiteral("cd ") + shellQuoted(path),
                        QStringLiteral("test \"$(stat -c %d:%i .)\" = ") + shellQuoted(identity)};
    command << steps;
    return command.join(QStringLiteral(" && "));
}

QString onALineOfItsOwn(const QString& command) { return QLatin1Char('\n') + command; }
