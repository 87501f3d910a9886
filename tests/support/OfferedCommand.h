#pragma once

#include <QRegularExpression>
#include <QString>

// The command in a message of the program: the first line that a command
// word begins after a colon (a command on a line of its own), or the first
// command word after ": ", to the ")" or the end of the line that closes it,
// quotes and escapes followed as the shell follows them (a ")" within
// quotes, as in "$(stat …)", belongs to the command). "" when the message
// offers none.
inline QString offeredCommand(const QString& message)
{
    static const QRegularExpression start(QStringLiteral(
        ":[ \n](?=((cd|mkdir|chmod|chgrp|chown|rm|rmdir|adduser|setfacl|sqlite3|runuser|setpriv|find) |'/))"));
    const QRegularExpressionMatch found = start.match(message);
    if (!found.hasMatch())
        return QString();
    QString command;
    QChar quote;  // the quote that is open, if any
    for (qsizetype i = found.capturedEnd(); i < message.size(); ++i) {
        const QChar c = message[i];
        if (quote.isNull() && (c == QLatin1Char(')') || c == QLatin1Char('\n')))
            break;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            if (quote.isNull())
                quote = c;
            else if (quote == c)
                quote = QChar();
        } else if (quote != QLatin1Char('\'') && c == QLatin1Char('\\') && i + 1 < message.size()) {
            command += message[i++];
        }
        command += message[i];
    }
    return command;
}
