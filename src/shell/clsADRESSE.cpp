#include "clsADRESSE.h"

// A neutral identity of our own: an invented office in an invented town,
// with the reserved example domain and numbers that reach no one.

QString clsADRESSE::byLanguage(const char* english, const char* german) const
{
    if (m_sprache == 1)
        return QString::fromUtf8(english);
    if (m_sprache == 3)
        return QString::fromUtf8(german);
    return QString();
}

QString clsADRESSE::FIRMA1() const { return byLanguage("Travenna Engineering Software", "Travenna Ingenieursoftware"); }
QString clsADRESSE::FIRMA2() const
{
    return byLanguage("Software for foundation engineering", "Software für den Grundbau");
}
QString clsADRESSE::PLZ() const { return byLanguage("D-00000 Sample Town", "D-00000 Musterstadt"); }
QString clsADRESSE::STR() const { return QStringLiteral("Musterweg 1"); }
QString clsADRESSE::VORSITZ() const { return QStringLiteral("N. N."); }
QString clsADRESSE::TEL() const { return QStringLiteral("+49 000 0000000"); }
QString clsADRESSE::FAX() const { return QStringLiteral("+49 000 0000001"); }
QString clsADRESSE::EMAIL() const { return QStringLiteral("info@example.org"); }
QString clsADRESSE::URL() const { return QStringLiteral("www.example.org"); }
