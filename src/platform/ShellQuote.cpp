/*
 * Single-quotes a word so a POSIX shell takes it literally.
 */
#include "ShellQuote.h"

QString shellQuoted(const QString& word)
{
    QString quoted = word;
    // Example: a'b becomes a'\''b here, then 'a'\''b' once wrapped.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
