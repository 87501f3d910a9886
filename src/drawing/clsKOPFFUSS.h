#pragma once

#include "PenAndFont.h"
#include "Variant.h"

#include <QLocale>
#include <QString>
#include <QStringList>

class ScaledArea;
class Surface;

// The header and footer of a printable page: heading, data-set labels,
// comment, project and page number at the top; developer and legal-notice
// lines, date and time and the engineer at the foot. The page sets the
// values and calls KOPFFUSSZEILE; one object per drawing.
//
// AUSGABEOBJEKT first: it measures the surface that the margins are
// converted with. On screen the frame is the main window (the header spans
// it, whatever part of it the page covers), on paper the printer.
class clsKOPFFUSS {
public:
    clsKOPFFUSS();
    ~clsKOPFFUSS();

    // Frame (its scale width and height are the page's extent) and output
    // surface. Measures the output in millimetres, sets all four margins to
    // 15 mm and the font to Arial 8. Traps nothing.
    void AUSGABEOBJEKT(const ScaledArea* RAHMENOBJEKT, Surface* EOBJEKT);

    QString BEARBEITER() const { return m_BEARBEITER; }
    void BEARBEITER(const QString& v) { m_BEARBEITER = v; }
    QString COPYRIGHT() const { return m_COPYRIGHT; }
    void COPYRIGHT(const QString& v) { m_COPYRIGHT = v; }
    Variant EBOKFS() const { return Variant(m_EBOKFS); }
    void EBOKFS(const Variant& v) { m_EBOKFS = v.toBool(); }
    // One label, or several (index 0 first); each in its text form.
    void KENNZEICHNUNG(const Variant& label);
    void KENNZEICHNUNG(const QList<Variant>& labels);
    QStringList labels() const { return m_KENNZEICHNUNG; }
    double DATUM() const { return m_DATUM; }
    void DATUM(double oleDate) { m_DATUM = oleDate; }
    QString KOMMENTAR() const { return m_KOMMENTAR; }
    void KOMMENTAR(const QString& v) { m_KOMMENTAR = v; }
    QString UEBERSCHRIFT() const { return m_UEBERSCHRIFT; }
    void UEBERSCHRIFT(const QString& v) { m_UEBERSCHRIFT = v; }
    QString PROGRAMMIERER() const { return m_PROGRAMMIERER; }
    void PROGRAMMIERER(const QString& v) { m_PROGRAMMIERER = v; }
    QString PROJEKT() const { return m_PROJEKT; }
    void PROJEKT(const QString& v) { m_PROJEKT = v; }
    // "oben", "unten", "links" or "rechts" sets one margin (names compared
    // exactly), anything else all four; the value is in millimetres.
    void RANDABSTAND(const QString& LAGE, float RANDABSTAND);
    void RANDABSTAND(float value) { RANDABSTAND(QString(), value); }
    int16_t SEITE() const { return m_SEITE; }
    void SEITE(int16_t v) { m_SEITE = v; }
    int16_t SEITENANZAHL() const { return m_SEITENANZAHL; }
    void SEITENANZAHL(int16_t SEITEN) { m_SEITENANZAHL = SEITEN; }
    double UHRZEIT() const { return m_UHRZEIT; }
    void UHRZEIT(double oleTime) { m_UHRZEIT = oleTime; }

    // Draws header and footer. Failures show "Kopffuß-Zeile"; OK goes on
    // with the next element, Cancel leaves with what is drawn.
    void KOPFFUSSZEILE();

    // Margins in output units (top, lower, left, right).
    float marginTop() const { return m_top; }
    float marginBottom() const { return m_bottom; }
    float marginLeft() const { return m_left; }
    float marginRight() const { return m_right; }

    // A date in the short form of the program's language (SPRACHE) with a
    // four-digit year, and a time as "hh:mm" (24 hours).
    static QString shortDate(double oleDate);
    // The locale of the printed date: the process locale when it speaks the
    // program's language (its country's form: "24.12.2024" in Germany,
    // "24/12/2024" in Britain), else the language's own (German
    // "24.12.2024", English "12/24/2024"). The program's language came from
    // the process locale at start-up, but German stands for every language
    // but English: a French desktop prints German pages, with German dates.
    static QLocale dateLocale(int16_t SPRACHE, const QLocale& process);
    static QString hoursMinutes(double oleTime);

private:
    void SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART = QString(), int SCHRIFTGROESSE = 0, bool FETT = false,
                              bool UNTERSTRICHEN = false, bool KURSIV = false, long FARBE = 0);
    // The reduced renderer: surface coordinates, upright, no clip, no
    // exponent rewrite, no markers, Greek not raised.
    void TEXT(double X, double Y, const Variant& TEXT, int ARX, int ARY);
    Surface& out() const;

    const ScaledArea* m_frame = nullptr;
    Surface* m_output = nullptr;
    float m_mmPerUnitX = 0, m_mmPerUnitY = 0;
    float m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
    QString m_UEBERSCHRIFT;
    QStringList m_KENNZEICHNUNG{QString()};
    QString m_KOMMENTAR;
    QString m_PROJEKT = QStringLiteral("TE0000.00");
    int16_t m_SEITE = 1;
    int16_t m_SEITENANZAHL = 1;
    bool m_EBOKFS = true;
    QString m_BEARBEITER;
    QString m_PROGRAMMIERER;
    QString m_COPYRIGHT;
    double m_DATUM = 0;
    double m_UHRZEIT = 0;
    MarkupFonts m_fonts;
};
