#include "clsKOPFFUSS.h"

#include "CalcRuntime.h"
#include "MarkupRenderer.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Surface.h"
#include "TextMarkup.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace {

// Whole days count from the epoch built here, and the fraction is the time of day, rounded to
// milliseconds. Example: 1.5 gives the epoch plus one day at 12:00.
QDateTime fromOle(double ole)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return epoch.addMSecs(static_cast<qint64>(std::llround(ole * 86400000.0)));
}

}  // namespace

clsKOPFFUSS::clsKOPFFUSS() = default;
clsKOPFFUSS::~clsKOPFFUSS() = default;

Surface& clsKOPFFUSS::out() const { return penfont::need(m_output); }

QLocale clsKOPFFUSS::dateLocale(int16_t SPRACHE, const QLocale& process)
{
    // SPRACHE 1 means English and any other value means German. The process locale is kept when
    // its language matches, so its regional formats still apply.
    const QLocale::Language language = SPRACHE == 1 ? QLocale::English : QLocale::German;
    return process.language() == language ? process : QLocale(language);
}

QString clsKOPFFUSS::shortDate(double oleDate)
{
    const QLocale locale = dateLocale(ProgramSettings::current().SPRACHE, QLocale());
    // Example: a format of dd.MM.yy becomes dd.MM.yyyy. A format that already holds yyyy is left
    // unchanged.
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // The desktop's short dates carry the century.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(fromOle(oleDate).date(), f);
}

QString clsKOPFFUSS::hoursMinutes(double oleTime)
{
    // Only the fractional part matters here. For example, 0.75 gives 18:00.
    return fromOle(oleTime).time().toString(QStringLiteral("HH:mm"));
}

void clsKOPFFUSS::AUSGABEOBJEKT(const ScaledArea* RAHMENOBJEKT, Surface* EOBJEKT)
{
    m_frame = RAHMENOBJEKT;
    m_output = EOBJEKT;
    Surface& s = out();
    // The current mode and user corners are saved, and the surface is switched to millimetres to
    // read its size. It is then restored; user mode is restored by applying the saved corners
    // again.
    const int mode = s.ScaleMode();
    const double left = s.ScaleLeft(), top = s.ScaleTop();
    const double right = left + s.ScaleWidth(), lower = top + s.ScaleHeight();
    s.setScaleMode(scalemode::Millimetre);
    const double wMm = s.ScaleWidth(), hMm = s.ScaleHeight();
    if (mode != scalemode::User)
        s.setScaleMode(mode);
    else
        s.Scale(left, top, right, lower);
    // Example: a surface 210 mm wide with user corners 0 and 1000 gives 0.21 mm per unit, so a 15
    // mm margin is about 71.4 units.
    m_mmPerUnitX = float(wMm / (right - left));
    m_mmPerUnitY = float(hMm / (lower - top));
    m_top = m_bottom = calc::sng(calc::div(15.0, m_mmPerUnitY));
    m_left = m_right = calc::sng(calc::div(15.0, m_mmPerUnitX));
    SCHRIFTEINSTELLUNGEN();
}

void clsKOPFFUSS::KENNZEICHNUNG(const Variant& label) { m_KENNZEICHNUNG = QStringList{label.displayText()}; }

void clsKOPFFUSS::KENNZEICHNUNG(const QList<Variant>& labels)
{
    m_KENNZEICHNUNG.clear();
    for (const Variant& v : labels)
        m_KENNZEICHNUNG.append(v.displayText());
}

void clsKOPFFUSS::RANDABSTAND(const QString& LAGE, float value)
{
    const float y = calc::sng(calc::div(value, m_mmPerUnitY));
    const float x = calc::sng(calc::div(value, m_mmPerUnitX));
    // value is in millimetres. An unknown LAGE sets all four margins.
    if (LAGE == QLatin1String("oben"))
        m_top = y;
    else if (LAGE == QLatin1String("unten"))
        m_bottom = y;
    else if (LAGE == QLatin1String("links"))
        m_left = x;
    else if (LAGE == QLatin1String("rechts"))
        m_right = x;
    else {
        m_top = m_bottom = y;
        m_left = m_right = x;
    }
}

void clsKOPFFUSS::SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART, int SCHRIFTGROESSE, bool FETT,
                                       bool UNTERSTRICHEN, bool KURSIV, long FARBE)
{
    StepRunner::Style style;
    style.prefix = QStringLiteral("VB-Fehler:");
    style.title = QStringLiteral("Schrifteinstellungen");
    StepRunner run(style);
    penfont::SCHRIFTEINSTELLUNGEN(m_output, m_fonts, run, SCHRIFTART, SCHRIFTGROESSE, FETT, UNTERSTRICHEN, KURSIV,
                                  FARBE);
}

void clsKOPFFUSS::TEXT(double X, double Y, const Variant& TXT, int ARX, int ARY)
{
    StepRunner run(QStringLiteral("Sub TEXT, Klassenmodul clsGRAFIK"));
    // A Date variant is shown as a short date with the century.
    const QString text = TXT.type() == Variant::Type::Date ? shortDate(TXT.toDate()) : TXT.displayText();
    if (text.isEmpty())
        return;
    double x = X, y = Y;
    if (!run.step([&] {
            Surface& s = out();
            const QString measured = markup::measureText(text);
            // The width only matters for centred and right-aligned texts.
            const double W = ARX == 0 ? 0.0 : s.TextWidth(measured);
            const double H = s.TextHeight(measured);
            // ARX 0, 1 and 2 align left, centre and right. ARY 0, 1 and 2 align top, middle and
            // bottom, shifting by half or the whole measured size.
            if (ARX == 1)
                x -= W / 2;
            else if (ARX == 2)
                x -= W;
            if (ARY == 1)
                y -= H / 2;
            else if (ARY == 2)
                y -= H;
        }))
        return;
    if (!m_output)
        return;
    markupdraw::Options options;
    options.greekRaise = false;
    options.markers = false;
    options.insertShift = m_output->kind() == Surface::Kind::Printer;
    markupdraw::draw(*m_output, m_fonts, text, x, y, 0, options, run);
}

void clsKOPFFUSS::KOPFFUSSZEILE()
{
    StepRunner run(QStringLiteral("Kopffuß-Zeile"));
    double W = 0, H = 0;
    const double L = m_left, R = m_right, T = m_top, B = m_bottom;
    QString word, list;
    double A = 0, H1 = 0, H2 = 0, YR = 0, xProject = 0, xPage = 0, XF = 0, YF = 0, HF = 0, XD = 0;
    const QString project = QStringLiteral("Projekt ") + m_PROJEKT;
    const QString page = QStringLiteral("Seite %1/%2").arg(m_SEITE).arg(m_SEITENANZAHL);
    const QString developer = QStringLiteral("Programmentwicklung: ") + m_PROGRAMMIERER;
    // This is nine millimetres in user units. A zero factor gives 0 instead of dividing by zero.
    const double nineMm = m_mmPerUnitY != 0 ? 9.0 / m_mmPerUnitY : 0.0;

    run.steps({
        [&] {
            if (!m_frame)
                throw RuntimeError::objectNotSet();
            W = m_frame->ScaleWidth();
            H = m_frame->ScaleHeight();
        },
        [&] { word = m_KENNZEICHNUNG.size() == 1 ? QStringLiteral("Datensatz") : QStringLiteral("Datensätze"); },
        [&] { out().setFontSize(10); },
        [&] { A = W - L - R - out().TextWidth(word); },
        [&] {
            // The labels as far as they fit; ", ..." stands for the rest.
            list = m_KENNZEICHNUNG.value(0);
            for (int k = 1; k < m_KENNZEICHNUNG.size(); ++k) {
                const QString& label = m_KENNZEICHNUNG[k];
                // The width A left beside the word is checked against the list plus the next label
                // and a comma. The first label that does not fit ends the list with ", ...".
                if (out().TextWidth(list + label + QLatin1Char(',')) > A) {
                    list += QStringLiteral(", ...");
                    break;
                }
                list += QStringLiteral(", ") + label;
            }
        },
        [&] { SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 16, true); },
        [&] { TEXT(L, T, m_UEBERSCHRIFT, 0, 0); },
        [&] { H1 = out().TextHeight(m_UEBERSCHRIFT); },
        [&] { SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 10); },
        [&] {
            if (!list.isEmpty())
                TEXT(L, T + nineMm, word + QLatin1Char(' ') + list, 0, 0);
        },
        [&] { H2 = out().TextHeight(list); },
        [&] {
            if (!m_KOMMENTAR.isEmpty())
                TEXT(L, T + nineMm + 1.5 * H2, m_KOMMENTAR, 0, 0);
        },
        // The right header line ends at the right margin with its foot on the
        // heading's foot.
        [&] { YR = T + H1 - H2; },
        [&] { xProject = W - out().TextWidth(project) - R; },
        [&] { TEXT(xProject, YR, project, 0, 0); },
        [&] { xPage = xProject - out().TextWidth(QString(15, QLatin1Char(' ')) + page); },
        [&] {
            if (m_EBOKFS)
                TEXT(xPage, YR, page, 0, 0);
        },
        [&] { SCHRIFTEINSTELLUNGEN(QStringLiteral("Arial"), 7); },
        [&] { out().setFontSize(7); },
        [&] { XF = W - R - std::max(out().TextWidth(m_COPYRIGHT), out().TextWidth(developer)); },
        [&] { YF = H - B; },
        [&] { HF = out().TextHeight(m_PROGRAMMIERER); },
        [&] { TEXT(XF, YF, developer, 0, 2); },
        [&] { TEXT(XF, YF + HF, m_COPYRIGHT, 0, 2); },
        [&] { XD = (L + W - out().TextWidth(m_COPYRIGHT) - R) / 2; },
        [&] { TEXT(XD, YF, shortDate(m_DATUM), 1, 2); },
        [&] { TEXT(XD, YF + HF, hoursMinutes(m_UHRZEIT), 1, 2); },
        [&] { TEXT(L, YF, QStringLiteral("Bearbeiter: ") + m_BEARBEITER, 0, 2); },
    });
}
