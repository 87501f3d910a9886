#include "UserSettings.h"

#include <QSettings>
#include <memory>

namespace {

std::unique_ptr<QSettings> open(const QString& iniFile, const QString& application)
{
    if (!iniFile.isEmpty())
        return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
    // The INI format on every platform, so that the file looks the same
    // wherever it is and can be written by hand.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, application, application);
}

}  // namespace

QString UserSettings::value(const QString& application, const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    auto s = open(m_iniFile, application);
    s->beginGroup(section);
    return s->value(key, defaultValue).toString();
}

void UserSettings::setValue(const QString& application, const QString& section, const QString& key,
                            const QString& value)
{
    auto s = open(m_iniFile, application);
    s->beginGroup(section);
    s->setValue(key, value);
    s->endGroup();
    s->sync();
}

QString UserSettings::fileName(const QString& application) const
{
    return open(m_iniFile, application)->fileName();
}
