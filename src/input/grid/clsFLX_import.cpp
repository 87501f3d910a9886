// The measurement-file import and the row thinning of the grid object. No
// window calls them yet; they serve grids of measured values (a logger's
// text file read cycle by cycle into new rows, then thinned out).
//
// The import reads a configuration from the preset tables, reads the file in
// one of three layouts (one value per line, one cycle per line, all cycles in
// one line) into new rows, and tidies the rows it filled.

#include "clsFLX.h"

#include "CellText.h"
#include "GridWidget.h"
#include "MessageService.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "WaitPointer.h"
#include "clsDATEN.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString ImportTitle = QStringLiteral("MSFlexGrid / Importieren");

// The preset tables are named after the program.
const QString PresetTable1 = QStringLiteral("TRAVENNA_VE1");
const QString PresetTable2 = QStringLiteral("TRAVENNA_VE2");

// Reading past the last line of the file: the regular end of reading.
struct EndOfFile {};
// The user cancelled at a damaged or missing cycle.
struct ImportAborted {};

// A text file read line by line. A line ends at a carriage return, a carriage
// return with a line feed, or a line feed alone (files written on other
// systems); the end marks are not part of the line. The file is UTF-8 when it
// reads as such, else the Windows code page of the measuring units.
class LineReader {
public:
    explicit LineReader(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw RuntimeError::fileNotFound();
        const QByteArray bytes = file.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        m_text = utf8.decode(bytes);
        if (utf8.hasError())
            m_text = QString::fromLatin1(bytes);
    }

    QString next()
    {
        if (m_pos >= m_text.size())
            throw EndOfFile{};
        int i = static_cast<int>(m_pos);
        const int n = static_cast<int>(m_text.size());
        while (i < n && m_text[i] != QLatin1Char('\r') && m_text[i] != QLatin1Char('\n'))
            ++i;
        const QString line = m_text.mid(m_pos, i - m_pos);
        if (i < n && m_text[i] == QLatin1Char('\r'))
            ++i;
        else if (i < n && m_text[i] == QLatin1Char('\n'))
            ++i;
        if (i < n && m_text[i - 1] == QLatin1Char('\r') && m_text[i] == QLatin1Char('\n'))
            ++i;
        m_pos = i;
        return line;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

// One column mapping of a configuration.
struct Mapping {
    QString column;    // SPALTE: import key of the grid column
    Variant position;  // POSITION: index of the value in a cycle; Empty: none
    QString prefix;    // PRAEFIX: only its length counts
    QString suffix;    // SUFFIX
    float factor = 0;  // FAKTOR
    QString format;    // FORMAT: read, not used
    int gridColumn = 0;
};

// One configuration of the preset tables: how a unit lays out its file and
// which value goes into which grid column.
struct Configuration {
    int16_t ZL = 0;             // values per cycle
    QString DATUM, UHRZEIT;     // patterns of the date ("TT.MM.JJJJ") and the time ("hh:mm:ss")
    QString KENZ1NR, KENZ1KZ;   // where the first cycle begins: cycles to skip, or a marker
    QString TZS, TZZ;           // separators between values and after each cycle
    std::vector<Mapping> maps;  // by mapping number MNR
    int mapCount = 0;           // mappings in use
};

QString separator(const QString& s)
{
    if (s == QLatin1String("<BLANK>"))
        return QStringLiteral(" ");
    if (s == QLatin1String("<TAB>"))
        return QStringLiteral("\t");
    return s;
}

// A whole number as the file writes it (counts and cycle numbers).
double number(const QString& text) { return vb::parseNumber(text.trimmed()); }

// A number written with a point or a comma as its decimal separator, turned
// into the user's notation: the files come from logging units whatever the
// desk's locale is. Other texts come back unchanged.
QString localDecimal(const QString& text)
{
    const QChar sep = VbLocale::decimalSeparator();
    for (QChar written : {QLatin1Char('.'), QLatin1Char(',')}) {
        const int at = static_cast<int>(text.indexOf(written));
        if (at < 0 || text.indexOf(written, at + 1) >= 0)
            continue;
        QString candidate = text;
        candidate[at] = sep;
        if (vb::isNumber(candidate))
            return candidate;
    }
    return text;
}

// Reads configuration AKVK and its mappings from the preset tables. Each
// mapping writes into the grid column whose import key (`importKeys`, one per
// grid column) equals its column key; the last matching column wins. False
// when the configuration cannot be read.
bool readConfiguration(const QString& AKVK, const LooseValue& importKeys, int cols, Configuration& cfg)
{
    int32_t IDK = 0;
    int count = 0;
    try {
        clsDATEN presets;
        presets.EBOV(true);
        presets.ESPID(QStringLiteral("IDK"));
        presets.ETABELLE(PresetTable1);
        clsDATEN mappings;
        mappings.EBOV(true);
        mappings.ESPID(QStringLiteral("IDK"));
        mappings.ETABELLE(PresetTable2);

        presets.ESPID(QString());
        presets.ESPK1(QStringLiteral("AKVK"));
        presets.ESPK1W(AKVK);
        presets.DTVL(QStringLiteral("IDK"), IDK);  // a name that no row holds leaves 0
        presets.ESPK1(QString());

        presets.ESPID(QStringLiteral("IDK"));
        presets.ESPIDW(IDK);
        presets.DTVI(QStringLiteral("ZL"), cfg.ZL);
        presets.DTVT(QStringLiteral("DATUM"), cfg.DATUM);
        presets.DTVT(QStringLiteral("UHRZEIT"), cfg.UHRZEIT);
        presets.DTVT(QStringLiteral("KENZ1NR"), cfg.KENZ1NR);
        presets.DTVT(QStringLiteral("KENZ1KZ"), cfg.KENZ1KZ);
        presets.DTVT(QStringLiteral("TZS"), cfg.TZS);
        presets.DTVT(QStringLiteral("TZZ"), cfg.TZZ);

        mappings.ESPIDW(IDK);
        int16_t smallest = 0, largest = 0, rows = 0;
        mappings.Index(smallest, largest, rows, QStringLiteral("MNR"));
        count = rows;
        std::vector<Mapping>& maps = cfg.maps;
        maps.resize(static_cast<size_t>(std::max<int>(0, largest + 1)));
        for (int m = smallest; m <= largest; ++m) {
            if (m < 0)
                continue;
            Mapping& map = maps[static_cast<size_t>(m)];
            const Variant key(static_cast<int16_t>(m));
            const QString MNR = QStringLiteral("MNR");
            if (!mappings.DTVT(QStringLiteral("SPALTE"), map.column, MNR, key)
                || !mappings.DTVV(QStringLiteral("POSITION"), map.position, MNR, key)
                || !mappings.DTVT(QStringLiteral("PRAEFIX"), map.prefix, MNR, key)
                || !mappings.DTVT(QStringLiteral("SUFFIX"), map.suffix, MNR, key)
                || !mappings.DTVS(QStringLiteral("FAKTOR"), map.factor, MNR, key)
                || !mappings.DTVT(QStringLiteral("FORMAT"), map.format, MNR, key))
                return false;
        }

        for (int m = 0; m < count; ++m) {
            if (m >= static_cast<int>(maps.size()))
                throw RuntimeError::subscriptOutOfRange();
            for (int c = 0; c < cols; ++c) {
                if (importKeys.at(c).toString() == maps[static_cast<size_t>(m)].column)
                    maps[static_cast<size_t>(m)].gridColumn = c;
            }
        }
    } catch (const RuntimeError&) {
        return false;
    }
    cfg.TZS = separator(cfg.TZS);
    cfg.TZZ = separator(cfg.TZZ);
    cfg.mapCount = std::min<int>(count, static_cast<int>(cfg.maps.size()));
    return true;
}

// Asks whether to go on past a damaged or missing cycle; Cancel ends the
// import.
void ask(const QString& text)
{
    if (msgBox(text, vb::OKCancel | vb::Exclamation, ImportTitle) != vb::OK)
        throw ImportAborted{};
}

// What the three layouts share while reading: the grid rows the cycles fill
// (32-bit: cycles are rows) and the number of the current cycle for the
// messages.
struct Reading {
    GridWidget& g;
    const Configuration& cfg;
    int32_t firstRow = -1;  // the first row of the import; -1 before reading
    int32_t row = 0;        // the row the current cycle fills
    int32_t N = 0;          // the number of the current cycle

    // Writes value J of the current cycle into the columns that take it.
    void write(const QString& value, int32_t J)
    {
        for (int m = 0; m < cfg.mapCount; ++m) {
            const Mapping& map = cfg.maps[static_cast<size_t>(m)];
            if (map.position.isEmpty() || map.position.isNull())
                continue;
            if (map.position.toDouble() != static_cast<double>(J))
                continue;
            if (row == g.Rows())
                g.AddItem(QString());
            g.setTextMatrix(row, map.gridColumn, value.trimmed());
        }
    }

    // Splits one cycle into ZL values and writes them; false when a separator
    // is missing (the cycle is damaged). The last value loses the last two
    // characters of the cycle's text.
    bool splitCycle(const QString& cycle, bool firstCaseless)
    {
        const int16_t ZL = cfg.ZL;
        const QString& TZS = cfg.TZS;
        int start = 0;
        for (int j = 0; j < ZL; ++j) {
            if (j == ZL - 1) {
                if (ZL == 1)
                    start = static_cast<int>(TZS.size());
                const int length = static_cast<int>(cycle.size()) - 2 - start;
                if (length < 0)
                    throw RuntimeError::invalidCall();
                write(cycle.mid(start, length), j);
                return true;
            }
            const Qt::CaseSensitivity cs = (j == 0 && firstCaseless) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const int at = TZS.isEmpty() ? -1 : static_cast<int>(cycle.indexOf(TZS, start, cs));
            if (at < 0)
                return false;
            write(cycle.mid(start, at - start), j);
            start = at + static_cast<int>(TZS.size());
        }
        return true;
    }

    // One cycle of the layouts with separators into the current row. A
    // damaged one is named; passed, its row is filled again by the next
    // cycle.
    void takeCycle(const QString& cycle, bool firstCaseless)
    {
        if (splitCycle(cycle, firstCaseless))
            return;
        ask(QStringLiteral("ZyklusNr. ") + QString::number(N) + QStringLiteral(" ist beschädigt!"));
        --row;
    }
};

// ---- the three layouts: each reads until the file ends (EndOfFile) ---------------

// The cycle number read from the file, from which the count goes on: a
// whole number, not below the current one, that a 32-bit counter holds.
int32_t cycleNumberAfter(double n, int32_t current)
{
    if (n < current || n != std::floor(n) || n > 2147483647.0)
        throw RuntimeError::overflow();
    return static_cast<int32_t>(n);
}


// One value per line; a cycle is a count line (ZL - 1), the cycle number and
// the values.
void readValuePerLine(LineReader& file, Reading& r)
{
    const Configuration& cfg = r.cfg;
    const int16_t ZL = cfg.ZL;
    int32_t J = 0;
    if (!cfg.KENZ1NR.isEmpty()) {
        J = 0;
        r.N = Variant(cfg.KENZ1NR).toInt16();
        for (int64_t i = 0; i < static_cast<int64_t>(r.N) * ZL; ++i)
            file.next();
    } else if (!cfg.KENZ1KZ.isEmpty()) {
        int32_t lines = 0;
        while (file.next().trimmed() != cfg.KENZ1KZ) {
            ++lines;
            if (ZL == 0)
                throw RuntimeError::divisionByZero();
            if (lines % ZL == 0) {
                ++r.N;
                J = 0;
            } else {
                ++J;
            }
        }
        ++J;
    }
    // Without values per cycle the rows would be counted up until the counter
    // overflows; the import ends at once instead.
    if (ZL < 1)
        throw RuntimeError::overflow();
    r.firstRow = r.row = r.g.Rows() - 1;
    while (true) {
        if (r.row > 1)
            J = 0;
        while (J < ZL) {
            QString line = file.next();
            if (J == 0 && number(line) != ZL - 1) {
                ask(r.row == r.firstRow
                        ? QStringLiteral("Elektronikvorgaben passen nicht zur Struktur der Elektronikdatei!")
                        : QStringLiteral("ZyklusNr. ") + QString::number(r.N - 1)
                              + QStringLiteral(" der Elektronikdatei ist beschädigt!"));
                // The damaged cycle's row is filled again by the next complete
                // cycle.
                ++r.N;
                if (r.row > 1)
                    --r.row;
                while (number(file.next()) != ZL - 1) {
                }
                J = 1;
                line = file.next();
                r.N = cycleNumberAfter(number(line), r.N);
            }
            if (J == 1) {
                const double n = number(line);
                if (n != r.N) {
                    ask(QStringLiteral("Es fehlen ein oder mehrere Zyklen nach ZyklusNr. ") + QString::number(r.N - 1)
                        + QStringLiteral(" !"));
                    // Missing cycles leave no empty rows: the count goes on
                    // from the number found.
                    r.N = cycleNumberAfter(n, r.N);
                }
            }
            r.write(line, J);
            ++J;
        }
        ++r.row;
        ++r.N;
    }
}

// One cycle per line, its values separated by TZS.
void readCyclePerLine(LineReader& file, Reading& r)
{
    const Configuration& cfg = r.cfg;
    if (!cfg.KENZ1NR.isEmpty()) {
        const int16_t skip = Variant(cfg.KENZ1NR).toInt16();
        for (int i = 0; i < skip; ++i)
            file.next();
    } else if (!cfg.KENZ1KZ.isEmpty()) {
        while (!file.next().contains(cfg.KENZ1KZ)) {
        }
    }
    r.N = 0;
    r.firstRow = r.row = r.g.Rows() == 2 ? 1 : r.g.Rows();
    while (true) {
        r.takeCycle(file.next(), false);
        ++r.row;
        ++r.N;
    }
}

// All cycles in the first line, each ended by TZZ; text after the last TZZ
// is not imported. False when the configuration gives no start.
bool readSingleLine(LineReader& file, Reading& r)
{
    const Configuration& cfg = r.cfg;
    const QString& TZZ = cfg.TZZ;
    const QString line = file.next();
    int start = 0;
    if (!cfg.KENZ1NR.isEmpty()) {
        r.N = Variant(cfg.KENZ1NR).toInt16();
        start = static_cast<int>(TZZ.size());
        int at = -1;
        for (int i = 0; i < r.N; ++i) {
            at = static_cast<int>(line.indexOf(TZZ, at + 1));
            if (at < 0)
                throw RuntimeError::invalidCall();
            start = at + static_cast<int>(TZZ.size());
        }
    } else if (!cfg.KENZ1KZ.isEmpty()) {
        r.N = 0;
        const int at = static_cast<int>(line.indexOf(cfg.KENZ1KZ));
        // One character after the marker is skipped.
        start = static_cast<int>(cfg.KENZ1KZ.size()) + (at < 0 ? 0 : at + 1);
    } else {
        return false;
    }
    r.firstRow = r.row = r.g.Rows() == 2 ? 1 : r.g.Rows();
    while (true) {
        const int end = static_cast<int>(line.indexOf(TZZ, start + 1));
        if (end < 0)
            return true;
        r.takeCycle(line.mid(start, end - start), true);
        start = end + static_cast<int>(TZZ.size());
        ++r.N;
        ++r.row;
    }
}

// ---- the clean-up of the imported rows -------------------------------------------

// The rows of the import, from the first to the grid's last, one column at a
// time. A cell whose change fails (a value too large to be scaled) is left
// as read and noted, so that the import can name it.
struct ImportedRows {
    GridWidget& g;
    int32_t first;
    int32_t last;
    mutable QList<QPair<int32_t, int>> leftAsRead;

    void eachCell(int col, const std::function<QString(const QString&)>& change) const
    {
        for (int32_t r = first; r <= last; ++r) {
            try {
                g.setTextMatrix(r, col, change(g.TextMatrix(r, col)));
            } catch (const RuntimeError&) {
                if (!leftAsRead.contains({r, col}))
                    leftAsRead.append({r, col});
            }
        }
    }

    // One message naming the cells left as read ("Zeile 3, Spalte 5:
    // "1E+39""), as the grid's other messages name cells; nothing when
    // there are none.
    void tellLeftAsRead(const QString& title) const
    {
        if (leftAsRead.isEmpty())
            return;
        constexpr int Shown = 10;
        QString text = QStringLiteral("Diese Werte konnten nicht aufbereitet werden und stehen so in der Tabelle, wie "
                                      "sie gelesen wurden:");
        for (int n = 0; n < std::min<int>(Shown, leftAsRead.size()); ++n) {
            const auto& [r, col] = leftAsRead[n];
            text += QStringLiteral("\nZeile ") + QString::number(r - g.FixedRows() + 1) + QStringLiteral(", Spalte ")
                + QString::number(col + 1);
            // A mapping onto a column the grid lacks has no value to show.
            if (col >= 0 && col < g.Cols())
                text += QStringLiteral(": \"") + g.TextMatrix(r, col) + QLatin1Char('"');
        }
        if (leftAsRead.size() > Shown)
            text += QStringLiteral("\n... und %1 weitere.").arg(leftAsRead.size() - Shown);
        msgBox(text, vb::OKOnly | vb::Exclamation, title);
    }
};

// The dates and times, written in the unit's pattern, laid out as "TT.MM.JJ"
// and "hh:mm:ss". A pattern that lacks a part says so and leaves the column.
void layOutDatesAndTimes(const ImportedRows& rows, const Configuration& cfg, int dateCol, int timeCol)
{
    if (!cfg.DATUM.isEmpty()) {
        const QString& DATUM = cfg.DATUM;
        const int day = static_cast<int>(DATUM.indexOf(QLatin1String("TT")));
        const int month = static_cast<int>(DATUM.indexOf(QLatin1String("MM")));
        int year = static_cast<int>(DATUM.indexOf(QLatin1String("JJJJ")));
        year = year >= 0 ? year + 2 : static_cast<int>(DATUM.indexOf(QLatin1String("JJ")));
        if (day < 0 || month < 0 || year < 0) {
            msgBox(QStringLiteral("Es wurde für diese Konfiguration ein ungültiges Datumsformat im Menü "
                                  "Elektronikvorgaben eingegeben!"),
                   vb::OKOnly | vb::Exclamation, ImportTitle);
        } else if (dateCol >= 0) {
            rows.eachCell(dateCol, [&](const QString& t) {
                return t.mid(day, 2) + QLatin1Char('.') + t.mid(month, 2) + QLatin1Char('.') + t.mid(year, 2);
            });
        }
    }
    if (!cfg.UHRZEIT.isEmpty()) {
        const QString& UHRZEIT = cfg.UHRZEIT;
        const int h = static_cast<int>(UHRZEIT.indexOf(QLatin1String("hh")));
        const int mi = static_cast<int>(UHRZEIT.indexOf(QLatin1String("mm")));
        const int s = static_cast<int>(UHRZEIT.indexOf(QLatin1String("ss")));
        if (h < 0 || mi < 0 || s < 0) {
            msgBox(QStringLiteral("Es wurde für diese Konfiguration ein ungültiges Zeitformat im Menü "
                                  "Elektronikvorgaben eingegeben!"),
                   vb::OKOnly | vb::Exclamation, ImportTitle);
        } else if (timeCol >= 0) {
            rows.eachCell(timeCol, [&](const QString& t) {
                return t.mid(h, 2) + QLatin1Char(':') + t.mid(mi, 2) + QLatin1Char(':') + t.mid(s, 2);
            });
        }
    }
}

// Prefixes and suffixes off, leading zeros in, dates and times laid out,
// decimals in the user's notation, factors applied: in this order, each over
// every mapped column.
void tidyImportedRows(const ImportedRows& rows, const Configuration& cfg, int dateCol, int timeCol,
                      const std::function<int16_t(int)>& columnType)
{
    const QString sep(VbLocale::decimalSeparator());
    for (int m = 0; m < cfg.mapCount; ++m) {
        const Mapping& map = cfg.maps[static_cast<size_t>(m)];
        const int prefix = static_cast<int>(map.prefix.size());
        const int suffix = static_cast<int>(map.suffix.size());
        rows.eachCell(map.gridColumn, [&](QString t) {
            if (prefix > 0 && t.size() > prefix)
                t = t.mid(prefix);
            if (suffix > 0 && t.size() > suffix)
                t.chop(suffix);
            return t;
        });
    }
    for (int m = 0; m < cfg.mapCount; ++m) {
        // ".5" and "-,5" as the units write them: a leading zero, in the
        // user's notation.
        rows.eachCell(cfg.maps[static_cast<size_t>(m)].gridColumn, [&](QString t) {
            if (t.startsWith(QLatin1String("-.")) || t.startsWith(QLatin1String("-,")))
                t = QStringLiteral("-0") + sep + t.mid(2);
            if (t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1Char(',')))
                t = QStringLiteral("0") + sep + t.mid(1);
            return t;
        });
    }
    layOutDatesAndTimes(rows, cfg, dateCol, timeCol);
    for (int m = 0; m < cfg.mapCount; ++m) {
        const int col = cfg.maps[static_cast<size_t>(m)].gridColumn;
        // A column without a type that can be read (beyond the type list,
        // or a list for an element) is a column of plain values: their
        // decimal separators are made the user's, as for any number.
        int16_t type = 0;
        try {
            type = columnType(col);
        } catch (const RuntimeError&) {
        }
        if (type == clsFLX::TypeDate || type == clsFLX::TypeTime)
            continue;
        rows.eachCell(col, [](const QString& t) { return localDecimal(t); });
    }
    for (int m = 0; m < cfg.mapCount; ++m) {
        const Mapping& map = cfg.maps[static_cast<size_t>(m)];
        if (map.factor == 1.0f)
            continue;
        // Scaled to three decimals, halves to the even neighbour. A text
        // that is no number stays as it is.
        rows.eachCell(map.gridColumn, [&](const QString& t) {
            if (!vb::isNumber(t))
                return t;
            const float scaled = vb::toSingle(vb::parseNumber(t)) * map.factor;
            const double rounded = vb::roundHalfEven(static_cast<double>(scaled) * 1000.0) / 1000.0;
            return vb::singleText(static_cast<float>(rounded));
        });
    }
}

}  // namespace

bool clsFLX::IMPORTIEREN(const QString& AKVK, const QString& DATEI)
{
    GridWidget* g = m_grid.data();
    if (!g || !g->Enabled())
        return false;
    // The hourglass while the import runs; every way out restores the
    // pointer.
    const WaitPointer wait;

    Configuration cfg;
    if (!readConfiguration(AKVK, m_ELSELEK, g->Cols(), cfg))
        return false;

    // A damaged cycle that the user does not pass, or a failure while
    // reading, ends the import with False; the rows written so far stay as
    // read.
    Reading reading{*g, cfg};
    try {
        LineReader file(DATEI);
        try {
            if (cfg.TZS.isEmpty())
                readValuePerLine(file, reading);
            else if (cfg.TZZ.isEmpty())
                readCyclePerLine(file, reading);
            else if (!readSingleLine(file, reading))
                return false;
        } catch (const EndOfFile&) {
            // The regular end of reading.
        }
    } catch (const ImportAborted&) {
        return false;
    } catch (const RuntimeError&) {
        return false;
    }

    if (reading.firstRow >= 0) {
        const ImportedRows rows{*g, reading.firstRow, g->Rows() - 1, {}};
        tidyImportedRows(rows, cfg, m_typeCol[TypeDate - 1], m_typeCol[TypeTime - 1],
                         [this](int col) { return columnType(col); });
        rows.tellLeftAsRead(ImportTitle);
    }
    AKTUALISIEREN();
    // The refresh has just numbered the rows, and shown its own box if that
    // failed; nothing has changed since, so a failure here is that one
    // again, already told.
    try {
        NUMMERIEREN();
    } catch (const RuntimeError&) {
    }
    return true;
}

// ---- row thinning --------------------------------------------------------------------

void clsFLX::ZEILENFILTER()
{
    const QString title = QStringLiteral("MSFlexGrid / Zeilenfilter");
    const QString askTitle = QStringLiteral("Zeilenfilter");
    StepRunner run(title);
    // Row numbers of long grids pass 32767: 32-bit.
    auto rowNumber = [](const std::optional<QString>& answer, int32_t& value) {
        if (!answer || !vb::isNumber(*answer))
            return false;
        const double v = std::floor(vb::parseNumber(*answer));
        if (v < -2147483648.0 || v > 2147483647.0)
            return false;
        value = static_cast<int32_t>(v);
        return true;
    };

    int32_t first = 0;
    while (!rowNumber(inputBox(QStringLiteral("Erste Zeile: "), askTitle, QStringLiteral("1")), first)) {
        if (msgBox(QStringLiteral("Ungültige Angabe für die Nummer der ersten Zeile!"), vb::OKCancel | vb::Exclamation,
                   title) != vb::OK)
            return;
    }
    int32_t last = 0;
    int32_t rows = 0;
    if (!run.step([&] { rows = grid()->Rows(); }))
        return;
    while (!rowNumber(inputBox(QStringLiteral("Letzte Zeile: "), askTitle, QString::number(rows - 1)), last)) {
        if (msgBox(QStringLiteral("Ungültige Angabe für die Nummer der letzten Zeile!"), vb::OKCancel | vb::Exclamation,
                   title) != vb::OK)
            return;
    }
    int32_t count = 0;
    while (true) {
        count = 0;
        const auto answer =
            inputBox(QStringLiteral("Reduzierte Zeilenanzahl: "), askTitle, QString::number(last - first + 1));
        if (!rowNumber(answer, count)) {
            count = 0;
            break;
        }
        if (count > last - first && count < 1) {
            if (msgBox(QStringLiteral("Ungültige Angabe für die Nummer der letzten Zeile!"),
                       vb::OKCancel | vb::Exclamation, title) != vb::OK)
                return;
            continue;
        }
        break;
    }

    // The rows kept are those whose number is a whole multiple of the step.
    // A step below 1 would remove every row of the range (or fail on each):
    // nothing is removed then.
    const double ratio = count == 0 ? 0.0 : static_cast<double>(last - first) / count;
    const double step = vb::roundHalfEven(ratio);
    if (count == 0 || step < 1) {
        msgBox(QStringLiteral("Ungültige Angabe für die reduzierte Zeilenanzahl!") + QLatin1Char('\n')
                   + QStringLiteral("Die Schrittweite ist kleiner als 1: es werden keine Zeilen entfernt."),
               vb::OKOnly | vb::Exclamation, title);
        return;
    }
    const int32_t stride = static_cast<int32_t>(step);
    // From the last row upwards, so the numbers of the rows still to be
    // tested do not change.
    for (int32_t r = last; r >= first; --r) {
        if (r % stride == 0)
            continue;
        if (!run.step([&] { grid()->RemoveItem(r); }))
            return;
    }
    if (!run.step([&] { AKTUALISIEREN(); }))
        return;
    run.step([&] { NUMMERIEREN(); });
}
