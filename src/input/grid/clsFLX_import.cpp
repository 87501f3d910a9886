// The measurement-file import and the row thinning of the grid object. No
// window calls them yet; they serve grids of measured values (a logger's
// text file read cycle by cycle into new rows, then thinned out).

#include "clsFLX.h"

#include "CellText.h"
#include "GridWidget.h"
#include "MessageService.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "clsDATEN.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <cmath>
#include <vector>

namespace {

const QString ImportTitle = QStringLiteral("MSFlexGrid / Importieren");

// The preset tables are named after the program.
const QString PresetTable1 = QStringLiteral("TRAVENNA_VE1");
const QString PresetTable2 = QStringLiteral("TRAVENNA_VE2");

// Reading past the last line of the file: the regular end of reading.
struct EndOfFile {};
// The user cancelled at a damaged cycle, or a mapping could not be read.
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

// The hourglass while the import runs; every way out restores the pointer.
class WaitCursor {
public:
    WaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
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

}  // namespace

bool clsFLX::IMPORTIEREN(const QString& AKVK, const QString& DATEI)
{
    GridWidget* g = m_grid.data();
    if (!g || !g->Enabled())
        return false;
    WaitCursor wait;

    // Configuration and mappings, read from the preset tables.
    int32_t IDK = 0;
    int16_t ZL = 0;
    QString DATUM, UHRZEIT, KENZ1NR, KENZ1KZ, TZS, TZZ;
    std::vector<Mapping> maps;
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
        presets.DTVI(QStringLiteral("ZL"), ZL);
        presets.DTVT(QStringLiteral("DATUM"), DATUM);
        presets.DTVT(QStringLiteral("UHRZEIT"), UHRZEIT);
        presets.DTVT(QStringLiteral("KENZ1NR"), KENZ1NR);
        presets.DTVT(QStringLiteral("KENZ1KZ"), KENZ1KZ);
        presets.DTVT(QStringLiteral("TZS"), TZS);
        presets.DTVT(QStringLiteral("TZZ"), TZZ);

        mappings.ESPIDW(IDK);
        int16_t smallest = 0, largest = 0, rows = 0;
        mappings.Index(smallest, largest, rows, QStringLiteral("MNR"));
        count = rows;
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

        // Each mapping writes into the grid column whose import key equals its
        // column key; the last matching column wins.
        for (int m = 0; m < count; ++m) {
            if (m >= static_cast<int>(maps.size()))
                throw RuntimeError::subscriptOutOfRange();
            for (int c = 0; c < g->Cols(); ++c) {
                if (m_ELSELEK.at(c).toString() == maps[static_cast<size_t>(m)].column)
                    maps[static_cast<size_t>(m)].gridColumn = c;
            }
        }
    } catch (const RuntimeError&) {
        return false;
    }
    TZS = separator(TZS);
    TZZ = separator(TZZ);
    const int mapCount = std::min<int>(count, static_cast<int>(maps.size()));

    // Rows of the reading phase. Cycles are rows: 32-bit counters.
    int32_t firstRow = -1;
    int32_t row = 0;
    int32_t N = 0;

    // Writes value J of the current cycle into the columns that take it.
    auto write = [&](const QString& value, int32_t J) {
        for (int m = 0; m < mapCount; ++m) {
            const Mapping& map = maps[static_cast<size_t>(m)];
            if (map.position.isEmpty() || map.position.isNull())
                continue;
            if (map.position.toDouble() != static_cast<double>(J))
                continue;
            if (row == g->Rows())
                g->AddItem(QString());
            g->setTextMatrix(row, map.gridColumn, value.trimmed());
        }
    };
    auto ask = [&](const QString& text) {
        if (msgBox(text, vb::OKCancel | vb::Exclamation, ImportTitle) != vb::OK)
            throw ImportAborted{};
    };
    // Splits one cycle into ZL values and writes them; false when a separator
    // is missing (the cycle is damaged). The last value loses the last two
    // characters of the cycle's text.
    auto splitCycle = [&](const QString& cycle, bool firstCaseless) -> bool {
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
    };

    try {
        LineReader file(DATEI);
        try {
            if (TZS.isEmpty()) {
                // One value per line; a cycle is a count line (ZL - 1), the
                // cycle number and the values.
                int32_t J = 0;
                if (!KENZ1NR.isEmpty()) {
                    J = 0;
                    N = Variant(KENZ1NR).toInt16();
                    for (int64_t i = 0; i < static_cast<int64_t>(N) * ZL; ++i)
                        file.next();
                } else if (!KENZ1KZ.isEmpty()) {
                    int32_t lines = 0;
                    while (file.next().trimmed() != KENZ1KZ) {
                        ++lines;
                        if (ZL == 0)
                            throw RuntimeError::divisionByZero();
                        if (lines % ZL == 0) {
                            ++N;
                            J = 0;
                        } else {
                            ++J;
                        }
                    }
                    ++J;
                }
                // Without values per cycle the rows would be counted up until
                // the counter overflows; the import ends at once instead.
                if (ZL < 1)
                    throw RuntimeError::overflow();
                firstRow = row = g->Rows() - 1;
                while (true) {
                    if (row > 1)
                        J = 0;
                    while (J < ZL) {
                        QString line = file.next();
                        if (J == 0 && number(line) != ZL - 1) {
                            ask(row == firstRow
                                    ? QStringLiteral("Elektronikvorgaben passen nicht zur Struktur der Elektronikdatei!")
                                    : QStringLiteral("ZyklusNr. ") + QString::number(N - 1)
                                          + QStringLiteral(" der Elektronikdatei ist beschädigt!"));
                            // The damaged cycle's row is filled again by the
                            // next complete cycle.
                            ++N;
                            if (row > 1)
                                --row;
                            while (number(file.next()) != ZL - 1) {
                            }
                            J = 1;
                            line = file.next();
                            const double n = number(line);
                            if (n < N || n != std::floor(n) || n > 2147483647.0)
                                throw RuntimeError::overflow();
                            N = static_cast<int32_t>(n);
                        }
                        if (J == 1) {
                            const double n = number(line);
                            if (n != N) {
                                ask(QStringLiteral("Es fehlen ein oder mehrere Zyklen nach ZyklusNr. ")
                                    + QString::number(N - 1) + QStringLiteral(" !"));
                                // Missing cycles leave no empty rows: the
                                // count goes on from the number found.
                                if (n < N || n != std::floor(n) || n > 2147483647.0)
                                    throw RuntimeError::overflow();
                                N = static_cast<int32_t>(n);
                            }
                        }
                        write(line, J);
                        ++J;
                    }
                    ++row;
                    ++N;
                }
            } else if (TZZ.isEmpty()) {
                // One cycle per line, its values separated by TZS.
                if (!KENZ1NR.isEmpty()) {
                    const int16_t skip = Variant(KENZ1NR).toInt16();
                    for (int i = 0; i < skip; ++i)
                        file.next();
                } else if (!KENZ1KZ.isEmpty()) {
                    while (!file.next().contains(KENZ1KZ)) {
                    }
                }
                N = 0;
                firstRow = row = g->Rows() == 2 ? 1 : g->Rows();
                while (true) {
                    const QString line = file.next();
                    if (!splitCycle(line, false)) {
                        ask(QStringLiteral("ZyklusNr. ") + QString::number(N) + QStringLiteral(" ist beschädigt!"));
                        --row;  // the next line fills this row again
                    }
                    ++row;
                    ++N;
                }
            } else {
                // All cycles in the first line, each ended by TZZ.
                const QString line = file.next();
                int start = 0;
                if (!KENZ1NR.isEmpty()) {
                    N = Variant(KENZ1NR).toInt16();
                    start = static_cast<int>(TZZ.size());
                    int at = -1;
                    for (int i = 0; i < N; ++i) {
                        at = static_cast<int>(line.indexOf(TZZ, at + 1));
                        if (at < 0)
                            throw RuntimeError::invalidCall();
                        start = at + static_cast<int>(TZZ.size());
                    }
                } else if (!KENZ1KZ.isEmpty()) {
                    N = 0;
                    const int at = static_cast<int>(line.indexOf(KENZ1KZ));
                    // One character after the marker is skipped.
                    start = static_cast<int>(KENZ1KZ.size()) + (at < 0 ? 0 : at + 1);
                } else {
                    return false;  // no start position
                }
                firstRow = row = g->Rows() == 2 ? 1 : g->Rows();
                while (true) {
                    const int end = static_cast<int>(line.indexOf(TZZ, start + 1));
                    if (end < 0)
                        break;  // text after the last separator is not imported
                    if (!splitCycle(line.mid(start, end - start), true)) {
                        ask(QStringLiteral("ZyklusNr. ") + QString::number(N) + QStringLiteral(" ist beschädigt!"));
                        --row;
                    }
                    start = end + static_cast<int>(TZZ.size());
                    ++N;
                    ++row;
                }
            }
        } catch (const EndOfFile&) {
            // The regular end of reading.
        }
    } catch (const ImportAborted&) {
        return false;
    } catch (const RuntimeError&) {
        return false;
    }

    // Clean-up of the imported rows. A failure here leaves the cell as read.
    if (firstRow >= 0) {
        const int32_t last = g->Rows() - 1;
        auto eachCell = [&](int col, const std::function<QString(const QString&)>& change) {
            for (int32_t r = firstRow; r <= last; ++r) {
                try {
                    g->setTextMatrix(r, col, change(g->TextMatrix(r, col)));
                } catch (const RuntimeError&) {
                }
            }
        };
        const QString sep(VbLocale::decimalSeparator());
        for (int m = 0; m < mapCount; ++m) {
            const Mapping& map = maps[static_cast<size_t>(m)];
            const int prefix = static_cast<int>(map.prefix.size());
            const int suffix = static_cast<int>(map.suffix.size());
            eachCell(map.gridColumn, [&](QString t) {
                if (prefix > 0 && t.size() > prefix)
                    t = t.mid(prefix);
                if (suffix > 0 && t.size() > suffix)
                    t.chop(suffix);
                return t;
            });
        }
        for (int m = 0; m < mapCount; ++m) {
            // ".5" and "-,5" as the units write them: a leading zero, in the
            // user's notation.
            eachCell(maps[static_cast<size_t>(m)].gridColumn, [&](QString t) {
                if (t.startsWith(QLatin1String("-.")) || t.startsWith(QLatin1String("-,")))
                    t = QStringLiteral("-0") + sep + t.mid(2);
                if (t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1Char(',')))
                    t = QStringLiteral("0") + sep + t.mid(1);
                return t;
            });
        }
        const int dateCol = m_typeCol[TypeDate - 1];
        const int timeCol = m_typeCol[TypeTime - 1];
        if (!DATUM.isEmpty()) {
            const int day = static_cast<int>(DATUM.indexOf(QLatin1String("TT")));
            const int month = static_cast<int>(DATUM.indexOf(QLatin1String("MM")));
            int year = static_cast<int>(DATUM.indexOf(QLatin1String("JJJJ")));
            year = year >= 0 ? year + 2 : static_cast<int>(DATUM.indexOf(QLatin1String("JJ")));
            if (day < 0 || month < 0 || year < 0) {
                msgBox(QStringLiteral("Es wurde für diese Konfiguration ein ungültiges Datumsformat im Menü "
                                      "Elektronikvorgaben eingegeben!"),
                       vb::OKOnly | vb::Exclamation, ImportTitle);
            } else if (dateCol >= 0) {
                eachCell(dateCol, [&](const QString& t) {
                    return t.mid(day, 2) + QLatin1Char('.') + t.mid(month, 2) + QLatin1Char('.') + t.mid(year, 2);
                });
            }
        }
        if (!UHRZEIT.isEmpty()) {
            const int h = static_cast<int>(UHRZEIT.indexOf(QLatin1String("hh")));
            const int mi = static_cast<int>(UHRZEIT.indexOf(QLatin1String("mm")));
            const int s = static_cast<int>(UHRZEIT.indexOf(QLatin1String("ss")));
            if (h < 0 || mi < 0 || s < 0) {
                msgBox(QStringLiteral("Es wurde für diese Konfiguration ein ungültiges Zeitformat im Menü "
                                      "Elektronikvorgaben eingegeben!"),
                       vb::OKOnly | vb::Exclamation, ImportTitle);
            } else if (timeCol >= 0) {
                eachCell(timeCol, [&](const QString& t) {
                    return t.mid(h, 2) + QLatin1Char(':') + t.mid(mi, 2) + QLatin1Char(':') + t.mid(s, 2);
                });
            }
        }
        for (int m = 0; m < mapCount; ++m) {
            const int col = maps[static_cast<size_t>(m)].gridColumn;
            int16_t type = 0;
            try {
                type = columnType(col);
            } catch (const RuntimeError&) {
            }
            if (type == TypeDate || type == TypeTime)
                continue;
            eachCell(col, [](const QString& t) { return localDecimal(t); });
        }
        for (int m = 0; m < mapCount; ++m) {
            const Mapping& map = maps[static_cast<size_t>(m)];
            if (map.factor == 1.0f)
                continue;
            // Scaled to three decimals, halves to the even neighbour. A text
            // that is no number stays as it is.
            eachCell(map.gridColumn, [&](const QString& t) {
                if (!vb::isNumber(t))
                    return t;
                const float scaled = vb::toSingle(vb::parseNumber(t)) * map.factor;
                const double rounded = vb::roundHalfEven(static_cast<double>(scaled) * 1000.0) / 1000.0;
                return vb::singleText(static_cast<float>(rounded));
            });
        }
    }
    AKTUALISIEREN();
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
