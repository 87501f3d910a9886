#include "SystemInfo.h"

#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

namespace {
bool g_warningBeep = true;
}

namespace sysinfo {

std::optional<QString> accountName()
{
    // The password database names the account even when the environment
    // has been cleared; USER and LOGNAME stand in when it has no entry
    // (containers running under a bare uid).
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char* name : {"USER", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return std::nullopt;
}

QString userKey(const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return QStringLiteral("UNBEK.");
    return name->toUpper();
}

QString languageName(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QString();
    return locale.name().section(QLatin1Char('_'), 0, 0);
}

int16_t programLanguage(const QLocale& locale) { return languageName(locale) == QLatin1String("en") ? 1 : 3; }

QString decimalSeparator(const QLocale& locale) { return locale.decimalPoint(); }

bool warningBeep() { return g_warningBeep; }
void setWarningBeep(bool on) { g_warningBeep = on; }

}  // namespace sysinfo
