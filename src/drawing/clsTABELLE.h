#pragma once

#include "CalcRuntime.h"
#include "PenAndFont.h"
#include "Variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "FigureScrollBar.h"
class Surface;

// One table figure of an output page: a framed block of header lines, a
// block of data rows (paged by a scroll bar on screen), optionally a block of
// statistics rows, a title above and a footnote below. All lengths are the
// surface's units (millimetres).
//
// A printed data block that holds only part of the rows (the window at the
// scroll bar's position) ends with a line "Zeilen a bis b von m" under its
// frame; statistics and footnote move below it.
//
// Use: set EOBJEKT first (it measures the surface and resets the font), then
// ELSB before ELGIT, ELGITLEER and ELMW (ELSB resets those three), EZH when
// the default line height is not wanted; then TABELLE(header, 0),
// TABELLE(data, 1) [, TABELLE(statistics, 2)], TITEL, FUSSNOTE. The parts
// are placed below one another by the heights the earlier calls left.
//
// Cells are X(column, row), both from 0. A cell holds text with mark-up, a
// number or, in a "SYMBOL" column, a legend symbol number 0..7.
//
// TABELLE, TITEL, FUSSNOTE and the setters trap nothing: their failures (a
// list shorter than the columns, a Null cell, a text in a statistics column,
// an empty format with decimal alignment, a zero mean) are thrown to the
// figure routine, whose box reports them. The pen, font and text routines
// show their own boxes ("VB-Error" variants).
class clsTABELLE {
public:
    using Cells = calc::Array2<Variant>;
    using List = QList<Variant>;

    clsTABELLE();
    ~clsTABELLE();

    Surface* EOBJEKT() const { return m_surface; }
    void EOBJEKT(Surface* surface);
    FigureScrollBar* EYBALKEN() const { return m_scrollBar; }
    void EYBALKEN(FigureScrollBar* bar) { m_scrollBar = bar; }

    float EXDL() const { return m_EXDL; }
    void EXDL(float v) { m_EXDL = v; }
    float EYDO() const { return m_EYDO; }
    void EYDO(float v) { m_EYDO = v; }
    float ERL() const { return m_ERL; }
    void ERL(float v) { m_ERL = v; }
    float ERO() const { return m_ERO; }
    void ERO(float v) { m_ERO = v; }
    float ERU() const { return m_ERU; }
    void ERU(float v) { m_ERU = v; }
    float ERZ() const { return m_ERZ; }
    void ERZ(float v) { m_ERZ = v; }
    float EZA() const { return m_EZA; }
    void EZA(float v) { m_EZA = v; }
    float EZH() const { return m_EZH; }
    void EZH(float v) { m_EZH = v; }

    // Column widths. Setting them replaces ELGIT and ELMW by as many empty
    // entries and ELGITLEER by one fewer (at least one).
    std::optional<List> ELSB() const { return m_ELSB; }
    void ELSB(const List& widths);
    std::optional<List> ELGIT() const { return m_ELGIT; }
    void ELGIT(const List& v) { m_ELGIT = v; }
    std::optional<List> ELGITLEER() const { return m_ELGITLEER; }
    void ELGITLEER(const List& v) { m_ELGITLEER = v; }
    std::optional<List> ELA() const { return m_ELA; }
    void ELA(const List& v) { m_ELA = v; }
    std::optional<QStringList> ELFORMAT() const { return m_ELFORMAT; }
    void ELFORMAT(const QStringList& v) { m_ELFORMAT = v; }
    std::optional<List> ELMW() const { return m_ELMW; }
    void ELMW(const List& v) { m_ELMW = v; }

    // First and last data row of the last drawing (from 0; 32-bit, so that
    // long tables page and print).
    int32_t EEZ() const { return m_EEZ; }
    void EEZ(int32_t v) { m_EEZ = v; }
    int32_t ELZ() const { return m_ELZ; }
    void ELZ(int32_t v) { m_ELZ = v; }
    // The last printed data block held only part of the rows: it ends with
    // a line that names the rows printed, so that a sheet never looks
    // complete when it is not.
    bool partPrinted() const { return m_partPrinted; }
    // Header height plus data height of the last drawing.
    float HOEHE() const { return m_HOEHEKOPF + m_HOEHERUMPF; }

    void LINIENEINSTELLUNGEN(int LINIENART = 0, float LINIENBREITE = 0, long FARBE = 0);
    void SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART = QString(), int SCHRIFTGROESSE = 0, bool FETT = false,
                              bool UNTERSTRICHEN = false, bool KURSIV = false, long FARBE = 0);

    // POSITION 1 data rows, 2 statistics rows (written into X), anything
    // else the header.
    void TABELLE(Cells& X, int POSITION = 0);
    void TITEL(const Variant& TXT);
    void FUSSNOTE(const Variant& TXT);

    // The statistics of the last data drawing, one entry per column (a
    // number, "-" or Empty).
    const List& MITTELWERT() const { return m_MITTELWERT; }
    const List& STANDARDABWEICHUNG() const { return m_STANDARDABWEICHUNG; }
    const List& VARIATIONSKOEFFIZIENT() const { return m_VARIATIONSKOEFFIZIENT; }

    // Mean, sample standard deviation and coefficient of variation of the
    // values (sums in single precision).
    static void STATISTIK(const QList<float>& values, float& MITTEL, float& STABW, float& VARKO);

private:
    // The table's text routine: mark-up without markers, no turn, no clip.
    // hAlign 0 left, 1 centred, 2 right of X; vAlign 0 top, 1 middle, 2 foot at Y.
    void TEXT(double X, double Y, const Variant& TXT, int hAlign, int vAlign);
    void SYMBOL(double X, double Y, const Variant& value);

    void header(Cells& X, int n, int m);
    void data(Cells& X, int n, int m);
    void visibleRows(int m);
    void columnStatistics(Cells& X, int n, int m);
    void statistics(Cells& X, int n, int m);
    void rules(int n, double top, double length);
    void cell(const Variant& value, int i, double c, double w, double yl, bool symbols);
    double blockHeight(int lines) const;
    double columnLeft(int i) const;
    void missingRowsMark(int m);
    Surface& surface() const;

    Surface* m_surface = nullptr;
    QPointer<FigureScrollBar> m_scrollBar;
    float m_EXDL = 0, m_EYDO = 0;
    float m_ERL = 2.5f, m_ERO = 2.5f, m_ERU = 2.5f, m_ERZ = 1.5f;
    float m_EZA = 1, m_EZH = 0;
    std::optional<List> m_ELSB, m_ELGIT, m_ELGITLEER, m_ELA, m_ELMW;
    std::optional<QStringList> m_ELFORMAT;
    int32_t m_EEZ = 0, m_ELZ = 0;
    bool m_partPrinted = false;
    float m_HOEHEMARKE = 0;  // height of the missing-rows line under the data

    MarkupFonts m_SCHRIFT;
    float m_PIXELX = 0, m_PIXELY = 0;
    float m_BREITE = 0;
    float m_HOEHEKOPF = 0, m_HOEHERUMPF = 0, m_HOEHESTAT = 0;
    List m_MITTELWERT, m_STANDARDABWEICHUNG, m_VARIATIONSKOEFFIZIENT;
};
