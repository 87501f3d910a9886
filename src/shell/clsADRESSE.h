#pragma once

#include <QString>
#include <cstdint>

// The maker's identity, shown by the start screen's header and the info
// dialog. FIRMA1, FIRMA2 and PLZ follow the language (1 English, 3 German,
// "" for any other value); the others read the same in both languages.
class clsADRESSE {
public:
    // The language of the running program (SPRACHE of the main window).
    explicit clsADRESSE(int16_t sprache) : m_sprache(sprache) {}

    QString FIRMA1() const;
    QString FIRMA2() const;
    QString PLZ() const;
    QString STR() const;
    QString VORSITZ() const;
    QString TEL() const;
    QString FAX() const;
    QString EMAIL() const;
    QString URL() const;

private:
    QString byLanguage(const char* english, const char* german) const;
    int16_t m_sprache;
};
