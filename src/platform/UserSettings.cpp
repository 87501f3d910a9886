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

// The launcher comes from systems whose settings know no letter case in the
// names of sections and keys (Datenbankpfad, datenbankpfad): the name as
// the file spells it, the exact spelling first.
QString spelledAsIn(const QStringList& names, const QString& name)
{
    if (names.contains(name))
        return name;
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return name;
}

void enterSection(QSettings& s, const QString& section)
{
    s.beginGroup(spelledAsIn(s.childGroups(), section));
}

}  // namespace

QString UserSettings::value(const QString& application, const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    auto s = open(m_iniFile, application);
    enterSection(*s, section);
    return s->value(spelledAsIn(s->childKeys(), key), defaultValue).toString();
}

void UserSettings::setValue(const QString& application, const QString& section, const QString& key,
                            const QString& value)
{
    auto s = open(m_iniFile, application);
    enterSection(*s, section);
    s->setValue(spelledAsIn(s->childKeys(), key), value);
    s->endGroup();
    s->sync();
}

QString UserSettings::fileName(const QString& application) const
{
    return open(m_iniFile, application)->fileName();
}
