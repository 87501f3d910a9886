// Displacement-dependent loads (E2.BVERF = 2): the set-up, the equilibrium
// passes of every time step and the results per step. The input of a step
// and its earth-pressure state (ZEITSCHRITTDATEN) live in
// clsBERECHNEN_timestep.cpp.
#include "Method2Data.h"

#include "InputCheck.h"
#include "MessageService.h"
#include "ProgramSettings.h"
#include "Mobilisation.h"
#include "clsDATEN.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

namespace {

const QString kI0 = QStringLiteral("I0");
const QString kI1 = QStringLiteral("I1");
const QString kI2 = QStringLiteral("I2");
const QString kI3 = QStringLiteral("I3");
const QString kK = QStringLiteral("K");

// The smallest spring a section keeps, so that a section without soil or
// support spring does not make the system singular.
const float kMinimumSpring = -0.0001f;

Variant side(int k) { return Variant(static_cast<int16_t>(k)); }
Variant index(int i) { return Variant(calc::i16(i)); }

// The columns of the result rows, in the order of their values.
const QStringList kA10Left = {"E", "DEUM", "KM", "IKM"};
const QStringList kA10Right = {"E", "DEUM"};
const QStringList kA11 = {"AAAE", "AAPE", "RAAE", "RAPE"};
const QStringList kA11Passes = {"ANIT"};
const QStringList kA6 = {"P", "SP"};
const QStringList kA4 = {"ZP", "PRH"};
const QStringList kA7 = {"ZP", "DEQ", "DEM", "Q", "M"};
const QStringList kA8 = {"ZPS", "DEF", "F", "S", "R"};
const QStringList kA3 = {"ZP", "PW", "PEH"};
const QStringList kA9_1UR = {"UR"};
const QStringList kA9_1PEM = {"PEM"};
const QStringList kA9_2Springs = {"IKM", "KM", "KA"};

// A quantity of the sections at a support's level: on the straight line
// between the mid-point of its section and the neighbouring one.
double atLevel(const std::vector<double>& v, int section, int neighbour, double t)
{
    return t == 0 ? v[size_t(section)] : (1 - t) * v[size_t(section)] + t * v[size_t(neighbour)];
}

// A value rounded to a number of significant digits, for a message.
double roundedTo(double value, int digits)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - (digits - 1));
    return std::round(value / unit) * unit;
}

// Accepting the slope of the energy along a step: the point reached is
// taken when the slope has fallen to this fraction of its value at the start.
const double kSlopeFraction = 0.05;
// The furthest a step is stretched beyond the Newton displacements.
const double kLongestStep = 8;

// Sections in order with runs of neighbours joined: "0 - 3, 7".
QString sectionRuns(std::vector<int16_t> sections)
{
    std::sort(sections.begin(), sections.end());
    sections.erase(std::unique(sections.begin(), sections.end()), sections.end());
    QStringList runs;
    for (size_t n = 0; n < sections.size();) {
        size_t m = n;
        while (m + 1 < sections.size() && sections[m + 1] == sections[m] + 1)
            ++m;
        runs << (m == n ? QString::number(sections[n]) : QStringLiteral("%1 - %2").arg(sections[n]).arg(sections[m]));
        n = m + 1;
    }
    return runs.join(QStringLiteral(", "));
}

// The counters of the laws that met one condition, per step and side:
// "J = 1, K = 1, I = 0 - 3, 7; J = 2, K = 2, I = 0".
QString counterLines(const std::vector<WrongWayLaw>& laws, bool WrongWayLaw::*condition)
{
    QStringList lines;
    for (size_t n = 0; n < laws.size();) {
        const int16_t j = laws[n].J, k = laws[n].K;
        std::vector<int16_t> sections;
        for (; n < laws.size() && laws[n].J == j && laws[n].K == k; ++n) {
            if (laws[n].*condition)
                sections.push_back(laws[n].I);
        }
        if (!sections.empty())
            lines << QStringLiteral("J = %1, K = %2, I = %3").arg(j).arg(k).arg(sectionRuns(sections));
    }
    return lines.join(QStringLiteral("; "));
}

// The places of the laws that went the wrong way (sorted by step, side and
// section), neighbouring sections of one soil and one cause joined, and what
// they have in common: which limits lie on the wrong side, where the
// surcharge counts twice, and the soils concerned.
struct WrongWayPlaces {
    QStringList places;
    bool active = false, passive = false, activeTwice = false, passiveTwice = false;
    std::vector<int16_t> soils;
};

WrongWayPlaces wrongWayPlaces(const std::vector<WrongWayLaw>& laws, const calc::Array1<float>& ZM, float DZ)
{
    auto f2 = [](double z) { return vb::fixedText(z, 2); };
    WrongWayPlaces w;
    for (size_t n = 0; n < laws.size();) {
        const WrongWayLaw& first = laws[n];
        size_t m = n;
        while (m + 1 < laws.size() && laws[m + 1].J == first.J && laws[m + 1].K == first.K
               && laws[m + 1].I == laws[m].I + 1 && laws[m + 1].BNR == first.BNR
               && laws[m + 1].activeAbove == first.activeAbove && laws[m + 1].passiveBelow == first.passiveBelow)
            ++m;
        for (size_t r = n; r <= m; ++r) {
            w.activeTwice = w.activeTwice || (laws[r].surchargeTwice && laws[r].activeAbove);
            w.passiveTwice = w.passiveTwice || (laws[r].surchargeTwice && laws[r].passiveBelow);
        }
        w.active = w.active || first.activeAbove;
        w.passive = w.passive || first.passiveBelow;
        w.soils.push_back(first.BNR);
        const QString cause =
            first.activeAbove && first.passiveBelow
                ? inProgramLanguage(QStringLiteral("aktiver Grenzwert über und passiver unter dem Erdruhedruck"),
                                    QStringLiteral("active limit above and passive limit below the at-rest pressure"))
            : first.activeAbove
                ? inProgramLanguage(QStringLiteral("aktiver Grenzwert über dem Erdruhedruck"),
                                    QStringLiteral("active limit above the at-rest pressure"))
                : inProgramLanguage(QStringLiteral("passiver Grenzwert unter dem Erdruhedruck"),
                                    QStringLiteral("passive limit below the at-rest pressure"));
        const double top = double(ZM(laws[n].I)) - DZ / 2.0, bottom = double(ZM(laws[m].I)) + DZ / 2.0;
        w.places << inProgramLanguage(QStringLiteral("Zeitschritt %1, %2, z = %3 bis %4 m, Boden %5: %6"),
                                      QStringLiteral("time step %1, %2, z = %3 to %4 m, soil %5: %6"))
                        .arg(first.J)
                        .arg(first.K == 1
                                 ? inProgramLanguage(QStringLiteral("linke Seite"), QStringLiteral("left side"))
                                 : inProgramLanguage(QStringLiteral("rechte Seite"), QStringLiteral("right side")))
                        .arg(f2(top), f2(bottom))
                        .arg(first.BNR)
                        .arg(cause);
        n = m + 1;
    }
    std::sort(w.soils.begin(), w.soils.end());
    w.soils.erase(std::unique(w.soils.begin(), w.soils.end()), w.soils.end());
    return w;
}

// What the calculation does where a law runs the wrong way, and what that
// means for the results.
QString wrongWayEffects(bool active, bool passive)
{
    QString text = inProgramLanguage(
        QStringLiteral("\n\nWo die Wand den Boden dort zu einem solchen Grenzwert hin bewegt, "
                       "hält die Berechnung den Erddruck auf seinem Wert zu Beginn des "
                       "Zeitschritts (anfangs dem Erdruhedruck) fest, und dieser Boden trägt "
                       "dort nichts zur Bettung bei."),
        QStringLiteral("\n\nWhere the wall moves the soil there towards such a limit, the "
                       "calculation holds the earth pressure at its value at the start of the "
                       "time step (at first the at-rest pressure), and that soil adds nothing "
                       "to the bedding there."));
    QStringList effects;
    if (active)
        effects << inProgramLanguage(QStringLiteral("einem kleineren Erddruck als dem eingegebenen aktiven Grenzwert"),
                                     QStringLiteral("a smaller earth pressure than the entered active limit"));
    if (passive)
        effects << inProgramLanguage(QStringLiteral("einem größeren Erdwiderstand als dem eingegebenen passiven "
                                                    "Grenzwert"),
                                     QStringLiteral("a larger earth resistance than the entered passive limit"));
    text += inProgramLanguage(QStringLiteral(" Die Ergebnisse rechnen dort also mit %1; gelten die eingegebenen "
                                             "Grenzwerte, liegen die Ergebnisse damit auf der unsicheren Seite."),
                              QStringLiteral(" So the results take %1 there; where the entered limits hold, the "
                                             "results lie on the unsafe side."))
                .arg(effects.join(inProgramLanguage(QStringLiteral(" und "), QStringLiteral(" and "))));
    return text;
}

// Which values to check: the soils' rows, and how the limits are formed.
QString wrongWayValuesToCheck(const std::vector<int16_t>& soils, bool active, bool passive)
{
    QStringList rows;
    for (int16_t s : soils)
        rows << QString::number(s);
    const QString andWord = inProgramLanguage(QStringLiteral(" und "), QStringLiteral(" and "));
    const QString last = rows.takeLast();
    const QString rowList = rows.isEmpty() ? last : rows.join(QStringLiteral(", ")) + andWord + last;
    QStringList values, formulas;
    if (active) {
        values << QStringLiteral("Kaγ, Kav, Kac");
        formulas << inProgramLanguage(QStringLiteral("der aktive Grenzwert σv·Kaγ + p·Kav + c·Kac"),
                                      QStringLiteral("the active limit σv·Kaγ + p·Kav + c·Kac"));
    }
    if (passive) {
        values << QStringLiteral("Kpγ, Kpv, Kpc");
        formulas << inProgramLanguage(QStringLiteral("der passive Grenzwert σv·Kpγ + p·Kpv + c·Kpc"),
                                      QStringLiteral("the passive limit σv·Kpγ + p·Kpv + c·Kpc"));
    }
    values << QStringLiteral("c, φ");
    return inProgramLanguage(QStringLiteral("\n\nZu prüfen: auf dem Reiter %1 %2 %3 die Werte %4. Der Erdruhedruck "
                                            "ist σv·(1 − sin φ), %5, mit der lotrechten Spannung σv einschließlich "
                                            "der Auflast p."),
                             QStringLiteral("\n\nTo check: on the tab %1 %2 %3 the values %4. The at-rest pressure "
                                            "is σv·(1 − sin φ), %5, with the vertical stress σv including the "
                                            "surcharge p."))
        .arg(InputCheck::quoted(InputCheck::tabCaption(1)))
        .arg(soils.size() == 1 ? inProgramLanguage(QStringLiteral("in der Zeile"), QStringLiteral("in the row"))
                               : inProgramLanguage(QStringLiteral("in den Zeilen"), QStringLiteral("in the rows")))
        .arg(QStringLiteral("lfd. Nr. ") + rowList)
        .arg(values.join(QStringLiteral(", ")))
        .arg(formulas.join(andWord));
}

// Where the surcharge counts twice, and what to enter for it to count once.
// The surcharge is in σv already: with the soil's own coefficient of the
// limit it counts once, and its own coefficient adds it again.
QString surchargeTwiceText(bool activeTwice, bool passiveTwice)
{
    const QString andWord = inProgramLanguage(QStringLiteral(" und "), QStringLiteral(" and "));
    QStringList twice, zero, once, own;
    if (activeTwice) {
        twice << QStringLiteral("Kaγ + Kav");
        zero << QStringLiteral("Kav = 0");
        once << QStringLiteral("Kaγ");
        own << QStringLiteral("Kav = K − Kaγ");
    }
    if (passiveTwice) {
        twice << QStringLiteral("Kpγ + Kpv");
        zero << QStringLiteral("Kpv = 0");
        once << QStringLiteral("Kpγ");
        own << QStringLiteral("Kpv = K − Kpγ");
    }
    return inProgramLanguage(QStringLiteral(" Die Auflast (Reiter %1) zählt so zweimal, mit %2. Damit sie "
                                            "einmal zählt, geben Sie %3 ein: Sie zählt dann in σv mit %4; "
                                            "für einen eigenen Beiwert K der Auflast %5."),
                             QStringLiteral(" So the surcharge (tab %1) counts twice, with %2. For it to count "
                                            "once, enter %3: it then counts in σv with %4; for a coefficient K "
                                            "of its own, %5."))
        .arg(InputCheck::quoted(InputCheck::tabCaption(8)), twice.join(andWord), zero.join(andWord),
             once.join(andWord), own.join(andWord));
}

// The one message of the laws that went the wrong way: where (step, side,
// depth and soil, neighbouring sections of one soil and one cause joined),
// what the calculation did with them and what that means for the results,
// which soil values to check, and the counters of the two conditions the
// laws met. ZM holds the sections' mid-levels, DZ their height [m].
//
// The equilibrium iteration takes such a branch as flat (SideLaw): where
// the wall moves the soil towards the limit that lies on the wrong side of
// its at-rest force, the force stays at its value at the start of the step,
// and the soil adds no stiffness there. So the wall is loaded by less than
// the entered active limit, or held by more than the entered passive one.
QString wrongWayText(std::vector<WrongWayLaw> laws, const calc::Array1<float>& ZM, float DZ)
{
    std::sort(laws.begin(), laws.end(), [](const WrongWayLaw& a, const WrongWayLaw& b) {
        return std::tie(a.J, a.K, a.I) < std::tie(b.J, b.K, b.I);
    });
    const WrongWayPlaces w = wrongWayPlaces(laws, ZM, DZ);
    QString text = inProgramLanguage(QStringLiteral("Die Mobilisierungsfunktion des Erddrucks läuft an diesen "
                                                    "Stellen in die falsche Richtung, weil ein Grenzwert auf der "
                                                    "falschen Seite des Erdruhedrucks liegt:\n"),
                                     QStringLiteral("The mobilisation function of the earth pressure runs the wrong "
                                                    "way at these places, because a limit lies on the wrong side of "
                                                    "the at-rest pressure:\n"))
                   + w.places.join(QLatin1Char('\n'));
    text += wrongWayEffects(w.active, w.passive);
    text += wrongWayValuesToCheck(w.soils, w.active, w.passive);
    if (w.activeTwice || w.passiveTwice)
        text += surchargeTwiceText(w.activeTwice, w.passiveTwice);

    QStringList counters;
    const QString wrongSigned = counterLines(laws, &WrongWayLaw::wrongSigned);
    if (!wrongSigned.isEmpty())
        counters << QStringLiteral("Sgn(DEE) <> Sgn(DEX): ") + wrongSigned;
    const QString falling = counterLines(laws, &WrongWayLaw::falling);
    if (!falling.isEmpty())
        counters << QStringLiteral("KMF > 0: ") + falling;
    return text + QStringLiteral("\n\n(") + counters.join(QStringLiteral("; ")) + QLatin1Char(')');
}

// The refusal of a step in which the wall has no equilibrium, and why, in
// the program's language.
QString noEquilibriumText(int16_t step, const QString& german, const QString& english)
{
    return inProgramLanguage(
        QStringLiteral("Im Zeitschritt %1 findet die Wand kein Gleichgewicht: %2 Die Wand ist zum Beispiel zu kurz, "
                       "oder der Erdwiderstand auf ihrer passiven Seite ist erschöpft. Die Berechnung wird "
                       "abgebrochen; die Ergebnisse dieses Zeitschrittes werden nicht gespeichert.")
            .arg(step)
            .arg(german),
        QStringLiteral("In time step %1 the wall finds no equilibrium: %2 The wall is, for instance, too short, or "
                       "the earth resistance on its passive side is exhausted. The calculation stops; the results "
                       "of this time step are not stored.")
            .arg(step)
            .arg(english));
}

// A rigid movement that nothing holds: a rotation about the level (m), or
// a translation.
QString noEquilibriumText(int16_t step, bool rotation, double level)
{
    const QString z = vb::singleText(float(level));
    const QString why = QStringLiteral("Auch die Grenzwerte des aktiven und des passiven Erddrucks und die Kräfte, "
                                       "die ihre Stützen aufnehmen können, halten sie nicht gegen ");
    const QString whyEnglish = QStringLiteral("not even the limits of the active and the passive earth pressure and "
                                              "the forces its supports can take hold it against ");
    if (rotation)
        return noEquilibriumText(step, why + QStringLiteral("eine Drehung um z = %1 m.").arg(z),
                                 whyEnglish + QStringLiteral("a rotation about z = %1 m.").arg(z));
    return noEquilibriumText(step, why + QStringLiteral("eine Verschiebung als Ganzes."),
                             whyEnglish + QStringLiteral("a translation as a whole."));
}

// A wall that moved further than its length in the passes of a step.
QString runAwayText(int16_t step, int16_t passes)
{
    return noEquilibriumText(
        step,
        QStringLiteral("Nach NMAX = %1 Iterationsschritten hat sie sich weiter verschoben, als sie lang ist.")
            .arg(passes),
        QStringLiteral("after NMAX = %1 iteration steps it has moved further than its own length.").arg(passes));
}

// Steps in order as a reader counts them: "5", "5 und 6", "5, 6 und 8",
// runs of three or more as "5 bis 9".
QString stepList(const std::vector<int16_t>& steps, const QString& andWord, const QString& toWord)
{
    QStringList parts;
    for (size_t n = 0; n < steps.size();) {
        size_t m = n;
        while (m + 1 < steps.size() && steps[m + 1] == steps[m] + 1)
            ++m;
        if (m >= n + 2) {
            parts << QStringLiteral("%1 %2 %3").arg(steps[n]).arg(toWord).arg(steps[m]);
        } else {
            for (size_t k = n; k <= m; ++k)
                parts << QString::number(steps[k]);
        }
        n = m + 1;
    }
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QLatin1Char(' ') + andWord + QLatin1Char(' ') + last;
}

using ShortSteps = std::vector<std::pair<int16_t, float>>;

// One line for each step that ran out of passes, with the accuracy it
// reached.
QString reachedLines(const ShortSteps& steps)
{
    QString list;
    for (const auto& [step, reached] : steps)
        list += inProgramLanguage(QStringLiteral("\nZeitschritt %1: erreichte Genauigkeit %2"),
                                  QStringLiteral("\ntime step %1: accuracy reached %2"))
                    .arg(step)
                    .arg(vb::singleText(float(roundedTo(reached, 2))));
    return list;
}

// The steps whose passes ran out before they reached the accuracy, with
// what each reached: their results are stored all the same, as the
// results of every step are, and the engineer decides whether they are
// accurate enough. Every later step starts from such a result, so its own
// results carry that inaccuracy even where its passes settled (a section
// left on the wrong side of the jump of its law stays there): they are
// named too.
QString unsettledText(const ShortSteps& steps, int16_t lastStep, int16_t passes, float accuracy)
{
    const QString list = reachedLines(steps);
    std::vector<int16_t> later;
    for (int16_t t = calc::i16(steps.front().first + 1); t <= lastStep; ++t)
        if (std::none_of(steps.begin(), steps.end(), [t](const auto& s) { return s.first == t; }))
            later.push_back(t);
    QString buildOn;
    if (!later.empty()) {
        const bool one = later.size() == 1;
        buildOn = inProgramLanguage(
            QStringLiteral(" %1 %2 %3 auf diesen Ergebnissen auf.")
                .arg(one ? QStringLiteral("Der Zeitschritt") : QStringLiteral("Die Zeitschritte"))
                .arg(stepList(later, QStringLiteral("und"), QStringLiteral("bis")))
                .arg(one ? QStringLiteral("baut") : QStringLiteral("bauen")),
            QStringLiteral(" %1 %2 %3 on these results.")
                .arg(one ? QStringLiteral("Time step") : QStringLiteral("Time steps"))
                .arg(stepList(later, QStringLiteral("and"), QStringLiteral("to")))
                .arg(one ? QStringLiteral("builds") : QStringLiteral("build")));
    }
    const QString tab = InputCheck::tabCaption(7);  // "Auswertevorgaben"
    return inProgramLanguage(
               QStringLiteral("Die Gleichgewichtsiteration hat die Genauigkeit EPS = %1 nicht innerhalb von NMAX = "
                              "%2 Iterationsschritten erreicht:\n%3\n\nDie Ergebnisse dieser Zeitschritte sind "
                              "trotzdem gespeichert.%5 Erhöhen Sie auf dem Reiter „%4“ die „max. "
                              "Iterationsanzahl“ NMAX (oder, wenn die erreichte Genauigkeit genügt, die "
                              "„Iterationsgenauigkeit“ EPS) und berechnen Sie neu."),
               QStringLiteral("The equilibrium iteration did not reach the accuracy EPS = %1 within NMAX = %2 "
                              "iteration steps:\n%3\n\nThe results of these time steps are stored nonetheless.%5 "
                              "Raise the \"max. Iterationsanzahl\" NMAX on the tab \"%4\" (or, where the "
                              "accuracy reached is enough, the \"Iterationsgenauigkeit\" EPS) and calculate "
                              "again."))
        .arg(vb::singleText(accuracy))
        .arg(passes)
        .arg(list)
        .arg(tab)
        .arg(buildOn);
}

// The refusal of a step that builds on steps whose passes ran out. The
// step carries what they left unbalanced, but their earth states are those
// of their last pass: a section left on the wrong side of its law's jump
// can take away a resistance the wall has, and then the step finds no
// equilibrium where the wall has one. Which of the two it is, only a
// calculation with more passes tells.
QString afterShortSteps(const QString& refusal, const ShortSteps& steps, int16_t passes, float accuracy)
{
    if (steps.empty())
        return refusal;
    return refusal
           + inProgramLanguage(
                 QStringLiteral("\n\nZuvor hat die Gleichgewichtsiteration die Genauigkeit EPS = %1 nicht innerhalb "
                                "von NMAX = %2 Iterationsschritten erreicht:\n%3\n\nDieser Zeitschritt baut auf "
                                "diesen Ergebnissen auf. Ob die Wand hier wirklich kein Gleichgewicht findet oder "
                                "nur die Zeitschritte davor zu früh abgebrochen sind, zeigt eine Berechnung mit mehr "
                                "Iterationsschritten: Erhöhen Sie auf dem Reiter „%4“ die „max. Iterationsanzahl“ "
                                "NMAX und berechnen Sie neu."),
                 QStringLiteral("\n\nBefore it, the equilibrium iteration did not reach the accuracy EPS = %1 within "
                                "NMAX = %2 iteration steps:\n%3\n\nThis time step builds on these results. Whether "
                                "the wall really finds no equilibrium here, or only the time steps before it stopped "
                                "too early, a calculation with more iteration steps tells: raise the \"max. "
                                "Iterationsanzahl\" NMAX on the tab \"%4\" and calculate again."))
                 .arg(vb::singleText(accuracy))
                 .arg(passes)
                 .arg(reachedLines(steps))
                 .arg(InputCheck::tabCaption(7));
}

// What keeps the ground at rest of step 0 from balancing: what differs
// between the two sides, and what each side's soil and water put on the
// wall; with `given` also the loads at the wall ends in force in it and what
// its supports' rows give.
QString groundAtRestText(const GroundAtRest& g, bool given)
{
    auto f2 = [](double value) { return vb::fixedText(value, 2); };
    QStringList causes;
    if (!g.balanced) {
        if (g.soil[1] != g.soil[2]) {
            causes << (g.soil[1] ? inProgramLanguage(QStringLiteral("Boden nur links (ab z = %1 m)"),
                                                     QStringLiteral("soil on the left only (from z = %1 m)"))
                                 : inProgramLanguage(QStringLiteral("Boden nur rechts (ab z = %1 m)"),
                                                     QStringLiteral("soil on the right only (from z = %1 m)")))
                          .arg(f2(g.top[g.soil[1] ? 1 : 2]));
        } else if (g.soil[1] && g.top[1] != g.top[2]) {
            causes << inProgramLanguage(QStringLiteral("Geländeoberfläche links bei z = %1 m, rechts bei z = %2 m"),
                                        QStringLiteral("ground surface on the left at z = %1 m, on the right at z = "
                                                       "%2 m"))
                          .arg(f2(g.top[1]), f2(g.top[2]));
        }
        if (g.surcharge[1] != g.surcharge[2])
            causes << inProgramLanguage(QStringLiteral("Auflast links %1 kN/m², rechts %2 kN/m²"),
                                        QStringLiteral("surcharge on the left %1 kN/m², on the right %2 kN/m²"))
                          .arg(f2(g.surcharge[1]), f2(g.surcharge[2]));
        if (std::fabs(g.water[1] - g.water[2]) > 1e-6 * (g.water[1] + g.water[2]))
            causes << inProgramLanguage(QStringLiteral("Wasserdruck links %1 kN/m, rechts %2 kN/m"),
                                        QStringLiteral("water pressure on the left %1 kN/m, on the right %2 kN/m"))
                          .arg(f2(g.water[1]), f2(g.water[2]));
        if (causes.isEmpty())
            causes << inProgramLanguage(QStringLiteral("verschiedene Schichten links und rechts"),
                                        QStringLiteral("different layers on the left and on the right"));
    }
    if (given && g.endLoads())
        causes << inProgramLanguage(QStringLiteral("Lasten an den Wandenden Q0 = %1 kN/m, M0 = %2 kNm/m, QN = %3 "
                                                   "kN/m, MN = %4 kNm/m"),
                                    QStringLiteral("loads at the wall ends Q0 = %1 kN/m, M0 = %2 kNm/m, QN = %3 kN/m, "
                                                   "MN = %4 kNm/m"))
                      .arg(f2(g.Q0), f2(g.M0), f2(g.QN), f2(g.MN));
    for (size_t r = 0; given && r < g.supports.size(); ++r) {
        const GroundAtRest::GivenSupport& support = g.supports[r];
        causes << (support.P != 0
                       ? inProgramLanguage(QStringLiteral("vorgegebene Kraft der Stütze %1 P = %2 kN/m"),
                                           QStringLiteral("given force of support %1 P = %2 kN/m"))
                             .arg(support.K)
                             .arg(f2(support.P))
                       : inProgramLanguage(QStringLiteral("vorgegebene Verschiebung der Stütze %1 u = %2 m"),
                                           QStringLiteral("given displacement of support %1 u = %2 m"))
                             .arg(support.K)
                             .arg(vb::fixedText(support.U, 4)));
    }
    QString text = inProgramLanguage(QStringLiteral("Im Zeitschritt 0, dem Ruhezustand, ist die Wand nicht im "
                                                    "Gleichgewicht: %1."),
                                     QStringLiteral("In time step 0, the ground at rest, the wall is not in "
                                                    "balance: %1."))
                       .arg(causes.join(QStringLiteral("; ")));
    if (!g.balanced) {
        // Both sides' forces as magnitudes, and which way what they leave
        // pushes the wall.
        text += inProgramLanguage(QStringLiteral(" Erd- und Wasserdruck links %1 kN/m, rechts %2 kN/m"),
                                  QStringLiteral(" Earth and water pressure on the left %1 kN/m, on the right %2 kN/m"))
                    .arg(f2(g.earth[1] + g.water[1]), f2(g.earth[2] + g.water[2]));
        if (std::fabs(g.force) >= 0.005)
            text += (g.force > 0 ? inProgramLanguage(QStringLiteral(", zusammen %1 kN/m nach links"),
                                                     QStringLiteral(", together %1 kN/m to the left"))
                                 : inProgramLanguage(QStringLiteral(", zusammen %1 kN/m nach rechts"),
                                                     QStringLiteral(", together %1 kN/m to the right")))
                        .arg(f2(std::fabs(g.force)));
        text += QLatin1Char('.');
    }
    return text;
}

// How to enter a ground at rest that balances: the tabs where the engineer
// finds what belongs to later steps; with `endLoads` and `supports` also the
// loads at the wall ends and the supports' given forces and displacements.
QString groundAtRestRemedy(bool endLoads, bool supports)
{
    QList<int> tabNumbers = {3, 5, 8};
    QStringList none;
    QStringList later = {inProgramLanguage(QStringLiteral("Auffüllungen"), QStringLiteral("fills")),
                         inProgramLanguage(QStringLiteral("Aushub"), QStringLiteral("excavations")),
                         inProgramLanguage(QStringLiteral("Änderungen des Wassers"),
                                           QStringLiteral("changes of the water")),
                         inProgramLanguage(QStringLiteral("Auflasten"), QStringLiteral("surcharges"))};
    if (endLoads) {
        tabNumbers << 9;
        none << inProgramLanguage(QStringLiteral("Lasten an den Wandenden"), QStringLiteral("loads at the wall ends"));
        later << inProgramLanguage(QStringLiteral("Lasten an den Wandenden"), QStringLiteral("loads at the wall ends"));
    }
    if (supports) {
        tabNumbers.insert(1, 4);
        none << inProgramLanguage(QStringLiteral("vorgegebene Stützenkräfte und -verschiebungen"),
                                  QStringLiteral("given support forces or displacements"));
        later << inProgramLanguage(QStringLiteral("vorgegebene Stützenkräfte und -verschiebungen"),
                                   QStringLiteral("given support forces and displacements"));
    }
    const QString et = inProgramLanguage(QStringLiteral(" und "), QStringLiteral(" and "));
    // "a, b, c und d"
    auto list = [&](QStringList items) {
        const QString last = items.takeLast();
        return items.join(QStringLiteral(", ")) + et + last;
    };
    QStringList tabs;
    for (int tab : tabNumbers)
        tabs << InputCheck::quoted(InputCheck::tabCaption(tab));
    QString without;
    for (const QString& item : none)
        without += inProgramLanguage(QStringLiteral(" und ohne %1"), QStringLiteral(" and no %1")).arg(item);
    return inProgramLanguage(QStringLiteral(" Geben Sie im Zeitschritt 0 beide Seiten in ihrem Boden an, mit gleicher "
                                            "Auflast und gleichem Wasserdruck%1, und %2 in späteren Zeitschritten "
                                            "(Reiter %3)."),
                             QStringLiteral(" Enter both sides in their ground in time step 0, with the same surcharge "
                                            "and water pressure%1, and %2 in later time steps (tabs %3)."))
        .arg(without, list(later), list(tabs));
}

// The refusal of a data set whose ground at rest does not balance, or
// carries loads at the wall ends or given loads or displacements of
// supports, and that has no step 1 in which the wall could take them.
QString noStepToTakeTheGroundText(const GroundAtRest& g)
{
    return groundAtRestText(g, true)
           + inProgramLanguage(QStringLiteral(" Was der Ruhezustand nicht im Gleichgewicht hält, nimmt die Wand erst "
                                              "im Zeitschritt 1 auf; dieser Datensatz hat nur den Zeitschritt 0. Die "
                                              "Berechnung wird abgebrochen."),
                               QStringLiteral(" What the ground at rest leaves unbalanced the wall takes in time step "
                                              "1 only; this data set has time step 0 only. The calculation stops."))
           + groundAtRestRemedy(g.endLoads(), !g.supports.empty());
}

// A refusal of step 1, which carries what the ground at rest leaves
// unbalanced: that may be why the wall finds no equilibrium (a wall with
// soil on one side only stands nowhere), so the refusal says so.
QString withTheGroundAtRest(const QString& refusal, int16_t step, const GroundAtRest& g)
{
    if (step != 1 || g.balanced)
        return refusal;
    return refusal + QStringLiteral("\n\n") + groundAtRestText(g, false)
           + inProgramLanguage(QStringLiteral(" Der Zeitschritt 1 trägt dies mit. Ist der Zeitschritt 0 als "
                                              "Ruhezustand gemeint, in dem die Wand noch nichts trägt:"),
                               QStringLiteral(" Time step 1 carries this as well. Where time step 0 is meant as the "
                                              "ground at rest, in which the wall carries nothing yet:"))
           + groundAtRestRemedy(false, false);
}

}  // namespace

void clsBERECHNEN::VERSCHIEBUNGSABHAENGIG()
{
    m_method2 = std::make_shared<Method2Data>();
    Method2Data& d = *m_method2;

    setUpDisplacementMethod();

    for (int16_t timeStep = 0; timeStep <= d.IZ; ++timeStep) {
        J = timeStep;
        step([&] { newStepArrays(); });
        // A private operation without failure handling of its own: a failure
        // skips the rest of it.
        step([&] { ZEITSCHRITTDATEN(); });
        step([&] { d.carryRest(); });

        if (J == 0) {
            // Step 0 is the initial state: nothing moves; its node loads are
            // only the end loads in force (the head's as -Q0, as in every
            // step: see springsAndLoads).
            step([&] {
                d.LAST(0) = -d.Q0now;
                d.LAST(d.IT + 1) = d.QNnow;
            });
            step([&] { d.keepRestOfTheGround(); });
            // A ground at rest that its two sides do not balance, loads at
            // the wall ends, or supports given a load or a displacement need
            // a step 1 in which the wall takes them.
            if (d.IZ == 0 && (!d.atRest.balanced || d.atRest.endLoads() || !d.atRest.supports.empty()))
                refuseStep(noStepToTakeTheGroundText(d.atRest));
        } else {
            equilibriumOfStep();
        }
        stepResults();
    }
    // The laws that went the wrong way, in one message.
    if (!d.wrongWay.empty())
        msgBox(wrongWayText(d.wrongWay, d.ZM, d.DZ), vb::OKOnly, programTitle());
    // What the engineer must weigh before using the results comes last,
    // right before the pages show them.
    if (!d.unsettled.empty())
        msgBox(unsettledText(d.unsettled, d.IZ, NMAX, EPS), vb::OKOnly, programTitle());
}

// Per-step arrays start from zero.
void clsBERECHNEN::newStepArrays()
{
    Method2Data& d = *m_method2;
    d.UR.redim(0, d.IT - 1, 1, 2);
    d.DQ.redim(0, d.IT);
    d.DM.redim(0, d.IT);
    d.DU.redim(0, d.IT - 1);
    d.KS.redim(0, d.IT - 1);
    d.IKM.redim(0, d.IT - 1);
    d.PEM.redim(0, d.IT - 1, 1, 2);
    d.S.redim(0, d.IT - 1);
    d.KSST.redim(0, d.IT - 1);
    d.LAST.redim(0, d.IT + 1);
}

// The passes of step J (from 1 on) until the wall is in equilibrium, or is
// refused: where nothing can hold it, where GAUSS fails, or where it runs
// away.
void clsBERECHNEN::equilibriumOfStep()
{
    Method2Data& d = *m_method2;
    step([&] { startIteration(); });
    // A wall that nothing can hold in this step has no equilibrium for the
    // passes to find.
    std::optional<Method2Data::Mechanism> unheld;
    step([&] { unheld = d.unheldMechanism(); });
    if (unheld)
        refuseStep(withTheGroundAtRest(
            afterShortSteps(noEquilibriumText(J, unheld->rotation, unheld->level), d.unsettled, NMAX, EPS), J,
            d.atRest));
    L = 0;
    for (;;) {
        step([&] { springsAndLoads(); });
        int solved = 0;
        step([&] { solved = solvePass() ? 1 : 2; });
        if (solved == 2)
            refuseStep(QStringLiteral("Fehler in der Prozedur GAUSS"));
        step([&] { takeSolution(); });
        step([&] { writePassHistory(); });
        bool again = false;
        step([&] { again = anotherPass(); });
        if (!again)
            break;
    }
    if (!d.settled) {
        // Out of passes. A wall that has moved further than its own length
        // has run away: it had no equilibrium after all (one just at the
        // limit of its soil and supports). Any other stands, short of the
        // accuracy asked for: its last pass is the step's result, as with
        // enough passes.
        const double length = double(d.DZ) * d.IT;
        if (std::any_of(d.U.begin(), d.U.end(), [&](double u) { return !(std::fabs(u) <= length); }))
            refuseStep(
                withTheGroundAtRest(afterShortSteps(runAwayText(J, NMAX), d.unsettled, NMAX, EPS), J, d.atRest));
        d.unsettled.emplace_back(J, d.REACHED);
    }
    step([&] { d.keepRest(); });
    step([&] { settleStep(); });
}

// The system of a pass, each acting support at its own level, solved; false
// where GAUSS was cancelled.
bool clsBERECHNEN::solvePass()
{
    Method2Data& d = *m_method2;
    std::vector<SpringBeamSystem::Support> acting;
    for (size_t r = 0; r < d.supports.size(); ++r) {
        if (!d.acts(r))
            continue;
        const Method2Data::Support& s = d.supports[r];
        SpringBeamSystem::Support a;
        a.section = s.SEC;
        a.offset = s.E;
        a.K = d.KSST(s.SEC);
        a.P = calc::sng(double(s.P) + s.rest + d.springConstant(r));
        a.held = s.held();
        a.U = s.U;
        acting.push_back(a);
    }
    d.system.assemble(d.IT, d.DZ, EI, d.KS, d.LAST, d.Q0, d.M0, d.QN, d.MN, acting);
    return d.system.solve(d.x);
}

void clsBERECHNEN::refuseStep(const QString& text)
{
    msgBox(text, vb::OKOnly, programTitle());
    // Nothing of the refused step stays as if it were a result: its
    // earth-pressure state goes, with the start on the laws that the step
    // before wrote for it. A3 to A8 and A11 hold nothing of it yet; the
    // history of its passes (A10) stays, as after a failed solution.
    step([&] {
        for (clsDATEN* table : {DATENA9_1.get(), DATENA9_2.get()})
            table->LOESCHEN(kI0, Variant(J));
    });
    stop();
}

// Sections, nodes, soil table and support numbers; the running arrays start
// from zero.
void clsBERECHNEN::setUpDisplacementMethod()
{
    Method2Data& d = *m_method2;
    step([&] {
        DATENE2->DTVI(QStringLiteral("IZ"), d.IZ);
        DATENE2->DTVI(QStringLiteral("IT"), d.IT);
        DATENE2->DTVS(QStringLiteral("V"), d.V);
        DATENE2->DTVS(QStringLiteral("W"), d.W);
    });
    // The beam needs a bending stiffness; an exponent between 0 and 1 would
    // make the prestress factor (1 - d)^-v exceed 1 and raise the at-rest
    // force of an unloaded soil above its earlier value.
    if (!(EI > 0))
        refuse(QStringLiteral("Biegesteigkeit EI muß > 0 sein!"));
    if (d.V > 0 && d.V < 1)
        refuse(QStringLiteral("Der Vorspannungsparameter v darf nicht zwischen 0 und 1 liegen!"));

    step([&] {
        d.ZM.redim(0, d.IT - 1);
        d.ZK.redim(0, d.IT + 1);
        d.QSUM.redim(0, d.IT);
        d.MSUM.redim(0, d.IT);
        d.F.redim(0, d.IT - 1);
        for (calc::Array2<float>* a : {&d.EAKT, &d.E0REFNEU, &d.E0REF, &d.PWVOR, &d.E00, &d.E0VOR})
            a->redim(0, d.IT - 1, 1, 2);
        // Step 0 solves nothing and leaves nothing uncarried.
        d.REST.assign(size_t(std::max<int>(d.IT, 0)), 0.0);
        d.LEVELREST.clear();
    });
    step([&] {
        d.DZ = calc::sng(calc::div(double(WL) - Z, d.IT));
        d.ZM(0) = calc::sng(double(d.DZ) / 2 + Z);
        for (int i = 1; i <= d.IT - 1; ++i)
            d.ZM(i) = calc::sng(double(d.ZM(i - 1)) + d.DZ);
    });
    step([&] { DATENA1->DVTS(QStringLiteral("WL"), WL); });
    step([&] {
        d.ZK(0) = Z;
        d.ZK(d.IT + 1) = WL;
        for (int k = 1; k <= d.IT; ++k)
            d.ZK(k) = d.ZM(k - 1);
    });
    step([&] {
        const QString BNR = QStringLiteral("BNR");
        int16_t mini = 0, maxi = 0, count = 0;
        DATENE5->Index(mini, maxi, count, BNR);
        d.soil.read(*DATENE5, maxi);
    });
    step([&] {
        int16_t mini = 0, maxi = 0, count = 0;
        DATENE3->Index(mini, maxi, count, kK);
        if (count > 0) {
            d.SPSUM.redim(0, maxi);
            d.SPU.redim(0, maxi);
            d.SPP.redim(0, maxi);
            d.NSK = calc::i16(maxi + 1);
        } else {
            d.NSK = 0;
        }
    });
    step([&] { PROGRESS(5); });
}

std::vector<WallForce> clsBERECHNEN::Method2Data::forcesOfTheStep() const
{
    const double inf = std::numeric_limits<double>::infinity();
    const double dz = DZ;
    std::vector<WallForce> forces;
    // The rest carried at a support's level acts there, not at the middle of
    // its section.
    std::vector<double> restAtSupport(static_cast<size_t>(IT), 0.0);
    for (size_t r = 0; r < supports.size(); ++r)
        if (acts(r))
            restAtSupport[size_t(supports[r].SEC)] += supports[r].rest;
    for (int i = 0; i <= IT - 1; ++i) {
        const SideLaw& left = LAW[size_t(2 * i)];
        const SideLaw& right = LAW[size_t(2 * i + 1)];
        // The left soil pushes to the right: its force counts negative.
        forces.push_back({(i + 0.5) * dz, constructionChange(i) - restAtSupport[size_t(i)],
                          -left.limitChange(1) + right.limitChange(-1), -left.limitChange(-1) + right.limitChange(1)});
    }
    for (size_t r = 0; r < supports.size(); ++r) {
        if (!acts(r))
            continue;
        const Support& s = supports[r];
        WallForce f{(s.SEC + 0.5) * dz + s.E, double(s.P) + s.rest, 0, 0};
        if (s.held() || (s.spring() && s.KK != 0 && s.KKZ != 0)) {
            f.lo = -inf;
            f.hi = inf;
        } else if (s.oneSided()) {
            // Its given load and its spring together keep its total force on
            // the side it can take: at most what it holds can go.
            const double start = s.startForce();
            f = s.allowedSign() > 0 ? WallForce{f.x, s.rest, -start, inf} : WallForce{f.x, s.rest, -inf, -start};
        }
        forces.push_back(f);
    }
    std::stable_sort(forces.begin(), forces.end(), [](const WallForce& a, const WallForce& b) { return a.x < b.x; });
    return forces;
}

namespace {

// Prefix sums over forces sorted by their places: of the least and the most
// each force can be (its fixed part with its range's end, where finite), of
// their moments about the head, and of the infinite ends; with the size of
// all forces and end loads, for the round-off.
struct ForceSums {
    std::vector<double> sumLo, momLo, sumHi, momHi;
    std::vector<int> infLo, infHi;
    double size = 0;
};

ForceSums forceSums(const std::vector<WallForce>& forces, double H, double endLoadsSize)
{
    const size_t n = forces.size();
    ForceSums p{std::vector<double>(n + 1, 0), std::vector<double>(n + 1, 0), std::vector<double>(n + 1, 0),
                std::vector<double>(n + 1, 0), std::vector<int>(n + 1, 0),    std::vector<int>(n + 1, 0),
                endLoadsSize};
    for (size_t j = 0; j < n; ++j) {
        const WallForce& f = forces[j];
        const bool loInf = std::isinf(f.lo), hiInf = std::isinf(f.hi);
        const double lo = f.fixed + (loInf ? 0 : f.lo), hi = f.fixed + (hiInf ? 0 : f.hi);
        p.sumLo[j + 1] = p.sumLo[j] + lo;
        p.momLo[j + 1] = p.momLo[j] + lo * f.x;
        p.sumHi[j + 1] = p.sumHi[j] + hi;
        p.momHi[j + 1] = p.momHi[j] + hi * f.x;
        p.infLo[j + 1] = p.infLo[j] + loInf;
        p.infHi[j + 1] = p.infHi[j] + hiInf;
        p.size += (std::fabs(f.fixed) + (loInf ? 0 : std::fabs(f.lo)) + (hiInf ? 0 : std::fabs(f.hi))) * H;
    }
    return p;
}

}  // namespace

std::optional<clsBERECHNEN::Method2Data::Mechanism> clsBERECHNEN::Method2Data::unheldMechanism() const
{
    const double dz = DZ, H = dz * IT;
    const std::vector<WallForce> forces = forcesOfTheStep();

    // The wall is free at both ends: it is in equilibrium when the forces,
    // with the end loads, balance in force and in moment. That is possible
    // exactly when for every rigid movement w(x) = a + b (H - x) the most
    // the forces can do against it, sum of max(lo w, hi w) plus the fixed
    // ones, is not less than what the end loads do, a (Q0 - QN) + b (H Q0
    // + M0 - MN). As a function of the pivot of a rotation that is
    // piecewise straight with its corners at the forces, so the
    // translations and the rotations about each force's place are all
    // that need looking at. Prefix sums over the sorted places make each
    // one a few operations.
    const size_t n = forces.size();
    const double endLoads =
        std::fabs(double(Q0)) * H + std::fabs(double(QN)) * H + std::fabs(double(M0)) + std::fabs(double(MN));
    const ForceSums sums = forceSums(forces, H, endLoads);
    const std::vector<double>& sumLo = sums.sumLo;
    const std::vector<double>& momLo = sums.momLo;
    const std::vector<double>& sumHi = sums.sumHi;
    const std::vector<double>& momHi = sums.momHi;
    const std::vector<int>& infLo = sums.infLo;
    const std::vector<int>& infHi = sums.infHi;
    // What the end loads do against w = a + b (H - x).
    auto ends = [&](double a, double b) {
        return a * (double(Q0) - QN) + b * (H * double(Q0) + M0 - MN);
    };
    // Below this the forces fall short of the end loads beyond round-off.
    const double shortfall = -1e-6 * sums.size;

    // Of the movements that nothing holds the one with the largest
    // shortfall per unit of its largest displacement is named.
    std::optional<Mechanism> weakest;
    double weakestShortfall = 0;
    auto unheld = [&](double value, double limit, double largest, bool rotation, double p) {
        if (value >= limit || value / largest >= weakestShortfall)
            return;
        weakestShortfall = value / largest;
        weakest = Mechanism{rotation, double(ZK(0)) + p};
    };
    // Translations: w = +1 takes every force at its highest, w = -1 at its
    // lowest.
    if (infHi[n] == 0)
        unheld(sumHi[n] - ends(1, 0), shortfall / H, 1, false, 0);
    if (infLo[n] == 0)
        unheld(-sumLo[n] - ends(-1, 0), shortfall / H, 1, false, 0);
    // Rotations about p = the place of forces [k0, k1): those above (x < p)
    // and below (x > p) move in opposite senses, those at p not at all.
    for (size_t k0 = 0; k0 < n;) {
        size_t k1 = k0;
        while (k1 < n && forces[k1].x == forces[k0].x)
            ++k1;
        const double p = forces[k0].x;
        const double lever = std::max(p - forces.front().x, forces.back().x - p);
        // w = x - p: below at their highest, above at their lowest.
        if (infHi[n] - infHi[k1] == 0 && infLo[k0] == 0) {
            const double most = (momHi[n] - momHi[k1]) - p * (sumHi[n] - sumHi[k1]) + momLo[k0] - p * sumLo[k0];
            unheld(most - ends(H - p, -1), shortfall, lever, true, p);
        }
        // w = p - x: above at their highest, below at their lowest.
        if (infHi[k0] == 0 && infLo[n] - infLo[k1] == 0) {
            const double most = p * sumHi[k0] - momHi[k0] + p * (sumLo[n] - sumLo[k1]) - (momLo[n] - momLo[k1]);
            unheld(most - ends(p - H, 1), shortfall, lever, true, p);
        }
        k0 = k1;
    }
    return weakest;
}

bool clsBERECHNEN::Method2Data::acts(size_t r) const
{
    for (size_t q = r + 1; q < supports.size(); ++q)
        if (supports[q].SEC == supports[r].SEC)
            return false;
    return true;
}

std::vector<double> clsBERECHNEN::Method2Data::supportLoads() const
{
    std::vector<double> load(static_cast<size_t>(IT), 0.0);
    for (size_t r = 0; r < supports.size(); ++r)
        if (acts(r))
            load[size_t(supports[r].SEC)] = supports[r].P;
    return load;
}

float clsBERECHNEN::Method2Data::beddingModulus(int i) const
{
    const double u = U[size_t(i)];
    const SideLaw& left = LAW[size_t(2 * i)];
    const SideLaw& right = LAW[size_t(2 * i + 1)];
    auto towards = [&](int direction) { return left.stiffness(u, direction) + right.stiffness(-u, -direction); };
    // The direction whose stiffness counts: that of the movement; at rest
    // inside the jump where one side's law turns back, towards that side,
    // whose soil holds the section there; 0 for the gentler of the two (a
    // section that has not moved, or one held by both sides), the one a pass
    // starts it on.
    const bool leftHolds = left.holdsInReversal(u), rightHolds = right.holdsInReversal(-u);
    int direction = 0;
    if (std::fabs(u) >= SideLaw::kJumpWidth || (u != 0 && !leftHolds && !rightHolds))
        direction = u > 0 ? 1 : -1;
    else if (leftHolds != rightHolds)
        direction = leftHolds ? 1 : -1;
    const double bedding = direction != 0 ? towards(direction) : std::min(towards(1), towards(-1));
    // In double precision: beside a stiff support the soil's part is a few
    // digits of a large total, which single precision would round off.
    const double total = std::min(double(KSST(i)) - bedding, double(kMinimumSpring));
    return calc::sng(total - KSST(i));
}

double clsBERECHNEN::Method2Data::constructionChange(int i) const
{
    // The water enters as its change against the previous step.
    const double rest = size_t(i) < CARRY.size() ? CARRY[size_t(i)] : 0.0;
    return double(PER(i, 1)) + PER(i, 2) + (double(PW(i, 1)) - PWVOR(i, 1)) + (double(PW(i, 2)) - PWVOR(i, 2))
           + rest;
}

double clsBERECHNEN::Method2Data::loadWithoutSpringSide(int i) const
{
    double r = constructionChange(i);
    if (IKM(i) == 0)
        r += double(PEM(i, 1)) + PEM(i, 2);
    else if (IKM(i) == 1)
        r += PEM(i, 2);
    else if (IKM(i) == 2)
        r += PEM(i, 1);
    return r;
}

void clsBERECHNEN::Method2Data::carryRest()
{
    CARRY = REST;
    CARRY.resize(static_cast<size_t>(std::max<int>(IT, 0)), 0.0);
    for (Support& s : supports)
        s.rest = 0;
    for (const LevelRest& rest : LEVELREST) {
        Support* at = nullptr;
        for (size_t r = 0; r < supports.size(); ++r)
            if (acts(r) && supports[r].SEC == rest.SEC && supports[r].E == rest.E)
                at = &supports[r];
        if (at) {
            at->rest += rest.force;
            CARRY[size_t(rest.SEC)] += rest.force;
            continue;
        }
        // No support of this step stands there (one moved or removed): the
        // mid-points around the level share the rest by their distance.
        const int next = SpringBeamSystem::neighbour(rest.SEC, rest.E);
        const double t = next >= 0 && next < IT ? SpringBeamSystem::neighbourWeight(rest.E, DZ) : 0.0;
        CARRY[size_t(rest.SEC)] += (1 - t) * rest.force;
        if (t != 0)
            CARRY[size_t(next)] += t * rest.force;
    }
}

void clsBERECHNEN::Method2Data::keepRest()
{
    REST.assign(static_cast<size_t>(IT), 0.0);
    LEVELREST.clear();
    for (int i = 0; i <= IT - 1; ++i)
        REST[size_t(i)] = soilForce(i, U[size_t(i)]) - SIG[size_t(i)];
    // A spring support holds the force of its law at its level; the wall
    // carried that of the last pass.
    for (const Spring& spring : springs) {
        const Support& s = supports[spring.support];
        const double u = atLevel(U, spring.section, spring.neighbour, spring.t);
        LEVELREST.push_back({s.SEC, s.E, s.force(u) - spring.C});
    }
    // A held support holds what its section carries beyond its soil: with
    // the soil at its law, what the section's soil did not carry.
    for (size_t r = 0; r < supports.size(); ++r) {
        const Support& s = supports[r];
        if (acts(r) && s.held())
            LEVELREST.push_back({s.SEC, s.E, -REST[size_t(s.SEC)]});
    }
}

void clsBERECHNEN::Method2Data::keepRestOfTheGround()
{
    REST.assign(static_cast<size_t>(IT), 0.0);
    LEVELREST.clear();
    atRest = GroundAtRest{};
    for (int i = 0; i <= IT - 1; ++i) {
        // Nothing moves and nothing holds the wall in step 0: each section
        // leaves the at-rest and water forces of its two sides uncarried,
        // nothing where they mirror each other.
        const double left = double(E0(i, 1)) + PW(i, 1), right = double(E0(i, 2)) + PW(i, 2);
        REST[size_t(i)] = left + right;
        atRest.force += left + right;
        if (std::fabs(left + right) > 1e-6 * (std::fabs(left) + std::fabs(right)))
            atRest.balanced = false;
        for (int k = 1; k <= 2; ++k) {
            atRest.earth[k] += std::fabs(double(E0(i, k)));
            atRest.water[k] += std::fabs(double(PW(i, k)));
            if (E0(i, k) != 0)
                atRest.soil[k] = true;
        }
    }
    for (int k = 1; k <= 2; ++k) {
        atRest.top[k] = TOP[k];
        atRest.surcharge[k] = P[k];
    }
    atRest.Q0 = Q0now;
    atRest.M0 = M0now;
    atRest.QN = QNnow;
    atRest.MN = MNnow;
    for (const Support& s : supports) {
        const float moved = s.held() ? s.U : 0.0f;
        if (s.P != 0 || moved != 0)
            atRest.supports.push_back({s.K, s.P, moved});
    }
}

double clsBERECHNEN::Method2Data::springSideForce(int i) const
{
    return IKM(i) == 1 ? PEM(i, 1) : IKM(i) == 2 ? PEM(i, 2) : 0.0f;
}

double clsBERECHNEN::Method2Data::springConstant(size_t r) const
{
    for (const Spring& s : springs)
        if (s.support == r)
            return s.c;
    return 0;
}

// ---------------------------------------------------------------- one pass

// The start of a step's iteration: the law of every section and side from
// the step's starting point on it, nothing moved yet, the loads that do not
// depend on the movement, and the support springs.
void clsBERECHNEN::startIteration()
{
    Method2Data& d = *m_method2;
    const SoilTable& b = d.soil;
    const size_t IT = size_t(d.IT);
    d.LAW.assign(2 * IT, SideLaw());
    d.U.assign(IT, 0.0);
    d.UPREV.assign(IT, 0.0);
    d.SIG.assign(IT, 0.0);
    d.FIXED.assign(IT, 0.0);
    d.SOILK.assign(IT, 0.0);
    d.SOILC.assign(IT, 0.0);
    d.EPASS.assign(2 * IT, 0.0);
    for (int i = 0; i <= d.IT - 1; ++i) {
        for (int k = 1; k <= 2; ++k) {
            const int16_t s = d.BNR(i, k);
            if (d.E0(i, k) != 0)
                d.LAW[size_t(2 * i + k - 1)] = SideLaw(d.UM(i, k), d.E0(i, k), d.EAF(i, k), d.UAF(i, k), b.BA(s),
                                                       b.CA(s), d.EPF(i, k), d.UPF(i, k), b.BP(s), b.CP(s));
            d.EPASS[size_t(2 * i + k - 1)] = d.EM(i, k);
        }
        d.FIXED[size_t(i)] = d.constructionChange(i);
    }
    const std::vector<double> load = d.supportLoads();
    for (size_t i = 0; i < IT; ++i)
        d.FIXED[i] += load[i];

    d.springs.clear();
    for (size_t r = 0; r < d.supports.size(); ++r) {
        const Method2Data::Support& s = d.supports[r];
        if (!s.spring() || !d.acts(r))
            continue;
        Method2Data::Spring spring;
        spring.support = r;
        spring.section = s.SEC;
        spring.neighbour = SpringBeamSystem::neighbour(s.SEC, s.E);
        spring.t = SpringBeamSystem::neighbourWeight(s.E, d.DZ);
        d.springs.push_back(spring);
    }
    d.xnow.redim(0, SpringBeamSystem::unknowns(d.IT) - 1);
    d.RESIDUAL = 0;
    d.settled = false;
}

double clsBERECHNEN::Method2Data::soilForce(int i, double u) const
{
    return -LAW[size_t(2 * i)].change(u) + LAW[size_t(2 * i + 1)].change(-u);
}

// Opens a pass: every section's soil becomes a spring with the tangent of
// both sides' laws at the current displacement, and its load carries the
// rest of the soil force there, so that the system's solution is the Newton
// displacement of the pass; the support springs by the direction of their
// movement; the node loads.
void clsBERECHNEN::springsAndLoads()
{
    Method2Data& d = *m_method2;
    for (calc::Array1<float>* a : {&d.KS, &d.KSST})
        a->redim(0, d.IT - 1);
    d.LAST.redim(0, d.IT + 1);
    // The end loads as node loads, in the sense of the others: the shear
    // below a node is the shear above it less the node's load, so the head
    // carries -Q0 (nothing above it, Q0 below) and the foot QN (QN above
    // it, nothing below). The beam takes the ends as the shear forces Q0
    // and QN; these two are kept for the results.
    d.LAST(0) = -d.Q0;
    d.LAST(d.IT + 1) = d.QN;

    // Supports with a stiffness: the stiffness of the direction in which
    // the support is displaced (or now moves) at its level from where it
    // was set.
    for (size_t r = 0; r < d.supports.size(); ++r) {
        if (!d.acts(r))
            continue;
        const Method2Data::Support& s = d.supports[r];
        if (s.stiff()) {
            const int j = SpringBeamSystem::neighbour(s.SEC, s.E);
            const double t = SpringBeamSystem::neighbourWeight(s.E, d.DZ);
            d.KS(s.SEC) = float(s.stiffness(atLevel(d.U, s.SEC, j, t)));
        } else {
            d.KS(s.SEC) = 0;
        }
        d.KSST(s.SEC) = d.KS(s.SEC);
    }
    // A spring support's force is straight on either side of its set
    // length; the line of a pass beyond that kink does not pass through
    // zero, and the rest of the force is a load at the support's level.
    std::vector<double> constant(static_cast<size_t>(d.IT), 0.0);
    for (Method2Data::Spring& spring : d.springs) {
        const double u = atLevel(d.U, spring.section, spring.neighbour, spring.t);
        spring.K = d.KSST(spring.section);
        spring.c = d.supports[spring.support].force(u) - spring.K * u;
        constant[size_t(spring.section)] += spring.c;
    }

    for (int i = 0; i <= d.IT - 1; ++i) {
        const double u = d.U[size_t(i)];
        const SideLaw& left = d.LAW[size_t(2 * i)];
        const SideLaw& right = d.LAW[size_t(2 * i + 1)];
        // A section at rest takes the gentler of its two directions, so
        // that a step that starts at a jump can leave it in its first pass
        // (one whose equilibrium lies inside the jump finds it on the ramp).
        double tangent = u != 0 ? -(left.tangent(u) + right.tangent(-u))
                                : -std::min(left.tangent(0, 1) + right.tangent(0, -1),
                                            left.tangent(0, -1) + right.tangent(0, 1));
        // A section that went across zero in the last pass, over the jump
        // of a reversal: at least the secant over that pass, so that a
        // section whose equilibrium lies inside the jump closes in on it
        // instead of swinging from side to side.
        const double before = d.UPREV[size_t(i)];
        if ((before >= SideLaw::kJumpWidth && u <= -SideLaw::kJumpWidth)
            || (before <= -SideLaw::kJumpWidth && u >= SideLaw::kJumpWidth))
            tangent = std::min(tangent, (d.soilForce(i, u) - d.soilForce(i, before)) / (u - before));
        d.KS(i) = calc::sng(double(d.KS(i)) + tangent);
        // A section that nothing holds keeps a weak spring, so that the
        // system stays regular; it only steers the pass.
        if (d.KS(i) > kMinimumSpring)
            d.KS(i) = kMinimumSpring;
        const double k = double(d.KS(i)) - d.KSST(i);
        d.SOILK[size_t(i)] = k;
        const double fixed = d.FIXED[size_t(i)] + constant[size_t(i)];
        d.LAST(i + 1) = calc::sng(fixed + d.soilForce(i, u) - k * u);
        // What the wall will carry as soil force: the spring's force plus
        // this constant, exactly as the load was rounded.
        d.SOILC[size_t(i)] = double(d.LAST(i + 1)) - fixed;
    }
}

// The pass's Newton solution and the step along the way to it: the step is
// shortened, or stretched, to where the slope of the step's energy (the
// soil forces the wall carries against those of the laws, over the
// movement) reaches zero; the first pass of a step goes all the way.
namespace {

// How far along the Newton step the line search goes: where the slope of the
// energy, negative at the start, has fallen to a fraction of its start
// value. The step is stretched while the energy still falls, up to
// kLongestStep; past the zero of the slope, regula falsi closes in on it.
double lineSearch(const std::function<double(double)>& slope)
{
    double lambda = 1;
    const double s0 = slope(0);
    if (s0 < 0) {
        const double enough = kSlopeFraction * -s0;
        double a = 0, sa = s0, b = 1, sb = slope(1);
        // Not far enough yet: stretch the step while the energy falls.
        while (sb < -enough && b < kLongestStep) {
            a = b;
            sa = sb;
            b = 2 * b;
            sb = slope(b);
        }
        lambda = b;
        if (sb > enough) {
            // The zero of the slope lies between a and b: regula falsi,
            // halving the weight of an end that stays (Illinois).
            int side = 0;
            for (int n = 0; n < 40; ++n) {
                lambda = (a * sb - b * sa) / (sb - sa);
                const double s = slope(lambda);
                if (std::fabs(s) <= enough)
                    break;
                if (s > 0) {
                    b = lambda;
                    sb = s;
                    if (side == -1)
                        sa /= 2;
                    side = -1;
                } else {
                    a = lambda;
                    sa = s;
                    if (side == 1)
                        sb /= 2;
                    side = 1;
                }
            }
        }
    }
    return lambda;
}

}  // namespace

void clsBERECHNEN::takeSolution()
{
    Method2Data& d = *m_method2;
    const calc::Array1<double>& x = d.x;
    const int IT = d.IT;
    std::vector<double> UN(static_cast<size_t>(IT)), carriedN(static_cast<size_t>(IT));
    for (int i = 0; i <= IT - 1; ++i) {
        UN[size_t(i)] = x(SpringBeamSystem::displacementIndex(i));
        carriedN[size_t(i)] = d.SOILK[size_t(i)] * UN[size_t(i)] + d.SOILC[size_t(i)];
    }
    std::vector<double> us(d.springs.size()), usN(d.springs.size());
    for (size_t q = 0; q < d.springs.size(); ++q) {
        const Method2Data::Spring& s = d.springs[q];
        us[q] = atLevel(d.U, s.section, s.neighbour, s.t);
        usN[q] = atLevel(UN, s.section, s.neighbour, s.t);
    }
    // The slope of the energy at lambda along the step.
    auto slope = [&](double lambda) {
        double sum = 0;
        for (size_t i = 0; i < size_t(IT); ++i) {
            const double du = UN[i] - d.U[i];
            if (du == 0)
                continue;
            const double carried = (1 - lambda) * d.SIG[i] + lambda * carriedN[i];
            sum += du * (carried - d.soilForce(int(i), d.U[i] + lambda * du));
        }
        for (size_t q = 0; q < d.springs.size(); ++q) {
            const double du = usN[q] - us[q];
            if (du == 0)
                continue;
            const Method2Data::Spring& s = d.springs[q];
            const double carried = (1 - lambda) * s.C + lambda * (s.K * usN[q] + s.c);
            sum += du * (carried - d.supports[s.support].force(us[q] + lambda * du));
        }
        return sum;
    };
    const double lambda = L > 0 ? lineSearch(slope) : 1;
    moveAlongStep(lambda, carriedN, usN);
    forcesOfTheState();
}

// The new state: every unknown of the system, and the forces the wall
// carries, move by the same fraction lambda of the way to the pass's Newton
// solution (the whole way in the first pass).
void clsBERECHNEN::moveAlongStep(double lambda, const std::vector<double>& carriedN, const std::vector<double>& usN)
{
    Method2Data& d = *m_method2;
    const calc::Array1<double>& x = d.x;
    for (int k = d.xnow.lbound(); k <= d.xnow.ubound(); ++k)
        d.xnow(k) = L == 0 ? x(k) : (1 - lambda) * d.xnow(k) + lambda * x(k);
    for (size_t i = 0; i < size_t(d.IT); ++i) {
        d.UPREV[i] = d.U[i];
        d.U[i] = d.xnow(SpringBeamSystem::displacementIndex(int(i)));
        d.SIG[i] = L == 0 ? carriedN[i] : (1 - lambda) * d.SIG[i] + lambda * carriedN[i];
    }
    for (size_t q = 0; q < d.springs.size(); ++q) {
        Method2Data::Spring& s = d.springs[q];
        const double reached = s.K * usN[q] + s.c;
        s.C = L == 0 ? reached : (1 - lambda) * s.C + lambda * reached;
    }
}

// Shear and moment at the borders and the displacements of the state; the
// spring forces of the results follow once the step is done. The soil
// forces of the laws at the new state, the side each section moved into
// (none while it rests at zero or inside a jump), and what is left of the
// difference to the carried forces.
void clsBERECHNEN::forcesOfTheState()
{
    Method2Data& d = *m_method2;
    const int IT = d.IT;
    const calc::Array1<double>& xn = d.xnow;
    d.DQ(0) = d.Q0;
    d.DM(0) = d.M0;
    d.DU(0) = calc::sng(xn(1));
    d.DQ(IT) = d.QN;
    d.DM(IT) = d.MN;
    for (int i = 1; i <= IT - 1; ++i) {
        d.DQ(i) = calc::sng(xn(4 * i - 1));
        d.DM(i) = calc::sng(xn(4 * i));
        d.DU(i) = calc::sng(xn(4 * i + 1));
    }
    double residual = 0;
    for (int i = 0; i <= IT - 1; ++i) {
        const double u = d.U[size_t(i)];
        const SideLaw& left = d.LAW[size_t(2 * i)];
        const SideLaw& right = d.LAW[size_t(2 * i + 1)];
        d.PEM(i, 1) = calc::sng(-left.change(u));
        d.PEM(i, 2) = calc::sng(right.change(-u));
        int16_t moved = 0;
        if (u >= SideLaw::kJumpWidth && left.hasSoil())
            moved = 1;
        else if (u <= -SideLaw::kJumpWidth && right.hasSoil())
            moved = 2;
        d.IKM(i) = moved;
        residual = std::max(residual, std::fabs(d.SIG[size_t(i)] - d.soilForce(i, u)));
    }
    for (size_t q = 0; q < d.springs.size(); ++q) {
        const Method2Data::Spring& s = d.springs[q];
        residual = std::max(residual,
                            std::fabs(s.C - d.supports[s.support].force(atLevel(d.U, s.section, s.neighbour, s.t))));
    }
    d.RESIDUAL = residual;
}

void clsBERECHNEN::writePassHistory()
{
    Method2Data& d = *m_method2;
    const Variant t(J), pass(L);
    for (int i = 0; i <= d.IT - 1; ++i) {
        const Variant row = index(i);
        const float left = calc::sng(-(double(d.EAKT(i, 1)) + d.PER(i, 1) + d.PEM(i, 1)));
        const float right = calc::sng(double(d.EAKT(i, 2)) + d.PER(i, 2) + d.PEM(i, 2));
        newRow(*DATENA10, kA10Left, kI0, t, kI3, pass, kK, side(1), kI1, row).write([&](auto& v) {
            v << left << calc::sng(double(d.DU(i)) * 1000) << d.beddingModulus(i) << d.IKM(i);
        });
        newRow(*DATENA10, kA10Right, kI0, t, kI3, pass, kK, side(2), kI1, row).write([&](auto& v) {
            v << right << calc::sng(-double(d.DU(i)) * 1000);
        });
    }
}

// The step is done when no section's earth force changed in the pass by
// more than EPS times the largest earth force of the step and the soil
// forces the wall carries differ from those of the laws by no more than
// that, or when the pass number reached NMAX; the first pass is always
// followed by a second.
bool clsBERECHNEN::anotherPass()
{
    Method2Data& d = *m_method2;
    double largest = 0, changeLeft = 0, changeRight = 0;
    float sr = 0, sl = 0;
    for (int i = 0; i <= d.IT - 1; ++i) {
        for (int k = 1; k <= 2; ++k) {
            const double e = double(d.EAKT(i, k)) + d.PER(i, k) + d.PEM(i, k);
            double& before = d.EPASS[size_t(2 * i + k - 1)];
            largest = std::max({largest, std::fabs(e), std::fabs(double(d.EM(i, k)))});
            double& change = k == 1 ? changeLeft : changeRight;
            change = std::max(change, std::fabs(e - before));
            before = e;
        }
        if (d.IKM(i) == 1 || d.IKM(i) == 2) {
            sr = calc::sng(double(sr) + d.PEM(i, 2));
            sl = calc::sng(double(sl) + d.PEM(i, 1));
        }
    }
    d.SR = sr;
    d.SL = sl;
    d.RR = largest > 0 ? calc::sng(changeRight / largest) : 0.0f;
    d.RL = largest > 0 ? calc::sng(changeLeft / largest) : 0.0f;
    // The out-of-balance forces against the forces of the step: earth,
    // loads, supports and the end loads (a moment as the force pair over
    // the wall's length).
    const double length = double(d.DZ) * d.IT;
    double scale = std::max({largest, std::fabs(double(d.Q0)), std::fabs(double(d.QN)),
                             std::fabs(double(d.M0)) / length, std::fabs(double(d.MN)) / length});
    for (int i = 0; i <= d.IT - 1; ++i)
        scale = std::max(scale, std::fabs(d.FIXED[size_t(i)]));
    for (const Method2Data::Spring& s : d.springs)
        scale = std::max(scale, std::fabs(s.C));
    d.settled = d.RR <= EPS && d.RL <= EPS && d.RESIDUAL <= double(EPS) * scale;
    d.REACHED = calc::sng(std::max({double(d.RR), double(d.RL), scale > 0 ? d.RESIDUAL / scale : 0.0}));
    if (L > 0 && (d.settled || L >= NMAX))
        return false;
    L = calc::i16(L + 1);
    return true;
}

// The step's result: each section's load without the share of the side it
// moved into, and the spring force of that side (with the force of a
// support that holds the section), from the shear the wall carries; the
// laws that went the wrong way.
void clsBERECHNEN::settleStep()
{
    Method2Data& d = *m_method2;
    // A surcharge counts twice in a limit where its own coefficient is not
    // 0 (it is in the vertical stress already).
    auto surchargeTwice = [&](const SideLaw& law, int16_t soil, int k) {
        return d.P[k] != 0
               && ((law.activeAboveAtRest() && d.soil.KAV(soil) != 0)
                   || (law.passiveBelowAtRest() && d.soil.KPV(soil) != 0));
    };
    const std::vector<double> load = d.supportLoads();
    for (int i = 0; i <= d.IT - 1; ++i) {
        const double r = d.loadWithoutSpringSide(i);
        const double carried = double(d.DQ(i)) - d.DQ(i + 1);
        d.LAST(i + 1) = calc::sng(load[size_t(i)] + r);
        d.S(i) = calc::sng(carried - load[size_t(i)] - r);
        for (int k = 1; k <= 2; ++k) {
            const SideLaw& law = d.LAW[size_t(2 * i + k - 1)];
            const double x = k == 1 ? d.U[size_t(i)] : -d.U[size_t(i)];
            const bool wrongSigned = law.wrongSignedChange(x), falling = law.fallingBranch(x);
            if (wrongSigned || falling)
                d.wrongWay.push_back(WrongWayLaw{.J = J,
                                                 .I = calc::i16(i),
                                                 .K = calc::i16(k),
                                                 .BNR = d.BNR(i, k),
                                                 .activeAbove = law.activeAboveAtRest(),
                                                 .passiveBelow = law.passiveBelowAtRest(),
                                                 .surchargeTwice = surchargeTwice(law, d.BNR(i, k), k),
                                                 .wrongSigned = wrongSigned,
                                                 .falling = falling});
        }
    }
}

// ---------------------------------------------------------------- results

void clsBERECHNEN::stepResults()
{
    Method2Data& d = *m_method2;
    const Variant t(J);
    if (J >= 1) {
        step([&] { PROGRESS(5.0 + 95.0 * (J + 0.5) / (d.IZ + 1.0)); });
        step([&] { newRow(*DATENA11, kA11, kI0, t).write([&](auto& v) { v << d.SR << d.SL << d.RR << d.RL; }); });
        step([&] { supportResults(); });
        step([&] { rowAgain(*DATENA11, kA11Passes, kI0, t).write([&](auto& v) { v << L; }); });
        // The end loads of this step are now on the wall.
        d.Q0done = d.Q0now;
        d.M0done = d.M0now;
        d.QNdone = d.QNnow;
        d.MNdone = d.MNnow;
    }
    step([&] {
        for (int k = 0; k <= d.IT + 1; ++k)
            newRow(*DATENA4, kA4, kI0, t, kI1, index(k)).write([&](auto& v) { v << d.ZK(k) << d.LAST(k); });
    });
    step([&] {
        for (int b = 0; b <= d.IT; ++b) {
            d.QSUM(b) = calc::sng(double(d.QSUM(b)) + d.DQ(b));
            d.MSUM(b) = calc::sng(double(d.MSUM(b)) + d.DM(b));
            newRow(*DATENA7, kA7, kI0, t, kI1, index(b)).write([&](auto& v) {
                v << calc::sng(double(Z) + double(b) * d.DZ) << d.DQ(b) << d.DM(b) << d.QSUM(b) << d.MSUM(b);
            });
        }
    });
    step([&] {
        for (int i = 0; i <= d.IT - 1; ++i) {
            d.F(i) = calc::sng(double(d.F(i)) + d.DU(i));
            const double r = d.loadWithoutSpringSide(i);
            newRow(*DATENA8, kA8, kI0, t, kI1, index(i)).write([&](auto& v) {
                v << d.ZM(i) << calc::sng(double(d.DU(i)) * 1000) << calc::sng(double(d.F(i)) * 1000) << d.S(i)
                  << calc::sng(r);
            });
        }
    });
    for (int i = 0; i <= d.IT - 1; ++i)
        step([&] { sectionEarthResults(i); });
    step([&] { PROGRESS(5.0 + 95.0 * (J + 1.0) / (d.IZ + 1.0)); });
}

// Supports: their own force plus the given load; the section's spring force
// keeps the soil's part only.
void clsBERECHNEN::supportResults()
{
    Method2Data& d = *m_method2;
    const Variant t(J);
    for (size_t r = 0; r < d.supports.size(); ++r) {
        if (!d.acts(r))
            continue;
        const Method2Data::Support& s = d.supports[r];
        const int i = s.SEC;
        const double u = s.at(d.DU, d.DZ);
        // A support that holds its level takes what the section carries
        // beyond its soil; a spring support the force of its displacement
        // at its level.
        float f = 0;
        if (s.held())
            f = calc::sng(double(d.S(i)) - d.springSideForce(i));
        else if (s.spring())
            f = calc::sng(s.force(u));
        // A support of one sign holds its total as it stands, so that one
        // gone slack holds exactly nothing.
        d.SPSUM(s.K) = s.oneSided() ? calc::sng(s.totalForce(u)) : calc::sng(double(d.SPSUM(s.K)) + f + s.P);
        d.SPU(s.K) = calc::sng(double(d.SPU(s.K)) + u);
        d.SPP(s.K) = calc::sng(double(d.SPP(s.K)) + s.P);
        // Set again in a later step, it starts from where the wall is then,
        // with no given force.
        if (s.removed)
            d.SPU(s.K) = d.SPP(s.K) = 0;
        d.S(i) = calc::sng(double(d.S(i)) - f);
        newRow(*DATENA6, kA6, kI0, t, kI1, index(int(r)), kK, Variant(s.K), kI2, Variant(s.SEC))
            .write([&](auto& v) { v << calc::sng(double(f) + s.P) << d.SPSUM(s.K); });
    }
}

// The earth force of section i on both sides at the end of step J, where
// the next step starts on its laws, and the records of the section.
void clsBERECHNEN::sectionEarthResults(int i)
{
    Method2Data& d = *m_method2;
    const SoilTable& b = d.soil;
    const Variant t(J);
    I = calc::i16(i);
    const Variant row = index(i);
    for (int k = 1; k <= 2; ++k) {
        if (J == 0) {
            d.EAKT(i, k) = d.E0(i, k);
            d.E0REF(i, k) = d.E0(i, k);
            d.E0REFNEU(i, k) = d.E0(i, k);
            d.UR(i, k) = 0;
        } else {
            rowAgain(*DATENA9_1, kA9_1PEM, kI0, t, kI1, row, kK, side(k)).write([&](auto& v) { v << d.PEM(i, k); });
            d.EAKT(i, k) = calc::sng(double(d.EAKT(i, k)) + d.PER(i, k) + d.PEM(i, k));
            const int16_t s = d.BNR(i, k);
            d.UR(i, k) = MOBINVERS(d.EAKT(i, k), d.E0(i, k), d.EAF(i, k), d.UAF(i, k), b.BA(s), b.CA(s), d.EPF(i, k),
                                   d.UPF(i, k), b.BP(s), b.CP(s));
            d.E0REF(i, k) = d.E0REFNEU(i, k);
        }
        d.PWVOR(i, k) = d.PW(i, k);
        newRow(*DATENA3, kA3, kI0, t, kI1, row, kK, side(k)).write([&](auto& v) {
            v << d.ZM(i) << d.PW(i, k) << d.EAKT(i, k);
        });
        // The displacement at which the next step starts on the law; that
        // step's state comes into the same row.
        if (J < d.IZ)
            newRow(*DATENA9_1, kA9_1UR, kI0, Variant(calc::i16(J + 1)), kI1, row, kK, side(k))
                .write([&](auto& v) { v << calc::sng(double(d.UR(i, k)) * 1000); });
    }
    // The state of the step's start is in the row already.
    if (J >= 1)
        rowAgain(*DATENA9_2, kA9_2Springs, kI0, t, kI1, row).write([&](auto& v) {
            v << d.IKM(i) << d.beddingModulus(i) << d.KSST(i);
        });
}
