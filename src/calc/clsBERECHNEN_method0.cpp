// Given loads (E2.BVERF = 0): the earth and water pressures of both sides
// are entered as distributions over depth (E6, E7); the wall is a beam
// loaded by them and by the end forces (E11), held at its foot and at its
// supports (E3). Without a support the wall length is iterated until no
// moment remains at the foot; with one support the degree of fixity decides
// what is iterated; with several supports the length is given and one
// equation system gives shear, moment, deflection and support forces.

#include "clsBERECHNEN.h"

#include "EventPump.h"
#include "InputCheck.h"
#include "Method0Data.h"
#include "MessageService.h"
#include "ProgramSettings.h"
#include "SectionLevels.h"
#include "SupportPlaces.h"
#include "SupportSystem.h"
#include "clsDATEN.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using calc::Array1;
using calc::div;
using calc::sng;

namespace {

const QString kI0 = QStringLiteral("I0");
const QString kI1 = QStringLiteral("I1");
const QString kK = QStringLiteral("K");
const QString kOUEG = QStringLiteral("OUEG");

Variant v16(int value) { return Variant(calc::i16(value)); }

// A level [m] as a message shows it, with the locale's decimal separator.
QString metres(double z) { return vb::fixedText(z, 2); }

// A step [m] as a message shows it: to the centimetre, or to two significant
// digits when it is shorter than 10 cm (fine sections step by millimetres).
QString stepText(float step)
{
    if (!(step > 0) || step >= 0.1f)
        return metres(step);
    return vb::fixedText(step, int(std::ceil(-std::log10(double(step)))) + 1);
}

// The support of row I1 = s at level z, as a refusal names it below its
// message: where the engineer finds it and its level, to which the
// message adds what is wrong with it.
QString supportAt(int s, float z)
{
    return QStringLiteral("\n\nReiter „Stützelemente“, Stütze Lfd. Nr. %1: z = %2 m").arg(s).arg(vb::singleText(z));
}

// The field a of several supports under given loads, between the mid-points
// of sections a - 1 and a, as a refusal names it.
QString fieldText(const levels::Sections& sections, int a)
{
    return inProgramLanguage(QStringLiteral("im Feld %1 zwischen den Mitten der Abschnitte %2 und %3, von z = %4 "
                                            "bis %5 m"),
                             QStringLiteral("in field %1 between the mid-points of sections %2 and %3, from z = %4 "
                                            "to %5 m"))
        .arg(a)
        .arg(a - 1)
        .arg(a)
        .arg(supportplaces::levelText(sections.midPoint(a - 1), sections.dz),
             supportplaces::levelText(sections.midPoint(a), sections.dz));
}

// The refusal of two supports of rows m and j (at zm, zj) in field a: both,
// the field, and the number of sections that puts every support (at `all`)
// in a field of its own.
QString twoInOneFieldText(const levels::Sections& sections, const std::vector<double>& all, int m, float zm, int j,
                          float zj, int a)
{
    const int n = supportplaces::sectionsApart(all, sections, sections.border(sections.IT), true);
    return QStringLiteral("Zwei Stützen in einem Feld angegeben!") + supportAt(m, zm) + QLatin1Char('\n')
           + QStringLiteral("Reiter „Stützelemente“, Stütze Lfd. Nr. %1: z = %2 m").arg(j).arg(vb::singleText(zj))
           + QStringLiteral("\n\n")
           + inProgramLanguage(QStringLiteral("Beide liegen %1; zwischen zwei Abschnittsmitten wirkt nur eine Stütze "
                                              "(eine Stütze an einer Abschnittsmitte gehört zum Feld darüber)."),
                               QStringLiteral("Both lie %1; only one support acts between two mid-points of "
                                              "sections (a support at a mid-point belongs to the field above "
                                              "it)."))
                 .arg(fieldText(sections, a))
           + QStringLiteral("\n\n") + supportplaces::remedy(sections.IT, n, true);
}

// What follows the refusal of support j (at z) in one of the two fields at
// either end of the wall (field a; IT: below the last mid-point).
QString endFieldText(const levels::Sections& sections, const std::vector<double>& all, int j, float z, int a)
{
    const int IT = sections.IT;
    QString text = supportAt(j, z) + QStringLiteral("\n\n");
    if (a >= IT) {
        text += inProgramLanguage(QStringLiteral("Sie liegt unter der Mitte des untersten Abschnitts (z = %1 m)."),
                                  QStringLiteral("It lies below the mid-point of the last section (z = %1 m)."))
                    .arg(supportplaces::levelText(sections.midPoint(IT - 1), sections.dz));
    } else {
        text += inProgramLanguage(QStringLiteral("Sie liegt %1 (eine Stütze an einer Abschnittsmitte gehört zum Feld "
                                                 "darüber); %2."),
                                  QStringLiteral("It lies %1 (a support at a mid-point belongs to the field above "
                                                 "it); %2."))
                    .arg(fieldText(sections, a), supportplaces::placesTakingNoneText(IT, true));
    }
    const int n = supportplaces::sectionsApart(all, sections, sections.border(IT), true);
    return text + QStringLiteral("\n\n") + supportplaces::remedy(IT, n, false);
}

// What a wall-length iteration that counted to NMAX knows, for its message.
struct LengthNotFoundFigures {
    int steps = 0;                       // the steps that ran
    int NMAX = 0;
    std::optional<float> stepLimit;      // DEZMAX [m] where the trials are cut to it
    bool stepBoundsTheWay = false;       // the steps named, of that size, are the way to the estimate
    float lastEstimate = 0;              // the length the iteration was heading for [m]
    float storedLength = 0;              // the last length calculated [m]
    int reach = 0;                       // the NMAX named; 0: more than NMAX can hold
    bool closesIn = false;               // reach allows more than two steps to close in on EPS
    float distance = 0;                  // from the stored length to the estimate [m]
    bool fromEnteredLength = true;
    bool fixityTicked = false;
    // The free-support length of a degree of fixity between 0 and 1, whose
    // search follows; and where that search will end [m], when known.
    bool fixityFollows = false;
    std::optional<float> fixityLength;
    // The end of the entered soil [m] where the fixity's length lies deeper.
    std::optional<float> soilEnd;
    // Where the condition at the foot jumps past its target as a strip
    // begins at the foot (clsBERECHNEN::FootJump), the length there [m],
    // and what helps instead of more steps.
    struct Jump {
        float length = 0;
        float level = 0;                          // the foot level there [m]
        float dezmax = 0;                         // the strip height entered [m]
        bool enteredDepth = false;                // the strip begins at that depth of the pressures
        bool ahead = false;                       // the search did not reach it: the walls looked at show it
        // The share of the free-support tangent lost, with the foot at the
        // level and just below it, and the degree of fixity sought.
        std::optional<std::pair<float, float>> shares;
        float kappa = 0;
        std::optional<float> newDezmax;           // a strip height that begins no strip near it [m]
        float clearance = 0;                      //   how far off the nearest strip then begins [m]
        int sections = 0;                         // else equal sections
        // The NMAX with which the searches end with those sections, from
        // the entered length (clsBERECHNEN::stepsWithRemedy); none where
        // that is not known.
        std::optional<int> NMAXWithRemedy;
    };
    std::optional<Jump> jump;
};

// What a length search whose measure jumps across its target says instead
// of a number of steps: where the condition at the foot jumps past it (for a
// degree of fixity between 0 and 1, the share of the free-support tangent
// lost, from what to what), and why: a new strip begins at the foot there.
// A wall a little shorter misses the condition on one side, a wall a little
// longer on the other, so no length meets it. The trials circle the level;
// where two of them happen to come within EPS of each other across it, the
// search ends there, on a wall that misses the condition by the jump.
// A jump ahead of the search is said to be seen in the walls looked at
// before it, unless the sentence before has just said so (introduced).
QString jumpText(const LengthNotFoundFigures::Jump& j, bool introduced)
{
    // A depth of the pressures as entered, so that the engineer finds its
    // row, and the length there to as many places.
    const QString depth = vb::singleText(j.level);
    const qsizetype point = std::max(depth.lastIndexOf(QLatin1Char('.')), depth.lastIndexOf(QLatin1Char(',')));
    const int places = j.enteredDepth && point >= 0 ? std::max(2, int(depth.size() - point - 1)) : 2;
    const QString length = vb::fixedText(j.length, places);
    QString text = j.ahead && !introduced
                       ? inProgramLanguage(QStringLiteral(" Nach den vorab abgetasteten Wandlängen liegt vor der Suche "
                                                          "ein Sprung:"),
                                           QStringLiteral(" By the wall lengths looked at beforehand, a jump lies "
                                                          "ahead of the search:"))
                       : QString();
    text += j.shares ? inProgramLanguage(QStringLiteral(" Der Anteil der Neigung am Wandfuß, den die Wand gegenüber der "
                                                        "freien Auflagerung verliert, springt bei der Wandlänge %1 m "
                                                        "von %2 auf %3 und damit über den „Einspannungsgrad“ %4 "
                                                        "hinweg."),
                                         QStringLiteral(" The share of the foot's tangent that the wall loses against "
                                                        "free support jumps at the wall length %1 m from %2 to %3, "
                                                        "past the \"Einspannungsgrad\" %4."))
                           .arg(length, vb::fixedText(j.shares->first, 3), vb::fixedText(j.shares->second, 3),
                                vb::singleText(j.kappa))
                     : inProgramLanguage(QStringLiteral(" Die Bedingung am Wandfuß springt bei der Wandlänge %1 m "
                                                        "über ihren Sollwert hinweg."),
                                         QStringLiteral(" The condition at the wall foot jumps past its target at "
                                                        "the wall length %1 m."))
                           .arg(length);
    text += j.enteredDepth
                ? inProgramLanguage(QStringLiteral(" Dort beginnt an der Tiefe z = %1 m der vorgegebenen "
                                                   "Druckverteilungen ein neuer Streifen am Wandfuß."),
                                    QStringLiteral(" There a new strip begins at the foot, at the depth z = %1 m of "
                                                   "the given pressure distributions."))
                      .arg(depth)
                : inProgramLanguage(QStringLiteral(" Dort beginnt mit der „max. Abschnittshöhe“ von %1 m ein neuer "
                                                   "Streifen am Wandfuß."),
                                    QStringLiteral(" There a new strip begins at the foot with the \"max. "
                                                   "Abschnittshöhe\" of %1 m."))
                      .arg(stepText(j.dezmax));
    if (j.ahead)
        return text + inProgramLanguage(QStringLiteral(" Keine Wandlänge erfüllt die Bedingung dort; mehr Schritte "
                                                       "allein führen die Suche nur dorthin, wo sie kreist oder "
                                                       "neben dieser Wandlänge auf einer Wand endet, die die "
                                                       "Bedingung verfehlt."),
                                        QStringLiteral(" No wall length meets the condition there; more steps alone "
                                                       "only lead the search to where it circles, or ends beside "
                                                       "this length on a wall that misses the condition."));
    return text + inProgramLanguage(QStringLiteral(" Keine Wandlänge erfüllt die Bedingung dort; mehr Schritte lassen "
                                                   "die Suche hier nur kreisen oder neben dieser Wandlänge auf einer "
                                                   "Wand enden, die die Bedingung verfehlt."),
                                    QStringLiteral(" No wall length meets the condition there; more steps only let "
                                                   "the search circle here, or end beside this length on a wall that "
                                                   "misses the condition."));
}

// The remedy of a jump: a strip height whose strips begin well away from the
// level, so that the measure passes its zero inside a strip; where the strip
// begins at an entered depth (or no such height is found down to half the
// one entered), sections of equal height, which grow with the wall instead.
QString jumpRemedy(const LengthNotFoundFigures::Jump& j)
{
    const QString tab = InputCheck::quoted(InputCheck::tabCaption(0));
    if (j.newDezmax)
        return inProgramLanguage(QStringLiteral("auf dem Reiter %1 eine „max. Abschnittshöhe“ von %2 m (jetzt %3 m); "
                                                "mit ihr beginnt der nächste Streifen %4 m oder weiter von dieser "
                                                "Wandlänge entfernt"),
                                 QStringLiteral("on the tab %1 a \"max. Abschnittshöhe\" of %2 m (now %3 m); with it "
                                                "the nearest strip begins %4 m or farther from this wall length"))
            .arg(tab, stepText(*j.newDezmax), stepText(j.dezmax),
                 vb::fixedText(std::floor(j.clearance * 100) / 100, 2));
    return inProgramLanguage(QStringLiteral("auf dem Reiter %1 unter „Wandabschnitte“ „konstante Abschnittshöhen“ mit "
                                            "einer „Anzahl der Abschnitte“ von %2; Abschnitte gleicher Höhe wachsen "
                                            "mit der Wand, statt am Wandfuß neu zu beginnen"),
                             QStringLiteral("on the tab %1 under \"Wandabschnitte\" \"konstante Abschnittshöhen\" "
                                            "with an \"Anzahl der Abschnitte\" of %2; sections of equal height grow "
                                            "with the wall instead of beginning anew at its foot"))
        .arg(tab)
        .arg(j.sections);
}

// The field of the iterations' NMAX, quoted as the form names it.
QString nmaxName() { return InputCheck::quoted(QStringLiteral("max. Iterationsanzahl")); }

// The steps that go with the remedy of a jump: the NMAX with which the
// searches end with its sections (needed), or that the present one does.
// Its tab opens only with "Einspannungsgrad" ticked (see lengthNotFoundText).
QString remedySteps(const LengthNotFoundFigures& n, int needed)
{
    const QString NMAXName = nmaxName();
    if (needed <= n.NMAX)
        return inProgramLanguage(QStringLiteral("; die %1 von jetzt %2 reicht dann bis zum Ende der Suche"),
                                 QStringLiteral("; the present %1 of %2 then takes the search to its end"))
            .arg(NMAXName)
            .arg(n.NMAX);
    const QString tab7 = InputCheck::quoted(InputCheck::tabCaption(7));
    if (n.fixityTicked)
        return inProgramLanguage(QStringLiteral(", und dazu auf dem Reiter %1 eine %2 von %3 (jetzt %4): Mit beidem "
                                                "endet die Suche"),
                                 QStringLiteral(", and with it on the tab %1 a %2 of %3 (now %4): with both the "
                                                "search ends"))
            .arg(tab7, NMAXName)
            .arg(needed)
            .arg(n.NMAX);
    return inProgramLanguage(QStringLiteral(", und dazu für mehr Schritte auf dem Reiter %1 %2 ankreuzen, auf dem "
                                            "Reiter %3 eine %4 von %5 (jetzt %6) eintragen und das Kreuz wieder "
                                            "entfernen: Mit beidem endet die Suche"),
                             QStringLiteral(", and with it, for more steps, tick %2 on the tab %1, enter a %4 of %5 "
                                            "(now %6) on the tab %3 and untick it again: with both the search ends"))
        .arg(InputCheck::quoted(InputCheck::tabCaption(0)), InputCheck::quoted(QStringLiteral("Einspannungsgrad")),
             tab7, NMAXName)
        .arg(needed)
        .arg(n.NMAX);
}

// The report of the iteration that ran: how many steps (said to be of at
// most DEZMAX where that bounds the way), its last estimate, and that the
// results stored are those of the last length calculated.
QString notConvergedText(const LengthNotFoundFigures& n)
{
    QString text = n.steps == 1
                       ? inProgramLanguage(QStringLiteral("Die Iteration der Wandlänge ist nach 1 Schritt"),
                                           QStringLiteral("The iteration of the wall length has not converged after "
                                                          "1 step"))
                       : inProgramLanguage(QStringLiteral("Die Iteration der Wandlänge ist nach %1 Schritten"),
                                           QStringLiteral("The iteration of the wall length has not converged after "
                                                          "%1 steps"))
                             .arg(n.steps);
    if (n.stepLimit && n.stepBoundsTheWay)
        text += inProgramLanguage(QStringLiteral(" von höchstens %1 m"), QStringLiteral(" of at most %1 m"))
                    .arg(stepText(*n.stepLimit));
    return text + inProgramLanguage(QStringLiteral(" nicht konvergiert; ihre letzte Schätzung der Wandlänge war %1 m. "
                                                   "Gespeichert und angezeigt werden trotzdem die Ergebnisse der "
                                                   "zuletzt gerechneten Wandlänge %2 m, die die Bedingung am Wandfuß "
                                                   "nicht erfüllt."),
                                    QStringLiteral("; its last estimate of the wall length was %1 m. The results "
                                                   "stored and shown all the same are those of the last wall length "
                                                   "calculated, %2 m, which does not meet the condition at the wall "
                                                   "foot."))
                      .arg(metres(n.lastEstimate), metres(n.storedLength));
}

// The length of a degree of fixity between 0 and 1 that was to follow
// (fixityFollows): that it was not sought, and where its own search, which
// starts from the free-support length, will end as far as the walls
// scanned tell; atTheJump where they show it at the jump ahead, which the
// next sentence describes.
QString fixityFollowsText(const LengthNotFoundFigures& n, bool atTheJump)
{
    const QString NMAXName = nmaxName();
    // The length of a degree of fixity between 0 and 1 is measured against
    // the foot's tangent at free support: sought from another length, it
    // would end in a wall of some other degree of fixity.
    const QString text =
        inProgramLanguage(QStringLiteral(" Die Wandlänge zum „Einspannungsgrad“ wurde deshalb nicht gesucht: Sie wird "
                                         "an der Neigung des Wandfußes bei freier Auflagerung gemessen, und diese "
                                         "Wandlänge ist nicht die frei aufgelagerte."),
                          QStringLiteral(" The wall length of the \"Einspannungsgrad\" was therefore not sought: it "
                                         "is measured against the foot's tangent at free support, and this wall "
                                         "length is not the freely supported one."));
    const QString steps = stepText(n.stepLimit.value_or(0));
    // At the jump ahead the next sentence goes on to describe it.
    if (n.fixityLength)
        return text + inProgramLanguage(QStringLiteral(" Gesucht wird sie nach der frei aufgelagerten, von dort aus in "
                                                       "Schritten von höchstens %1 m, die wieder bis zur %2 zählen; "
                                                       "nach den abgetasteten Wandlängen liegt sie bei etwa %3 m%4"),
                                        QStringLiteral(" It is sought after the freely supported one, from there in "
                                                       "steps of at most %1 m that count up to the %2 again; by the "
                                                       "wall lengths scanned it lies at about %3 m%4"))
                          .arg(steps, NMAXName, metres(*n.fixityLength),
                               atTheJump ? inProgramLanguage(QStringLiteral(", an einem Sprung:"),
                                                             QStringLiteral(", at a jump:"))
                                         : QStringLiteral("."));
    if (n.soilEnd)
        return text + inProgramLanguage(QStringLiteral(" Gesucht wird sie nach der frei aufgelagerten, von dort aus in "
                                                       "Schritten von höchstens %1 m; nach den abgetasteten "
                                                       "Wandlängen liegt sie aber tiefer als das Ende der vorgegebenen "
                                                       "Druckverteilungen (z = %2 m), über das die Suche nicht "
                                                       "hinausgehen kann."),
                                        QStringLiteral(" It is sought after the freely supported one, from there in "
                                                       "steps of at most %1 m; by the wall lengths scanned, though, "
                                                       "it lies deeper than the end of the given pressure "
                                                       "distributions (z = %2 m), beyond which the search cannot "
                                                       "go."))
                          .arg(steps, metres(*n.soilEnd));
    return text + inProgramLanguage(QStringLiteral(" Gesucht wird sie nach der frei aufgelagerten, von dort aus in "
                                                   "Schritten von höchstens %1 m, die wieder bis zur %2 zählen; wie "
                                                   "viele sie braucht, zeigt erst diese Suche."),
                                    QStringLiteral(" It is sought after the freely supported one, from there in "
                                                   "steps of at most %1 m that count up to the %2 again; how many it "
                                                   "needs, only that search shows."))
                      .arg(steps, NMAXName);
}

// The present NMAX and how large it must be: enough for both searches where
// the fixity's search follows and its end is known (and no jump is circled),
// enough for the search to end, two steps to spare, or, where NMAX cannot
// hold the count, the distance still to go.
QString howLargeText(const LengthNotFoundFigures& n)
{
    const bool both = n.fixityFollows && n.fixityLength && n.reach > 0 && !(n.jump && !n.jump->ahead);
    if (both)
        return inProgramLanguage(QStringLiteral("jetzt %1, voraussichtlich genug für beide Suchen: %2"),
                                 QStringLiteral("now %1, likely enough for both searches: %2"))
            .arg(n.NMAX)
            .arg(n.reach);
    if (n.reach > 0 && n.closesIn)
        return inProgramLanguage(QStringLiteral("jetzt %1, voraussichtlich genug bis zum Ende der Suche: %2"),
                                 QStringLiteral("now %1, likely enough for the search to end: %2"))
            .arg(n.NMAX)
            .arg(n.reach);
    if (n.reach > 0)
        return inProgramLanguage(QStringLiteral("jetzt %1, für die letzte Schätzung mit zwei Schritten Reserve: %2"),
                                 QStringLiteral("now %1, for the last estimate with two steps to spare: %2"))
            .arg(n.NMAX)
            .arg(n.reach);
    return inProgramLanguage(QStringLiteral("jetzt %1, bis zur letzten Schätzung noch %2 m"),
                             QStringLiteral("now %1, the last estimate still %2 m away"))
        .arg(n.NMAX)
        .arg(metres(n.distance));
}

// The remedies by more steps or a nearer first length, among what the form
// lets the engineer change for this wall (see lengthNotFoundText).
QStringList stepRemedies(const LengthNotFoundFigures& n)
{
    auto tab = [&](int i) { return InputCheck::quoted(InputCheck::tabCaption(i)); };
    const QString NMAXName = nmaxName();
    const QString howLarge = howLargeText(n);
    QStringList remedies;
    if (n.fixityTicked) {
        remedies << inProgramLanguage(QStringLiteral("auf dem Reiter %1 eine größere %2 (%3)"),
                                      QStringLiteral("on the tab %1 a larger %2 (%3)"))
                        .arg(tab(7), NMAXName, howLarge);
    }
    if (n.NMAX > 2 && !n.stepLimit && n.fromEnteredLength && !n.fixityFollows) {
        const QString length = n.fixityTicked ? QStringLiteral("1. Annahme der Wandlänge [m]")
                                              : QStringLiteral("Wandlänge [m]");
        remedies << inProgramLanguage(QStringLiteral("auf dem Reiter %1 eine %2 näher an der gesuchten"),
                                      QStringLiteral("on the tab %1 a %2 nearer the one sought"))
                        .arg(tab(0), InputCheck::quoted(length));
    }
    // Without the tick the form keeps NMAX where it is, and no length or
    // section entered brings a free wall home within fewer than three steps:
    // the way to more steps is the tick, which leaves NMAX set when it is
    // taken away again (it only empties the degree of fixity).
    if (!n.fixityTicked) {
        remedies << inProgramLanguage(QStringLiteral("für mehr Schritte auf dem Reiter %1 %2 ankreuzen, auf dem "
                                                     "Reiter %3 eine größere %4 (%5) eintragen und das Kreuz "
                                                     "wieder entfernen"),
                                      QStringLiteral("for more steps, tick %2 on the tab %1, enter a larger %4 (%5) "
                                                     "on the tab %3 and untick it again"))
                        .arg(tab(0), InputCheck::quoted(QStringLiteral("Einspannungsgrad")), tab(7), NMAXName,
                             howLarge);
    }
    return remedies;
}

// What the wall-length iteration says when it has counted to NMAX: how many
// steps ran, the length it was heading for, that the results stored are
// those of the last length calculated (which misses the foot's condition),
// and what helps, among what the input form lets the engineer change for
// this wall: only what, done as the message says, ends in a length found.
//
// The steps that ran are the changes of the length that were calculated:
// the iteration counts one more, the change to its last estimate, whose
// wall it did not calculate. So NMAX 1 and 2 both run one step, the second
// trial DEZMAX beyond the first length (the first step is taken whatever
// NMAX says). They are said to be of at most DEZMAX only where that size
// bounds the way still to go (stepBoundsTheWay): a walk that was put into
// the bracket of the zero that holds, or is put there next, takes a step
// longer than DEZMAX, and the steps named would not seem to cover the way.
//
// A larger NMAX helps every iteration, but its tab "Auswertevorgaben" opens
// only with "Einspannungsgrad" ticked (fixityTicked: E2.KA holds a value),
// which also renames the length "1. Annahme der Wandlänge [m]"; a wall
// without the tick is told how to reach it. Either way the message names
// how large: reach, the NMAX with which the same walk calculates the last
// estimate and has the steps left to close in on the zero there (the
// iteration starts again from the same first length and takes the same
// steps up to here): two, said to be two to spare, or, where EPS is small
// against the step or the bracket the secant closes in from (closesIn), the
// halvings that lead from there to EPS, said to be enough; 0 when that is
// more than NMAX can hold, and then the distance still to go is named
// instead (distance [m]).
//
// A first length nearer the answer helps the free wall (no stepLimit: its
// trials are not cut to a step), whose last estimate is the secant's zero:
// typed as the first length, it starts the iteration near enough for two
// looks at the zero, from NMAX 3 on. With NMAX 2 or less the iteration ends
// with its first secant, which converges only where the second length
// (DEZMAX beyond the first) happens to lie within EPS of the answer: a
// first length nearer the answer moves the second one away from it.
// Where the trials are cut to a step of DEZMAX (stepLimit, m; the wall on
// one support), a walk started elsewhere takes its first steps of DEZMAX
// again and may need as many to close in as the walk that ran; a larger step
// gives coarser strips and, once the walk is no longer cut, leaves too few
// steps to close in. Neither ends in a length found as surely as more steps,
// so neither is named.
// Where the length of a degree of fixity between 0 and 1 was to follow
// (fixityFollows) only more steps help as well: that search starts from the
// free-support length, whatever was entered, and counts its own steps to
// the same NMAX. Where the scan of the walls tells where it will end
// (fixityLength), the NMAX named brings both searches home; where it tells
// that the length lies deeper than the entered soil (soilEnd), the message
// says that the search ends there; else it says that the second search
// needs steps of its own.
// Where the measure jumps across zero as a strip begins at the foot (jump),
// no count helps: the message says where it jumps and names the sectioning
// that begins no strip there instead, and the NMAX with which the searches
// end with that sectioning (NMAXWithRemedy), or that the present one does:
// followed once, the message ends the search. Only where that is not known
// does a jump ahead name a larger NMAX as above, and a jump circled none.
QString lengthNotFoundText(const LengthNotFoundFigures& n)
{
    // The length of the fixity the walls looked at show lies at the jump
    // ahead: one sentence says both.
    const bool atTheJump = n.fixityFollows && n.fixityLength && n.jump && n.jump->ahead;
    QString text = notConvergedText(n);
    if (n.fixityFollows)
        text += fixityFollowsText(n, atTheJump);
    if (n.jump)
        text += jumpText(*n.jump, atTheJump);
    text += inProgramLanguage(QStringLiteral("\n\nAbhilfe: "), QStringLiteral("\n\nRemedy: "));
    // Where the search meets a jump, the sectioning that begins no strip
    // there ends it, with the steps its searches take from the entered
    // length: named where they are known, so that one run with both ends
    // the search.
    if (n.jump && n.jump->NMAXWithRemedy)
        return text + jumpRemedy(*n.jump) + remedySteps(n, *n.jump->NMAXWithRemedy) + QLatin1Char('.');
    // Else, where the search circles the jump, no count helps; where the
    // jump lies ahead, the sectioning and the steps to get there both do.
    if (n.jump && !n.jump->ahead)
        return text + jumpRemedy(*n.jump) + QLatin1Char('.');
    const QStringList remedies = stepRemedies(n);
    if (n.jump)
        return text + jumpRemedy(*n.jump)
               + (remedies.isEmpty() ? QString()
                                     : inProgramLanguage(QStringLiteral(", und dazu "), QStringLiteral(", and with it "))
                                           + remedies.join(QStringLiteral("; ")))
               + QLatin1Char('.');
    return text + remedies.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// The refusal of a wall on one support for which the entered soil holds no
// length of the condition asked at its foot (fixed: no rotation, else no
// force). zs is the support's level, deepest the end of the entered soil [m].
QString noHoldingLengthText(bool fixed, float zs, float deepest)
{
    const QString condition =
        fixed ? inProgramLanguage(QStringLiteral("der Wandfuß sich nicht verdreht"),
                                  QStringLiteral("the wall foot does not rotate"))
              : inProgramLanguage(QStringLiteral("der Wandfuß keine Kraft aufnimmt"),
                                  QStringLiteral("the wall foot takes no force"));
    return inProgramLanguage(
               QStringLiteral("Die Länge der Wand auf der Stütze Lfd. Nr. 0 in z = %1 m (Reiter %2) kann nicht "
                              "bestimmt werden: Bis zum Ende der vorgegebenen Druckverteilungen (z = %3 m) gibt es "
                              "keine Wandlänge, bei der %4 und in Boden steht, der die Wand hält. Es wird keine "
                              "Wandlänge gespeichert."),
               QStringLiteral("The length of the wall on the support Lfd. Nr. 0 at z = %1 m (tab %2) cannot be "
                              "found: down to the end of the given pressure distributions (z = %3 m) there is no "
                              "wall length at which %4 and stands in soil that holds the wall. No wall length is "
                              "stored."))
        .arg(metres(zs), InputCheck::quoted(InputCheck::tabCaption(4)), metres(deepest), condition);
}

// Number of foot levels, evenly spread over the entered soil, at which the
// search for the zero that holds the wall looks at its measure. Two zeros
// closer than their spacing (12 m of soil: 3 cm) can hide each other; each
// level costs one sectioning, as a pass of the iteration does (on one
// support, one pass).
constexpr int kScanLevels = 400;

// The columns of the result rows, in the order of their values.
const QStringList kA2 = {"EHS", "EVS", "WS", "ZPS"};
const QStringList kA3 = {"PEH", "PEV", "PW", "ZP"};
const QStringList kA4 = {"PRH", "PRV", "ZP"};
const QStringList kA5 = {"PRH", "PRV", "ZP"};
const QStringList kA7 = {"Q", "M", "ZP"};
const QStringList kA8Fictitious = {"PS", "QS", "ZPS", "F"};
const QStringList kA8 = {"ZPS", "F"};
const QStringList kA1 = {"PHI", "PHI0", "WL"};

// The angle factor of the whole calculation, in single precision.
constexpr float kDegree = 0.017453292f;

// Force of the section from a to b of one entered distribution [kN/m]: the
// pressure just below a and just above b bound it, and the trapezoid gives
// it. A point of the distribution inside the section (possible with equal
// sections) adds its kink or jump: the force is then the integral of the
// entered, piecewise straight distribution, taken segment by segment. Above
// its first point a distribution has no pressure. value(OUEG, point) is the
// pressure just above (0) or just below (1) a point.
template <typename Value>
float sectionForce(const Array1<float>& z, int last, Value value, float a, float b, float below, float above)
{
    double sum = 0, from = a, start = below;
    bool inner = false;
    for (int j = 0; j <= last; ++j) {
        const double zj = z(j);
        if (!(zj > a && zj < b))
            continue;
        inner = true;
        const double end = j == 0 ? 0.0 : double(value(0, j));
        sum += (start + end) / 2 * (zj - from);
        from = zj;
        start = value(1, j);
    }
    if (!inner)
        return sng((double(above) + below) * sng((double(b) - a) / 2));
    sum += (start + double(above)) / 2 * (double(b) - from);
    return sng(sum);
}

}  // namespace

// ---------------------------------------------------------------- method input

void clsBERECHNEN::VORGEGEBENEBELASTUNGEN()
{
    // Kept from run to run of the object, as its own members would be.
    if (!m_method0)
        m_method0 = std::make_shared<Method0Data>();
    Method0Data& d = *m_method0;
    readGivenLoadsInput();
    if (d.NS == 0)
        FREIEWAND();
    else if (d.NS == 1)
        EINESTUETZE();
    else
        MEHRERESTUETZEN();
}

void clsBERECHNEN::readGivenLoadsInput()
{
    Method0Data& d = *m_method0;
    step([&] { DATENE11->DTVS(QStringLiteral("Q0"), Q0); });
    step([&] { DATENE11->DTVS(QStringLiteral("M0"), M0); });
    step([&] { DATENE11->DTVS(QStringLiteral("QN"), QN); });
    step([&] { DATENE11->DTVS(QStringLiteral("MN"), MN); });
    step([&] {
        int16_t mini = 0, maxi = 0, an = 0;
        DATENE3->Index(mini, maxi, an, kI1);
        d.NS = an;
    });
    if (d.NS > 0) {
        step([&] {
            d.ZST.redim(0, d.NS - 1);
            d.UST.redim(0, d.NS - 1);
        });
        for (int s = 0; s < d.NS; ++s) {
            step([&] { DATENE3->DTVS(QStringLiteral("Z"), d.ZST(s), kI1, v16(s)); });
            step([&] { DATENE3->DTVS(QStringLiteral("U"), d.UST(s), kI1, v16(s)); });
        }
    }
    step([&] { DATENE2->DTVI(QStringLiteral("STPA"), d.STPA); });
    if (d.STPA == 0)
        step([&] { DATENE2->DTVS(QStringLiteral("DEZMAX"), d.DEZMAX); });
    else
        step([&] { DATENE2->DTVI(QStringLiteral("IT"), d.IT); });
    if (d.NS <= 1)
        step([&] { DATENE2->DTVV(QStringLiteral("KA"), d.KA); });

    if (EI == 0 && d.NS > 1)
        refuse(QStringLiteral("Biegesteigkeit EI muß > 0 sein!"));

    // Checks that keep the iterations and the sectioning from running on
    // input they cannot use.
    if (!(LW > 0))
        refuse(QStringLiteral("Die Wandlänge muß größer als 0 sein!"));
    if (d.STPA != 0 && d.STPA != 1)
        refuse(QStringLiteral("Die Art der Unterteilung der Wand ist ungültig!"));
    if (d.STPA == 0 && !(d.DEZMAX > 0)) {
        inputError(QStringLiteral("Die maximale Streifenhöhe muß größer als 0 sein!"));
        stop();
    }
    if (d.STPA == 1 && d.IT < 1)
        refuse(QStringLiteral("Die Anzahl der Abschnitte muß mindestens 1 sein!"));
    const bool iterates = d.NS == 0 || (d.NS == 1 && !d.KA.isEmpty());
    if (iterates && NMAX < 1)
        refuse(QStringLiteral("Die max. Iterationsanzahl muß mindestens 1 sein!"));
    // The equation system of several supports assumes sections of equal
    // height.
    if (d.NS > 1 && d.STPA != 1)
        refuse(QStringLiteral("Bei mehreren Stützen muß die Wand in Abschnitte gleicher Höhe unterteilt werden!"));

    if (d.STPA == 1)
        step([&] { d.DEZMAX = sng(div(double(WL) - Z, double(d.IT))); });
}

// ---------------------------------------------------------------- sectioning

void clsBERECHNEN::LASTVERTEILUNG(int16_t mode, bool& ok)
{
    Method0Data& d = *m_method0;
    if (mode != 1) {
        readDistributions(ok);
        if (!ok)
            return;
    }
    sectionWall(ok);
    if (!ok)
        return;
    if (d.STPA == 0)
        boundaryPressuresStrips();
    else
        boundaryPressuresEqual();
    sectionForces();
}

void clsBERECHNEN::readDistributions(bool& ok)
{
    Method0Data& d = *m_method0;
    for (int side = 1; side <= 2; ++side) {
        int16_t mini = 0, maxi = 0, an = 0;
        DATENE6->Index(mini, maxi, an, kK, v16(side), kOUEG, v16(0), kI1);
        Method0Data::Distribution& e = d.EARTH[side];
        e.last = maxi;
        e.z.redim(0, maxi);
        e.eh.redim(0, 1, 0, maxi);
        e.ev.redim(0, 1, 0, maxi);
    }
    for (int side = 1; side <= 2; ++side) {
        Method0Data::Distribution& e = d.EARTH[side];
        for (int i = 0; i <= e.last; ++i) {
            for (int o = 0; o <= 1; ++o) {
                DATENE6->DTVS(QStringLiteral("EEGV"), e.ev(o, i), kK, v16(side), kI1, v16(i), kOUEG, v16(o));
                DATENE6->DTVS(QStringLiteral("EEGH"), e.eh(o, i), kK, v16(side), kI1, v16(i), kOUEG, v16(o));
            }
        }
    }
    for (int side = 1; side <= 2; ++side) {
        Method0Data::Distribution& e = d.EARTH[side];
        for (int i = 0; i <= e.last; ++i)
            DATENE6->DTVS(QStringLiteral("Z"), e.z(i), kK, v16(side), kI1, v16(i), kOUEG, v16(0));
    }
    if (WL > d.EARTH[1].z(d.EARTH[1].last) || WL > d.EARTH[2].z(d.EARTH[2].last)) {
        inputError(QStringLiteral("Tiefe der vorgegebenen Erddruckverteilung zu gering"));
        ok = false;
        return;
    }

    int16_t rows[3] = {0, 0, 0};
    for (int side = 1; side <= 2; ++side) {
        int16_t mini = 0, maxi = 0, an = 0;
        DATENE7->Index(mini, maxi, an, kK, v16(side), kI1);
        d.WATER[side].last = maxi;
        rows[side] = an;
    }
    // A side without water rows has no water pressure: a single point of
    // pressure 0 at the end of its earth distribution. Water entered on the
    // other side still counts.
    auto dry = [&](int side) {
        Method0Data::Distribution& w = d.WATER[side];
        w.last = 0;
        w.z.redim(0, 0);
        w.w.redim(0, 0);
        w.z(0) = d.EARTH[side].z(d.EARTH[side].last);
        w.w(0) = 0;
    };
    for (int side = 1; side <= 2; ++side) {
        if (rows[side] < 1)
            dry(side);
        else {
            d.WATER[side].z.redim(0, d.WATER[side].last);
            d.WATER[side].w.redim(0, d.WATER[side].last);
        }
    }
    if (rows[1] < 1 && rows[2] < 1)
        return;
    for (int side = 1; side <= 2; ++side) {
        if (rows[side] >= 1) {
            for (int i = 0; i <= d.WATER[side].last; ++i)
                DATENE7->DTVS(QStringLiteral("W"), d.WATER[side].w(i), kK, v16(side), kI1, v16(i));
        }
    }
    for (int side = 1; side <= 2; ++side) {
        if (rows[side] >= 1) {
            for (int i = 0; i <= d.WATER[side].last; ++i)
                DATENE7->DTVS(QStringLiteral("Z"), d.WATER[side].z(i), kK, v16(side), kI1, v16(i));
        }
    }
    const float e1 = d.EARTH[1].z(d.EARTH[1].last), e2 = d.EARTH[2].z(d.EARTH[2].last);
    const float w1 = d.WATER[1].z(d.WATER[1].last), w2 = d.WATER[2].z(d.WATER[2].last);
    if (e1 != e2 || w1 != w2 || e1 != w1) {
        inputError(QStringLiteral("Tiefe der Erd- und Wasserdruckverteilungen müssen gleich sein"));
        ok = false;
    }
}

namespace {

// The four distributions walked together: left and right earth, left and
// right water.
struct Cursor {
    const calc::Array1<float>* z = nullptr;
    int last = 0;
    int at = 0;
    bool valid() const { return at <= last; }
    // Depth of the current point; beyond the last point nothing more comes.
    double depth() const { return valid() ? double((*z)(at)) : std::numeric_limits<double>::infinity(); }
};

}  // namespace

void clsBERECHNEN::sectionWall(bool& ok)
{
    Method0Data& d = *m_method0;
    d.ZR.redim(0, 0);
    // Every distribution must reach the foot. The water distributions end
    // where the earth distributions do (checked when they were read).
    if (WL > d.EARTH[1].z(d.EARTH[1].last) || WL > d.EARTH[2].z(d.EARTH[2].last)) {
        inputError(QStringLiteral("Wandlänge ist größer als die Tiefe der vorgegebenen Erddruckverteilung"));
        ok = false;
        return;
    }

    if (d.STPA == 1) {
        const float h = sng(div(double(WL) - Z, double(d.IT)));
        d.DZ = h;
        d.ZR.redim(0, d.IT);
        d.ZR(0) = Z;
        for (int b = 1; b <= d.IT - 1; ++b)
            d.ZR(b) = sng(double(d.ZR(b - 1)) + h);
        d.ZR(d.IT) = WL;
        return;
    }

    std::vector<float> bounds;
    if (!d.stripBounds(WL, d.DEZMAX, bounds)) {
        inputError(QStringLiteral("Die vorgegebenen Druckverteilungen beginnen unterhalb des Wandfußes"));
        ok = false;
        return;
    }
    d.IT = calc::i16(static_cast<long long>(bounds.size()) - 1);
    d.ZR.redim(0, d.IT);
    for (int b = 0; b <= d.IT; ++b)
        d.ZR(b) = bounds[static_cast<size_t>(b)];
}

bool clsBERECHNEN::Method0Data::stripBounds(float WL, float dezmax, std::vector<float>& bounds) const
{
    Cursor cur[4];
    const Distribution* walked[4] = {&EARTH[1], &EARTH[2], &WATER[1], &WATER[2]};
    for (int k = 0; k < 4; ++k) {
        cur[k].z = &walked[k]->z;
        cur[k].last = walked[k]->last;
    }
    auto smallest = [&] {
        double m = std::numeric_limits<double>::infinity();
        for (const Cursor& c : cur)
            m = std::min(m, c.depth());
        return m;
    };
    auto passDepth = [&](double depth) {
        for (Cursor& c : cur) {
            if (c.valid() && c.depth() == depth)
                ++c.at;
        }
    };

    bounds.clear();
    const double first = smallest();
    if (!(first < WL))
        return false;
    bounds.push_back(float(first));
    passDepth(first);
    for (;;) {
        const double candidate = sng(double(bounds.back()) + dezmax);
        const double next = smallest();
        if (next <= candidate && next < WL) {
            // A depth of a distribution within the strip becomes a boundary,
            // so every entered depth above the foot is one.
            bounds.push_back(float(next));
            passDepth(next);
        } else if (std::min(candidate, next) >= WL) {
            bounds.push_back(WL);
            break;
        } else {
            bounds.push_back(float(candidate));
        }
        if (bounds.size() > 32767)
            throw RuntimeError::overflow();
    }
    return true;
}

bool clsBERECHNEN::Method0Data::enteredDepth(float z) const
{
    for (const Distribution* e : {&EARTH[1], &EARTH[2], &WATER[1], &WATER[2]}) {
        for (int j = 0; j <= e->last; ++j) {
            if (e->z(j) == z)
                return true;
        }
    }
    return false;
}

void clsBERECHNEN::boundaryPressuresStrips()
{
    Method0Data& d = *m_method0;
    d.EHR.redim(0, 1, 0, d.IT, 1, 2);
    d.EVR.redim(0, 1, 0, d.IT, 1, 2);
    d.WR.redim(0, d.IT, 1, 2);
    int at[3][2] = {{0, 0}, {0, 0}, {0, 0}};  // [side][0 earth, 1 water]
    for (int b = 0; b <= d.IT; ++b) {
        const float zb = d.ZR(b);
        for (int side = 1; side <= 2; ++side) {
            const Method0Data::Distribution& e = d.EARTH[side];
            int& c = at[side][0];
            if (c <= e.last && e.z(c) == zb) {
                d.EHR(0, b, side) = e.eh(0, c);
                d.EHR(1, b, side) = e.eh(1, c);
                d.EVR(0, b, side) = e.ev(0, c);
                d.EVR(1, b, side) = e.ev(1, c);
                if (zb != WL)
                    ++c;
            }
        }
        for (int side = 1; side <= 2; ++side) {
            const Method0Data::Distribution& w = d.WATER[side];
            int& c = at[side][1];
            if (c <= w.last && w.z(c) == zb) {
                d.WR(b, side) = w.w(c);
                if (zb != WL)
                    ++c;
            }
        }
        if (zb > WL)
            break;
        for (int side = 1; side <= 2; ++side) {
            const Method0Data::Distribution& e = d.EARTH[side];
            const int c = at[side][0];
            if (c > 0 && c <= e.last && e.z(c - 1) < zb && e.z(c) > zb) {
                d.boundaryEarthBetween(e, c, b, side);
            }
        }
        for (int side = 1; side <= 2; ++side) {
            const Method0Data::Distribution& w = d.WATER[side];
            const int c = at[side][1];
            if (c > 0 && c <= w.last && w.z(c - 1) < zb && w.z(c) > zb)
                d.WR(b, side) = LININT(w.z(c - 1), w.z(c), zb, w.w(c - 1), w.w(c));
        }
    }
}

// Earth pressure at boundary b between the points j-1 and j of a side's
// distribution: interpolated from just below point j-1 to just above point j,
// the same value above and below the boundary.
void clsBERECHNEN::Method0Data::boundaryEarthBetween(const Distribution& e, int j, int b, int side)
{
    const float zb = ZR(b);
    const float h = LININT(e.z(j - 1), e.z(j), zb, e.eh(1, j - 1), e.eh(0, j));
    const float v = LININT(e.z(j - 1), e.z(j), zb, e.ev(1, j - 1), e.ev(0, j));
    EHR(0, b, side) = h;
    EHR(1, b, side) = h;
    EVR(0, b, side) = v;
    EVR(1, b, side) = v;
}

void clsBERECHNEN::boundaryPressuresEqual()
{
    Method0Data& d = *m_method0;
    d.EHR.redim(0, 1, 0, d.IT, 1, 2);
    d.EVR.redim(0, 1, 0, d.IT, 1, 2);
    d.WR.redim(0, d.IT, 1, 2);
    for (int b = 0; b <= d.IT; ++b) {
        const float zb = d.ZR(b);
        for (int side = 1; side <= 2; ++side) {
            const Method0Data::Distribution& e = d.EARTH[side];
            if (!(e.z(0) <= zb))
                continue;
            // The walk reaches the last point, so a boundary at the last depth
            // takes that point's values.
            for (int j = 1; j <= e.last + 1; ++j) {
                if (e.z(j - 1) == zb) {
                    d.EHR(0, b, side) = e.eh(0, j - 1);
                    d.EHR(1, b, side) = e.eh(1, j - 1);
                    d.EVR(0, b, side) = e.ev(0, j - 1);
                    d.EVR(1, b, side) = e.ev(1, j - 1);
                    break;
                }
                if (j <= e.last && e.z(j - 1) < zb && zb < e.z(j)) {
                    d.boundaryEarthBetween(e, j, b, side);
                    break;
                }
            }
        }
        for (int side = 1; side <= 2; ++side) {
            const Method0Data::Distribution& w = d.WATER[side];
            if (!(w.z(0) <= zb) || w.z(0) == WL)
                continue;
            for (int j = 1; j <= w.last; ++j) {
                if (w.z(j - 1) <= zb && zb <= w.z(j)) {
                    d.WR(b, side) = LININT(w.z(j - 1), w.z(j), zb, w.w(j - 1), w.w(j));
                    break;
                }
            }
        }
    }
}

void clsBERECHNEN::sectionForces()
{
    Method0Data& d = *m_method0;
    d.ZM.redim(0, d.IT - 1);
    d.PEH.redim(0, d.IT - 1, 1, 2);
    d.PEV.redim(0, d.IT - 1, 1, 2);
    d.PWS.redim(0, d.IT - 1, 1, 2);
    d.PR.redim(0, d.IT - 1);
    d.PRV.redim(0, d.IT - 1);
    for (int i = 0; i <= d.IT - 1; ++i) {
        const float a = d.ZR(i), b = d.ZR(i + 1);
        const float half = sng((double(b) - a) / 2);
        d.ZM(i) = sng(double(a) + half);
        for (int side = 1; side <= 2; ++side) {
            const Method0Data::Distribution& e = d.EARTH[side];
            const Method0Data::Distribution& w = d.WATER[side];
            d.PEH(i, side) = sectionForce(e.z, e.last, [&](int o, int j) { return e.eh(o, j); }, a, b,
                                        d.EHR(1, i, side), d.EHR(0, i + 1, side));
            d.PEV(i, side) = sectionForce(e.z, e.last, [&](int o, int j) { return e.ev(o, j); }, a, b,
                                        d.EVR(1, i, side), d.EVR(0, i + 1, side));
            d.PWS(i, side) =
                sectionForce(w.z, w.last, [&](int, int j) { return w.w(j); }, a, b, d.WR(i, side), d.WR(i + 1, side));
        }
        d.PR(i) = sng(double(d.PEH(i, 1)) + d.PEH(i, 2) + d.PWS(i, 1) + d.PWS(i, 2));
        d.PRV(i) = sng(double(d.PEV(i, 1)) + d.PEV(i, 2));
    }
}

// ---------------------------------------------------------------- wall-length iterations

float clsBERECHNEN::FootBracket::middle() const { return sng((double(shortLevel) + longLevel) / 2); }

void clsBERECHNEN::FootBracket::narrow(float level, float measure)
{
    if (level < shortLevel || level > longLevel)
        return;
    const int s = calc::sgn(measure);
    if (s == -sense)
        shortLevel = level;
    else if (s == sense)
        longLevel = level;
    else
        shortLevel = longLevel = level;
}

clsBERECHNEN::Secant clsBERECHNEN::secantStep(int16_t& count, double g, double start, const LengthSearch& search)
{
    Method0Data& d = *m_method0;
    FootBracket* const bracket = search.bracket;
    // The bracket the trials keep to (the free wall's); a bracket whose walk
    // keeps its steps only turns it.
    FootBracket* const kept = bracket && !bracket->cutSteps ? bracket : nullptr;

    if (count == 0)
        d.trials.clear();
    d.trials.emplace_back(WL, sng(g));
    if (count == 0) {
        step([&] { d.X1 = WL; });
        step([&] { d.F1 = sng(start); });
        if (kept)
            kept->narrow(d.X1, d.F1);
        step([&] {
            WL = sng(double(WL) + d.DEZMAX);
            // The second trial stays within the entered soil.
            if (bracket && WL > bracket->deepest) {
                WL = sng(double(d.X1) - d.DEZMAX);
                if (!(WL > bracket->shallowest))
                    WL = bracket->middle();
            }
        });
        count = 1;
        return Secant::NextPass;
    }
    if (count == 1) {
        step([&] { d.X2 = WL; });
    } else {
        step([&] {
            d.X1 = d.X2;
            d.X2 = WL;
        });
    }
    // A search that ends here has gone on past the counts 2 .. count.
    auto converged = [&] {
        if (m_rehearsal)
            m_rehearsal->needed = std::max(m_rehearsal->needed, count >= 2 ? count + 1 : 1);
        return Secant::Converged;
    };
    const float gs = sng(g);
    if (kept) {
        kept->narrow(d.X2, gs);
        // A bracket closed to EPS around the trial holds the zero next to it.
        if (double(kept->longLevel) - kept->shortLevel <= EPS && d.X2 >= kept->shortLevel
            && d.X2 <= kept->longLevel)
            return converged();
    }
    const bool flat = d.X1 == d.X2 || d.F1 == gs;
    // Whether the step to xn measures how far the trial is from the zero.
    bool measures = true;
    float xn = secantZero(bracket, gs, flat, measures);
    const bool leap = bracket && bracket->cutSteps && leapIntoBracket(*bracket, gs, flat, xn, measures);
    // The first secant of the fixity's search runs through the value 0 it
    // was started with at the free-support length, so its zero is that
    // length again, one step back: it says nothing of the length sought.
    if (search.fromFreeSupport && count == 1)
        measures = false;
    if (measures && std::fabs(double(d.X2) - xn) <= EPS)
        return converged();
    step([&] { d.F1 = gs; });
    step([&] {
        // The step limit keeps an extrapolating secant from running away; a
        // zero in the bracket cannot run away, however far the trial was.
        if (kept || leap || std::fabs(double(d.X2) - xn) < d.DEZMAX)
            WL = xn;
        else
            WL = sng(double(d.X2) + calc::sgn(double(xn) - d.X2) * double(d.DEZMAX));
    });
    count = calc::i16(count + 1);
    step([&] { PROGRESS(10 + 70.0 * count / NMAX); });
    if (count < NMAX)
        return Secant::NextPass;
    lengthNotFound(count, xn, leap, search);
    return Secant::NotConverged;
}

float clsBERECHNEN::secantZero(FootBracket* bracket, float g, bool flat, bool& measures)
{
    Method0Data& d = *m_method0;
    if (bracket && flat) {
        measures = false;
        return bracket->middle();
    }
    // A rehearsal ends at a flat secant, before FX0's box.
    if (flat && m_rehearsal)
        stop();
    float xn = 0;
    step([&] { xn = FX0(d.X1, d.X2, d.F1, g); });
    if (flat) {
        // FX0 has shown its box: a flat secant points nowhere, and walking
        // the foot towards level 0 would store a wall that satisfies
        // nothing.
        refuse(inProgramLanguage(QStringLiteral("Die Iteration der Wandlänge wird abgebrochen: Die Sekante verläuft "
                                                "waagerecht."),
                                 QStringLiteral("The iteration of the wall length is stopped: the secant is "
                                                "horizontal.")));
    }
    if (bracket && !bracket->cutSteps) {
        // A secant through two trials on either side of a turn of the
        // moment can point anywhere; the zero lies in the bracket. A secant
        // through a trial far off (the entered length) points the way, but
        // its zero is no measure of the error left.
        if (!(xn >= bracket->shortLevel && xn <= bracket->longLevel)) {
            xn = bracket->middle();
            measures = false;
        }
        if (std::fabs(double(d.X2) - d.X1) > double(d.DEZMAX) + EPS)
            measures = false;
    }
    return xn;
}

bool clsBERECHNEN::leapIntoBracket(FootBracket& bracket, float g, bool flat, float& xn, bool& measures)
{
    Method0Data& d = *m_method0;
    if (bracket.leapt) {
        // The secant through the trial before the leap, far off, only tells
        // on which side of the bracket's middle the zero lies.
        bracket.leapRan = true;
        measures = false;
        xn = std::clamp(xn, bracket.shortLevel, bracket.longLevel);
    }
    // Near the bracket: within EPS and the bracket's own width, what a zero
    // found there may lie off it.
    const double off = EPS + (double(bracket.longLevel) - bracket.shortLevel);
    const bool above = d.X2 < bracket.shortLevel - off, below = d.X2 > bracket.longLevel + off;
    const int s = calc::sgn(g);
    const bool settles = std::fabs(double(d.X2) - xn) <= EPS;
    const bool leap = flat || (above && (s == bracket.sense || xn < d.X2 || settles))
                      || (below && (s == -bracket.sense || xn > d.X2 || settles));
    if (leap) {
        xn = bracket.middle();
        measures = false;
    }
    bracket.leapt = leap;
    return leap;
}

std::optional<clsBERECHNEN::FootJump> clsBERECHNEN::jumpAtTheZero(const LengthSearch& search, float estimate)
{
    Method0Data& d = *m_method0;
    // Equal sections grow with the wall and form no strips.
    if (d.STPA != 0 || !search.measure)
        return std::nullopt;
    if (const std::optional<SignChange> change = narrowestSignChange()) {
        if (std::optional<FootJump> jump = jumpWithin(*change, search.measure))
            return jump;
    }
    // The search of a degree of fixity, and the free-support search that
    // it follows, look at the zero of the fixity's measure that the walls
    // looked at before show, with the tangent at free support as it is, or
    // as it will be at the length the free-support search heads for.
    const FixityOutlook* outlook = search.fromFreeSupport ? search.outlook : search.fixity;
    const std::function<bool(float&)>& measure = search.fromFreeSupport ? search.measure : search.fixityMeasure;
    if (!outlook || !measure)
        return std::nullopt;
    const auto change = fixitySignChange(*outlook, search.fromFreeSupport ? search.freeLength : estimate);
    if (!change)
        return std::nullopt;
    const float kept = d.TANPHI0;
    d.TANPHI0 = sng(change->second);
    std::optional<FootJump> jump = jumpWithin(change->first, measure);
    d.TANPHI0 = kept;
    if (jump)
        jump->ahead = true;
    return jump;
}

std::optional<clsBERECHNEN::SignChange> clsBERECHNEN::narrowestSignChange() const
{
    // Neighbours in depth whose measures have opposite signs.
    std::vector<std::pair<float, float>> t = m_method0->trials;
    std::sort(t.begin(), t.end());
    int at = -1;
    for (int k = 0; k + 1 < int(t.size()); ++k) {
        const float width = t[k + 1].first - t[k].first;
        if (width > 0 && calc::sgn(t[k].second) * calc::sgn(t[k + 1].second) < 0
            && (at < 0 || width < t[at + 1].first - t[at].first))
            at = k;
    }
    if (at < 0)
        return std::nullopt;
    return SignChange{t[at].first, t[at].second, t[at + 1].first, t[at + 1].second};
}

std::optional<std::pair<clsBERECHNEN::SignChange, double>> clsBERECHNEN::fixitySignChange(
    const FixityOutlook& outlook, float freeLength) const
{
    bool beyondSoil = false;
    const std::optional<FixityOutlook::Zero> zero = outlook.zeroFrom(freeLength, beyondSoil);
    if (!zero)
        return std::nullopt;
    // The measure of the search is the share still to lose.
    return std::pair{SignChange{zero->from, sng(zero->before), zero->to, sng(zero->now)}, zero->t0};
}

std::optional<clsBERECHNEN::FootJump> clsBERECHNEN::jumpWithin(const SignChange& change,
                                                              const std::function<bool(float&)>& measure)
{
    Method0Data& d = *m_method0;
    const std::optional<float> c = stripBeginningWithin(change.a, change.b);
    if (!c)
        return std::nullopt;
    // The foot at c closes the strip above it; a ten-thousandth of DEZMAX
    // below, a new strip has begun, too short to load the wall.
    const float below = sng(double(*c) + std::min(1e-4 * d.DEZMAX, (double(change.b) - *c) / 2));
    if (!(below > *c && below < change.b))
        return std::nullopt;
    float gc = 0, gbelow = 0;
    double span = 0;
    if (!measureAcross(*c, below, measure, gc, gbelow) || !jumpsAcross(change, *c, below, gc, gbelow, span))
        return std::nullopt;
    FootJump jump;
    jump.level = *c;
    jump.above = gc;
    jump.below = gbelow;
    jump.enteredDepth = d.enteredDepth(*c);
    sectioningAvoiding(jump, span);
    return jump;
}

std::optional<float> clsBERECHNEN::stripBeginningWithin(float a, float b) const
{
    const Method0Data& d = *m_method0;
    std::vector<float> bounds;
    if (!d.stripBounds(b, d.DEZMAX, bounds))
        return std::nullopt;
    float c = 0;
    int forming = 0;
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        if (bounds[k] >= a) {
            c = bounds[k];
            ++forming;
        }
    }
    if (forming != 1)
        return std::nullopt;
    return c;
}

bool clsBERECHNEN::measureAcross(float c, float below, const std::function<bool(float&)>& measure, float& gc,
                                 float& gbelow)
{
    Method0Data& d = *m_method0;
    float last = 0;
    const float kept = WL;
    WL = c;
    const bool atLevel = measure(gc);
    WL = below;
    const bool beyond = measure(gbelow);
    // The results stored are those of the last trial.
    WL = d.X2;
    measure(last);
    WL = kept;
    return atLevel && beyond;
}

bool clsBERECHNEN::jumpsAcross(const SignChange& change, float c, float below, float gc, float gbelow, double& span)
{
    // The sign changes across the strip's beginning ...
    if (calc::sgn(gc) != calc::sgn(change.ga) || calc::sgn(gbelow) != calc::sgn(change.gb))
        return false;
    // ... by far more than the measure changes over as short a way beside
    // it: a jump, not a steep zero.
    const double rise = std::fabs(double(gbelow) - gc);
    double steepest = std::fabs((double(change.gb) - gbelow) / (double(change.b) - below)), flattest = steepest;
    if (c > change.a) {
        const double slope = std::fabs((double(gc) - change.ga) / (double(c) - change.a));
        steepest = std::max(steepest, slope);
        flattest = std::min(flattest, slope);
    }
    if (!(rise > 10 * steepest * (double(below) - c)))
        return false;
    // The lengths over which the jump spans the measure's values: the zero
    // of a sectioning that begins no strip at c lies about as far from it.
    span = flattest > 0 ? rise / flattest : std::numeric_limits<double>::infinity();
    return true;
}

void clsBERECHNEN::sectioningAvoiding(FootJump& jump, double span)
{
    const Method0Data& d = *m_method0;
    const float c = jump.level;
    if (!jump.enteredDepth) {
        // A smaller strip height, in the steps in which it is typed, whose
        // strips begin well away from c: a third of a strip and three spans
        // of the jump, so that the zero lies inside a strip. Down to half the
        // height entered; a strip at an entered depth begins there whatever
        // the height.
        double top = 0, end = 0;
        soilRange(top, end);
        const double unit =
            d.DEZMAX >= 0.1f ? 0.01 : std::pow(10.0, std::floor(std::log10(double(d.DEZMAX))) - 1);
        std::vector<float> strips;
        for (int n = int(std::floor(double(d.DEZMAX) / unit + 1e-6)); n > 0 && n * unit >= d.DEZMAX / 2.0; --n) {
            const float h = sng(n * unit);
            if (!(h < d.DEZMAX))
                continue;
            const float foot = sng(std::min(double(c) + h, end));
            if (!(foot > c) || !d.stripBounds(foot, h, strips))
                break;
            double nearest = std::numeric_limits<double>::infinity();
            for (size_t k = 0; k + 1 < strips.size(); ++k)
                nearest = std::min(nearest, std::fabs(double(strips[k]) - c));
            if (nearest >= std::max(h / 3.0, 3 * span)) {
                jump.dezmax = h;
                jump.clearance = sng(nearest);
                break;
            }
        }
    }
    // Else equal sections no longer than the strips at c.
    if (!jump.dezmax)
        jump.sections = int(std::clamp(std::ceil((double(c) - Z) / d.DEZMAX), 3.0, 10000.0));
}

double clsBERECHNEN::estimatedFoot(float xn, const FootBracket* bracket)
{
    // Where the secant pointed; the zero that holds lies in the bracket, and
    // a wall within the entered soil.
    double estimate = xn;
    if (bracket && bracket->cutSteps) {
        estimate = std::clamp(estimate, double(bracket->shortLevel), double(bracket->longLevel));
    } else if (!bracket) {
        double top = 0, end = 0;
        soilRange(top, end);
        estimate = std::clamp(estimate, top, end);
    }
    return estimate;
}

clsBERECHNEN::LengthReach clsBERECHNEN::reachOf(int16_t count, double estimate, bool leap, bool cut,
                                                const LengthSearch& search)
{
    Method0Data& d = *m_method0;
    FootBracket* const bracket = search.bracket;
    LengthReach r;
    // The NMAX with which the same walk calculates the estimate (one step
    // more where the steps are not cut), and two more: the secant there
    // closes in on a zero near it, and the next one confirms it. A walk put
    // into the bracket next takes one step to its middle, the estimate, and
    // closes in from there in its steps on a zero up to half the bracket
    // away.
    r.distance = std::fabs(estimate - d.X2);
    double further = 1;
    if (leap)
        further += std::ceil((double(bracket->longLevel) - bracket->shortLevel) / 2 / d.DEZMAX);
    else if (cut)
        further = std::max(1.0, std::ceil(r.distance / d.DEZMAX));
    // Closing in takes more than the one step where EPS is small against
    // the way the secant may still be off: a walk in steps of DEZMAX lands
    // up to some centimetres off in steps of some decimetres, and the free
    // wall's secant, whose zero lies just beyond its bracket, is put into
    // the bracket's middle again and again. Their steps shrink at least as
    // fast as halvings of the first (near the zero the secant closes in
    // faster), which is at most DEZMAX, or the bracket: as many as lead from
    // there to EPS, and the count one more. (With one, steps of 0.25 m to an
    // EPS of 1 mm, or of 0.5 m to one of 0.1 mm, and a free wall's bracket
    // of 3.5 cm to an EPS of 1 mm ran out again.)
    const double off = cut ? double(d.DEZMAX) : bracket ? double(bracket->longLevel) - bracket->shortLevel : 0;
    const double halvings = EPS > 0 && off > 0 ? std::ceil(std::log2(off / EPS)) : 0;
    r.closeIn = std::max(2.0, halvings + 1);
    r.reach = count + further + r.closeIn;
    // The search of a degree of fixity between 0 and 1 follows from the
    // free-support length and counts to NMAX again: its count is 3 once it
    // has stepped DEZMAX beyond that length and back (its first secant only
    // returns there); then its walk in steps of DEZMAX to the length of the
    // fixity, which the look at the walls found to within the gap between
    // their levels; and its closing in, as above.
    if (search.fixity) {
        r.fixityLength = search.fixity->lengthFrom(sng(estimate), r.fixityBeyondSoil);
        if (r.fixityLength) {
            const double way = std::fabs(double(*r.fixityLength) - estimate) + search.fixity->spacing();
            r.reach = std::max(r.reach, 3 + std::max(1.0, std::ceil(way / d.DEZMAX)) + r.closeIn);
        }
    }
    return r;
}

void clsBERECHNEN::lengthNotFound(int16_t count, float xn, bool leap, const LengthSearch& search)
{
    // A rehearsal whose search counts to NMAX has not ended.
    if (m_rehearsal)
        stop();
    Method0Data& d = *m_method0;
    FootBracket* const bracket = search.bracket;
    // The free wall's steps were not cut to DEZMAX.
    const bool cut = !bracket || bracket->cutSteps;
    const double estimate = estimatedFoot(xn, bracket);
    // Where the measure jumps across zero, no number of steps helps; where
    // it will jump at the zero ahead, more steps only lead there.
    const std::optional<FootJump> jump = jumpAtTheZero(search, sng(estimate));
    const LengthReach r = reachOf(count, estimate, leap, cut, search);
    // The stored results belong to the last evaluated length; it does not
    // satisfy the foot's condition (its moments can lie several per cent on
    // the unsafe side), which the message says.
    WL = d.X2;
    LengthNotFoundFigures n;
    n.steps = count - 1;
    n.NMAX = NMAX;
    if (cut)
        n.stepLimit = d.DEZMAX;
    n.stepBoundsTheWay = cut && !leap && !(bracket && bracket->leapRan);
    n.lastEstimate = sng(estimate - Z);
    n.storedLength = sng(double(WL) - Z);
    n.reach = r.reach <= 32767 ? int(r.reach) : 0;
    n.closesIn = r.closeIn > 2;
    n.distance = sng(r.distance);
    n.fromEnteredLength = search.fromEnteredLength;
    n.fixityTicked = !d.KA.isEmpty();
    n.fixityFollows = search.fixity != nullptr;
    if (r.fixityLength)
        n.fixityLength = sng(double(*r.fixityLength) - Z);
    if (r.fixityBeyondSoil && bracket)
        n.soilEnd = bracket->deepest;
    if (jump) {
        LengthNotFoundFigures::Jump& j = n.jump.emplace();
        j.length = sng(double(jump->level) - Z);
        j.level = jump->level;
        j.dezmax = d.DEZMAX;
        j.enteredDepth = jump->enteredDepth;
        j.ahead = jump->ahead;
        // A jump ahead is one of the fixity's measure.
        if (search.fromFreeSupport || jump->ahead) {
            j.kappa = d.KA.toSingle();
            j.shares = std::pair{sng(double(j.kappa) - jump->above), sng(double(j.kappa) - jump->below)};
        }
        j.newDezmax = jump->dezmax;
        j.clearance = jump->clearance;
        j.sections = jump->sections;
        j.NMAXWithRemedy = stepsWithRemedy(*jump);
    }
    msgBox(lengthNotFoundText(n), vb::OKOnly, programTitle());
}

std::optional<int> clsBERECHNEN::stepsWithRemedy(const FootJump& jump)
{
    const std::shared_ptr<Method0Data> run = m_method0;
    const float runWL = WL;
    const int16_t runL = L, runNMAX = NMAX;
    const auto restore = qScopeGuard([&] {
        m_rehearsal.reset();
        m_method0 = run;
        WL = runWL;
        L = runL;
        NMAX = runNMAX;
    });
    m_method0 = std::make_shared<Method0Data>(*run);
    Method0Data& d = *m_method0;
    // As the next run reads the input: the entered length, and the
    // sections as the remedy names them (equal sections give the step of
    // the searches, as readGivenLoadsInput derives it).
    WL = sng(double(Z) + LW);
    if (jump.dezmax) {
        d.STPA = 0;
        d.DEZMAX = *jump.dezmax;
    } else {
        d.STPA = 1;
        d.IT = calc::i16(jump.sections);
        d.DEZMAX = sng(div(double(WL) - Z, double(d.IT)));
    }
    NMAX = calc::i16(std::max<int>(NMAX, kRehearsedSteps));
    m_rehearsal.emplace();
    try {
        if (d.NS == 0)
            FREIEWAND();
        else if (d.NS == 1)
            EINESTUETZE();
        else
            return std::nullopt;
    } catch (...) {
        // Refused, failed, or not ended within NMAX.
        return std::nullopt;
    }
    return m_rehearsal->needed;
}

std::optional<clsBERECHNEN::FixityOutlook::Zero> clsBERECHNEN::FixityOutlook::zeroFrom(float freeLength,
                                                                                       bool& beyondSoil) const
{
    beyondSoil = false;
    const size_t n = level.size();
    size_t k = 0;
    while (k < n && level[k] < freeLength)
        ++k;
    if (k == n)
        return std::nullopt;
    const double t0 = k == 0 || level[k] == freeLength
                          ? double(tangent[k])
                          : LININT(level[k - 1], level[k], freeLength, tangent[k - 1], tangent[k]);
    if (t0 == 0)
        return std::nullopt;
    // The share of the tangent at free support still to lose.
    auto still = [&](double t) { return kappa - (t0 - t) / t0; };
    double from = freeLength, before = kappa;
    for (; k < n; ++k) {
        if (level[k] <= freeLength)
            continue;
        const double now = still(tangent[k]);
        if (now <= 0)
            return Zero{sng(from), level[k], before, now, t0};
        from = level[k];
        before = now;
    }
    beyondSoil = true;
    return std::nullopt;
}

std::optional<float> clsBERECHNEN::FixityOutlook::lengthFrom(float freeLength, bool& beyondSoil) const
{
    const std::optional<Zero> z = zeroFrom(freeLength, beyondSoil);
    if (!z)
        return std::nullopt;
    return sng(z->from + (double(z->to) - z->from) * z->before / (z->before - z->now));
}

float clsBERECHNEN::FixityOutlook::spacing() const
{
    float widest = 0;
    for (size_t k = 1; k < level.size(); ++k)
        widest = std::max(widest, level[k] - level[k - 1]);
    return widest;
}

// Node lists of the beam of one pass, nodes 0 .. n: the head and one node
// per section mid-point carrying the section's resultant pressure; the
// caller sets the nodes below the last section. The bending-line lists get
// one point more.
//
// The head's load is -Q0: the shear below a node is the shear above it less
// the node's load, and the head shear Q0 has nothing above it. So the node
// loads of a wall in equilibrium sum to 0.
void clsBERECHNEN::NODELISTS(int16_t n)
{
    Method0Data& d = *m_method0;
    d.ZK.redim(0, n);
    d.FK.redim(0, n);
    d.FVK.redim(0, n);
    d.QL.redim(0, n);
    d.ML.redim(0, n);
    d.ZB.redim(0, n + 1);
    d.PB.redim(0, n + 1);
    d.PHIB.redim(0, n + 1);
    d.WB.redim(0, n + 1);
    headAndSectionNodes();
}

// Nodes 0 .. IT of the node lists: the head with -Q0, then each section's
// mid-point with its resultant pressure.
void clsBERECHNEN::headAndSectionNodes()
{
    Method0Data& d = *m_method0;
    d.ZK(0) = Z;
    d.FK(0) = -Q0;
    for (int i = 1; i <= d.IT; ++i) {
        d.ZK(i) = d.ZM(i - 1);
        d.FK(i) = d.PR(i - 1);
        d.FVK(i) = d.PRV(i - 1);
    }
}

float clsBERECHNEN::footMoment(float& footForce)
{
    Method0Data& d = *m_method0;
    // The head shear Q0 and head moment M0 start the lines, every section
    // load reduces the shear below its mid-point. At the converged length
    // nothing remains below the foot.
    double m = double(M0) + double(Q0) * (double(WL) - Z);
    double q = Q0;
    for (int i = 0; i <= d.IT - 1; ++i) {
        m -= double(d.PR(i)) * (double(WL) - d.ZM(i));
        q -= d.PR(i);
    }
    footForce = sng(q);
    return sng(m);
}

// The foot levels the sectioning can take: below the head, and with strips
// below the shallowest entered depth, where the strips begin; down to the end
// of the entered soil.
void clsBERECHNEN::soilRange(double& top, double& end)
{
    Method0Data& d = *m_method0;
    top = Z;
    if (d.STPA == 0) {
        top = std::max(double(Z), std::min({double(d.EARTH[1].z(0)), double(d.EARTH[2].z(0)), double(d.WATER[1].z(0)),
                                            double(d.WATER[2].z(0))}));
    }
    end = std::min(d.EARTH[1].z(d.EARTH[1].last), d.EARTH[2].z(d.EARTH[2].last));
}

void clsBERECHNEN::scanFootLevels(FootBracket& b, FootScan& scan, const std::function<bool(float&)>& at)
{
    const float entered = WL;
    double top = 0, deepest = 0;
    soilRange(top, deepest);
    b.shallowest = sng(top);
    b.deepest = sng(deepest);
    scan = {};
    if (!(deepest > top))
        return;

    const double h = (deepest - top) / kScanLevels;
    std::vector<float> level;
    for (int k = 1;; ++k) {
        const float z = sng(top + k * h);
        if (z >= deepest || !(z > top))
            break;
        level.push_back(z);
    }
    level.push_back(b.deepest);

    for (const float z : level) {
        WL = z;
        float value = 0;
        if (at(value)) {
            scan.level.push_back(z);
            scan.value.push_back(value);
        }
        // A wall of thousands of strips takes a tenth of a second here.
        events::yieldWhenDue();
    }
    WL = entered;
}

bool clsBERECHNEN::bracketRestraint(const FootScan& scan, int sense, FootBracket& b)
{
    // The first level in the sense of restraint after one in the other sense
    // (levels where the measure vanishes pass, such as a free wall's above
    // every load).
    if (sense == 0)
        return false;
    int above = -1, below = -1;
    for (int k = 0, last = -1; k < int(scan.level.size()); ++k) {
        const int s = calc::sgn(scan.value[k]);
        if (s == 0)
            continue;
        if (last >= 0 && calc::sgn(scan.value[last]) == -sense && s == sense) {
            above = last;
            below = k;
            break;
        }
        last = k;
    }
    if (above < 0)
        return false;
    b.sense = calc::i16(sense);
    b.shortLevel = scan.level[above];
    b.longLevel = scan.level[below];
    return true;
}

// The moment at the foot of the free wall, going down from the head, grows in
// the driving sense and passes into the sense of restraint where the soil
// below holds the wall: the sense that the longest wall the entered soil
// allows shows. False when it never does: the soil entered cannot hold the
// wall.
bool clsBERECHNEN::restrainingZero(FootBracket& b)
{
    FootScan scan;
    bool ok = true;
    scanFootLevels(b, scan, [&](float& moment) {
        LASTVERTEILUNG(1, ok);
        if (!ok)
            stop();
        float q = 0;
        moment = footMoment(q);
        return true;
    });
    if (scan.value.empty())
        return false;
    const int sense = calc::sgn(scan.value.back());
    b.sense = calc::i16(sense);
    if (sense == 0)
        return false;
    return bracketRestraint(scan, sense, b);
}

void clsBERECHNEN::FREIEWAND()
{
    Method0Data& d = *m_method0;
    bool ok = true;
    step([&] { LASTVERTEILUNG(0, ok); });
    if (!ok)
        stop();

    // The moment at the foot vanishes at the head as well (no wall, no load),
    // and may pass through zero in the driving sense: a secant started above
    // the largest moment runs there. So the zero that holds the wall is
    // bracketed first, and the iteration, started at the entered length,
    // keeps to the bracket.
    FootBracket bracket;
    bool found = false, searched = false;
    step([&] {
        found = restrainingZero(bracket);
        searched = true;
    });
    if (!searched)
        stop();
    if (!found) {
        refuse(inProgramLanguage(
            QStringLiteral("Die Länge der frei stehenden Wand kann nicht bestimmt werden: Bis zum Ende der vorgegebenen "
                           "Druckverteilungen (z = %1 m) gibt es keine Wandlänge, bei der das Moment am Wandfuß "
                           "verschwindet und der Wandfuß eine Gegenkraft aufnimmt. Es wird keine Wandlänge "
                           "gespeichert.")
                .arg(metres(bracket.deepest)),
            QStringLiteral("The length of the free-standing wall cannot be found: down to the end of the given "
                           "pressure distributions (z = %1 m) there is no wall length at which the moment at the "
                           "wall foot vanishes with a counter-force at the foot. No wall length is stored.")
                .arg(metres(bracket.deepest))));
    }

    // One pass: the wall ending at WL and the moment left at its foot.
    auto footMomentPass = [&](float& mf) {
        step([&] { LASTVERTEILUNG(1, ok); });
        if (!ok)
            stop();
        step([&] { NODELISTS(calc::i16(d.IT + 1)); });
        step([&] { d.ZK(d.IT + 1) = WL; });
        step([&] { mf = footMoment(d.FK(d.IT + 1)); });
        return true;
    };
    L = 0;
    Secant end = Secant::NextPass;
    for (;;) {
        float mf = 0;
        footMomentPass(mf);
        end = secantStep(L, mf, mf, {.bracket = &bracket, .measure = footMomentPass});
        if (end != Secant::NextPass)
            break;
    }
    // The foot of the wall that holds takes a counter-force in the sense of
    // restraint.
    if (end == Secant::Converged && calc::sgn(d.FK(d.IT + 1)) != bracket.sense) {
        refuse(inProgramLanguage(QStringLiteral("Die Iteration der Wandlänge endet bei z = %1 m, wo der Wandfuß keine "
                                         "Gegenkraft aufnimmt: Die Wand ist dort nicht eingespannt. Es wird keine "
                                         "Wandlänge gespeichert.")
                              .arg(metres(WL)),
                          QStringLiteral("The iteration of the wall length ends at z = %1 m, where the wall foot "
                                         "takes no counter-force: the wall is not restrained there. No wall length "
                                         "is stored.")
                              .arg(metres(WL))));
    }
    step([&] { QMVERLAUF(d.FK, d.ZK, d.QL, d.ML); });
    step([&] { BIEGELINIEFUSS(d.ZK, d.ML, d.ZB, d.PB, d.PHIB, d.WB); });
    // Slope of the bending line between the last two points above the foot.
    step([&] { d.TANPHI = sng(div(double(d.WB(d.IT)) - d.WB(d.IT + 1), double(d.ZB(d.IT + 1)) - d.ZB(d.IT))); });
    d.TANPHI0 = 0;
    if (!m_rehearsal)
        step([&] { ERGEBNISSESPEICHERN(1, 1, 2); });
    step([&] { PROGRESS(80); });
}

// The section before whose load the support at zs comes, -1 where it has
// no place in the wall of the current pass (refused unless `scanning`).
int clsBERECHNEN::supportSection(float zs, bool scanning)
{
    Method0Data& d = *m_method0;
    auto misfit = [&](const QString& why) {
        if (!scanning)
            refuse(why);
    };
    // The foot is that of the current pass: an iteration that moves it up
    // can leave the support too deep.
    auto tooDeep = [&](const QString& why) {
        return QStringLiteral("Stützentiefe > 90 % der Wandtiefe") + supportAt(0, zs) + why;
    };
    // The support may lie no deeper than 90 % of the wall, measured from its
    // head.
    if (sng(double(zs) - Z) > sng(0.9 * (double(WL) - Z))) {
        misfit(tooDeep(QStringLiteral(" liegt tiefer als 90 % der Wand vom Wandkopf (%1 m) bis zum Wandfuß (%2 m).")
                           .arg(vb::singleText(Z), vb::singleText(WL))));
        return -1;
    }
    if (zs < Z) {
        misfit(QStringLiteral("Stütze liegt oberhalb des Wandkopfes") + supportAt(0, zs)
               + QStringLiteral(" liegt über dem Wandkopf (%1 m).").arg(vb::singleText(Z)));
        return -1;
    }
    // The support's node comes before the first mid-point at or below it;
    // at a mid-point (also a hair below the single-precision one) before
    // the section's load there.
    int s = -1;
    for (int i = 0; i <= d.IT - 1; ++i) {
        if (zs <= d.ZM(i) || levels::sameLevel(zs, d.ZM(i))) {
            s = i;
            break;
        }
    }
    if (s < 0) {  // below the last section mid-point: no node for it
        misfit(tooDeep(QStringLiteral(" liegt unter der Mitte des untersten Wandabschnitts (%1 m).")
                           .arg(vb::singleText(d.ZM(d.IT - 1)))));
        return -1;
    }
    return s;
}

bool clsBERECHNEN::supportPass(int16_t& mode, bool scanning, float& R, float& sStar)
{
    Method0Data& d = *m_method0;
    const float zs = d.ZST(0);
    bool ok = true;
    step([&] { LASTVERTEILUNG(mode, ok); });
    if (!ok)
        stop();
    mode = 1;
    step([&] { NODELISTS(calc::i16(d.IT + 2)); });
    step([&] {
        d.ZK(d.IT + 2) = WL;
        d.FK(d.IT + 2) = QN;
    });
    const int s = supportSection(zs, scanning);
    if (s < 0)
        return false;
    d.KS = calc::i16(s + 1);
    step([&] {
        for (int i = d.IT; i >= d.KS; --i) {
            d.ZK(i + 1) = d.ZK(i);
            d.FK(i + 1) = d.FK(i);
            d.FVK(i + 1) = d.FVK(i);
        }
        d.ZK(d.KS) = zs;
        d.FK(d.KS) = 0;
        d.FVK(d.KS) = 0;
    });
    // The support force from moment equilibrium about the foot, in the
    // meaning of the shear and moment lines: the foot then takes no moment.
    step([&] {
        double m = double(M0) + double(Q0) * (double(WL) - Z);
        for (int i = 1; i <= d.IT + 1; ++i) {
            if (i != d.KS)
                m -= double(d.FK(i)) * (double(WL) - d.ZK(i));
        }
        R = sng(div(m, double(WL) - zs));
        d.FK(d.KS) = R;
    });
    if (d.KA.isEmpty() && R > 0) {
        if (m_rehearsal)
            stop();
        const int answer = msgBox(QStringLiteral("Ankerkraft > 0 infolge Überschreitung des Gültigkeitsbereiches "
                                                 "des Rechenmodells.Eingegebene Wandlänge verkleinern!"),
                                  vb::OKCancel, programTitle());
        if (answer != vb::OK)
            stop();
    }
    // What remains goes into the foot, so that no shear is left below it.
    step([&] {
        double q = Q0;
        for (int i = 1; i <= d.IT + 1; ++i)
            q -= d.FK(i);
        d.FK(d.IT + 2) = sng(q);
    });
    step([&] { QMVERLAUF(d.FK, d.ZK, d.QL, d.ML); });
    step([&] { BIEGELINIESTUETZE(d.ZK, d.ML, zs, d.ZB, d.PB, d.PHIB, d.WB, sStar); });
    step([&] {
        d.TANPHI = sng(div(double(d.WB(d.IT + 1)) - d.WB(d.IT + 2), double(d.ZB(d.IT + 2)) - d.ZB(d.IT + 1)));
    });
    return true;
}

void clsBERECHNEN::bracketHeldWall(FootBracket& bracket, bool fixed, int16_t& mode, float& R, float& sStar,
                                   FixityOutlook* outlook)
{
    Method0Data& d = *m_method0;
    // The length sought at full fixity, and at free support (also on the way
    // to a degree of fixity between), is that of the zero that holds the
    // wall: found among walls ending anywhere in the entered soil before the
    // iteration starts from the entered length, which keeps to it.
    // The soil holds the foot where its resistance outweighs the driving
    // pressure: the sense the net pressure takes deep in the soil, on the
    // lowest loaded section of the longest wall. Going down, the foot force
    // of a wall in soil that holds it passes from that resisting sense into
    // the driving one (f' = -p where it vanishes, and beyond it the soil
    // pushes the foot back towards the pit), and the fixity measure S*
    // vanishes where the foot takes its counter-force in the driving sense
    // (dS*/dL = -f (L - zs)^2 / 3, so S* passes from the driving sense into
    // the resisting one). The support force mostly pushes in the resisting
    // sense as well, but a load at the head can turn it: the soil, not the
    // support, tells which zero holds.
    supportPass(mode, false, R, sStar);  // the entered length: the pressures read, the support placed
    FootScan scan;
    bool scanned = false;
    int resisting = 0;
    step([&] {
        scanFootLevels(bracket, scan, [&](float& value) {
            if (!supportPass(mode, true, R, sStar))
                return false;
            value = fixed ? sStar : d.FK(d.IT + 2);
            if (outlook) {
                outlook->level.push_back(WL);
                outlook->tangent.push_back(d.TANPHI);
            }
            return true;
        });
        // The sectioning is that of the deepest level; its lowest section
        // with a load.
        for (int i = d.IT - 1; i >= 0 && resisting == 0; --i)
            resisting = calc::sgn(d.PR(i));
        scanned = true;
    });
    if (!scanned)
        stop();
    if (!bracketRestraint(scan, fixed ? resisting : -resisting, bracket))
        refuse(noHoldingLengthText(fixed, d.ZST(0), bracket.deepest));
    // The shortest wall in which the support has its place.
    bracket.shallowest = scan.level.front();
}

// The search of the wall on one support for its length: the state of its
// passes, and the measure of each stage of the wall ending at WL, as a pass
// of the stage calculates it.
struct clsBERECHNEN::OneSupportSearch {
    int16_t mode = 0;
    int16_t fixityCount = 0;
    bool phi0Set = false;
    float freeLength = 0;  // the foot level at free support [m]
    bool kappaEmpty = false;
    double kappa = 0;
    bool fixed = false;
    bool fixityFollows = false;
    float R = 0, sStar = 0;
    FootBracket bracket;
    // Where the search of a degree of fixity between 0 and 1 will end, for
    // the message of a free-support length not found.
    FixityOutlook outlook;
    std::function<bool(float&)> fixedMeasure, freeMeasure, fixityMeasure;
};

void clsBERECHNEN::EINESTUETZE()
{
    Method0Data& d = *m_method0;
    OneSupportSearch o;
    L = 0;
    d.TANPHI0 = 0;
    o.kappaEmpty = d.KA.isEmpty();
    if (!o.kappaEmpty)
        step([&] { o.kappa = d.KA.toSingle(); });

    o.fixed = o.kappa == 1;
    o.bracket.cutSteps = true;
    o.outlook.kappa = o.kappa;
    o.fixityFollows = o.kappa > 0 && o.kappa < 1;
    if (!o.kappaEmpty && o.kappa <= 1)
        bracketHeldWall(o.bracket, o.fixed, o.mode, o.R, o.sStar, o.fixityFollows ? &o.outlook : nullptr);
    o.fixedMeasure = [&](float& m) {
        if (!supportPass(o.mode, true, o.R, o.sStar))
            return false;
        m = o.sStar;
        return true;
    };
    o.freeMeasure = [&](float& m) {
        if (!supportPass(o.mode, true, o.R, o.sStar))
            return false;
        m = d.FK(d.IT + 2);
        return true;
    };
    o.fixityMeasure = [&](float& m) {
        if (!supportPass(o.mode, true, o.R, o.sStar))
            return false;
        step([&] { m = sng(o.kappa - div(double(d.TANPHI0) - d.TANPHI, d.TANPHI0)); });
        return true;
    };

    do
        supportPass(o.mode, false, o.R, o.sStar);
    while (nextSupportPass(o));
    if (!m_rehearsal)
        step([&] { ERGEBNISSESPEICHERN(2, 2, 3); });
    step([&] { PROGRESS(80); });
}

// The step of the search that follows a pass of the wall on one support:
// without a degree of fixity the pass stands; at full fixity the length
// whose fixity measure vanishes; else first the length at free support,
// then, for a degree between 0 and 1, the length of that degree. True when
// another pass follows.
bool clsBERECHNEN::nextSupportPass(OneSupportSearch& o)
{
    if (o.kappaEmpty) {
        storeSupportForce(o.R);
        return false;
    }
    if (o.fixed)
        return secantStep(L, o.sStar, o.sStar, {.bracket = &o.bracket, .measure = o.fixedMeasure})
               == Secant::NextPass;
    if (o.kappa == 0 || (o.kappa < 1 && !o.phi0Set)) {
        const Secant free = freeSupportStep(o);
        if (free == Secant::NextPass)
            return true;
        // A free-support length not found is no measure of the fixity (its
        // message says so): the results of the last length stand.
        if (o.kappa <= 0 || free == Secant::NotConverged)
            return false;
    }
    if (o.kappa > 0 && o.kappa < 1)
        return fixityStep(o);
    return false;  // kappa > 1: the entered length
}

// Free support at the foot: the length at which the foot needs no force.
// Once the search has ended, the support force is stored and the foot's
// tangent and level at free support are kept.
clsBERECHNEN::Secant clsBERECHNEN::freeSupportStep(OneSupportSearch& o)
{
    Method0Data& d = *m_method0;
    const float footForce = d.FK(d.IT + 2);
    const Secant free = secantStep(L, footForce, footForce,
                                   {.bracket = &o.bracket,
                                    .fixity = o.fixityFollows ? &o.outlook : nullptr,
                                    .fixityMeasure = o.fixityFollows ? o.fixityMeasure : nullptr,
                                    .measure = o.freeMeasure});
    if (free == Secant::NextPass)
        return free;
    storeSupportForce(o.R);
    d.TANPHI0 = d.TANPHI;
    o.freeLength = WL;
    o.phi0Set = true;
    step([&] { PROGRESS(65); });
    return free;
}

// Between free support and full fixity: the length at which the foot
// tangent has lost the share kappa of its free-support value. True when
// another pass follows.
bool clsBERECHNEN::fixityStep(OneSupportSearch& o)
{
    Method0Data& d = *m_method0;
    if (d.TANPHI0 == 0)
        refuse(QStringLiteral("Der Einspannungsgrad kann nicht bestimmt werden: Die Biegelinie hat bei "
                              "freier Auflagerung am Wandfuß keine Neigung."));
    float g = 0;
    step([&] { g = sng(o.kappa - div(double(d.TANPHI0) - d.TANPHI, d.TANPHI0)); });
    if (secantStep(o.fixityCount, g, 0,
                   {.fromEnteredLength = false,
                    .fromFreeSupport = true,
                    .outlook = &o.outlook,
                    .freeLength = o.freeLength,
                    .measure = o.fixityMeasure})
        == Secant::NextPass)
        return true;
    L = o.fixityCount;
    step([&] { PROGRESS(75); });
    return false;
}

// The support force R of the wall on one support, stored in A6 (not in a
// quiet run).
void clsBERECHNEN::storeSupportForce(float R)
{
    if (!m_rehearsal)
        step([&] { DATENA6->DVTS(QStringLiteral("P"), R, kI1, v16(0)); });
}

// The field of each support between two mid-points; a support outside
// the wall, in the first or last two fields, or in the field of another is
// refused.
calc::Array1<int16_t> clsBERECHNEN::supportFields()
{
    Method0Data& d = *m_method0;
    for (int j = 0; j < d.NS; ++j) {
        if (d.ZST(j) < Z || d.ZST(j) > WL)
            refuse(QStringLiteral("Stütze liegt außerhalb der Wandfläche") + supportAt(j, d.ZST(j))
                   + QStringLiteral(" liegt nicht zwischen dem Wandkopf (%1 m) und dem Wandfuß (%2 m).")
                         .arg(vb::singleText(Z), vb::singleText(WL)));
    }
    // The field of each support between two mid-points: a support at a
    // mid-point lies in the field above it, also where the single-precision
    // mid-point, summed from the borders, lies a hair above the support.
    const levels::Sections sections{double(Z), double(d.DZ), d.IT};
    std::vector<double> all;
    for (int j = 0; j < d.NS; ++j)
        all.push_back(d.ZST(j));
    Array1<int16_t> field(0, d.NS - 1);
    for (int j = 0; j < d.NS; ++j) {
        int a = sections.midPointAt(d.ZST(j));
        if (a < 1) {
            a = -1;
            for (int i = 1; i <= d.IT - 1; ++i) {
                if (d.ZST(j) <= d.ZM(i)) {
                    a = i;
                    break;
                }
            }
        }
        if (a < 0)  // below the last mid-point: in the last field
            refuse(QStringLiteral("Eine Stütze liegt in den ersten oder letzten beiden Wandabschnitten!")
                   + endFieldText(sections, all, j, d.ZST(j), d.IT));
        field(j) = calc::i16(a);
        for (int m = 0; m < j; ++m) {
            if (field(m) == field(j))
                refuse(twoInOneFieldText(sections, all, m, d.ZST(m), j, d.ZST(j), a));
        }
        if (a < 2 || a > d.IT - 3)
            refuse(QStringLiteral("Eine Stütze liegt in den ersten oder letzten beiden Wandabschnitten!")
                   + endFieldText(sections, all, j, d.ZST(j), a));
    }
    return field;
}

void clsBERECHNEN::MEHRERESTUETZEN()
{
    Method0Data& d = *m_method0;
    bool ok = true;
    step([&] { LASTVERTEILUNG(0, ok); });
    if (!ok)
        stop();
    const int n = calc::i16(d.IT + 1);
    step([&] {
        d.ZK.redim(0, n);
        d.FK.redim(0, n);
        d.FVK.redim(0, n);
        d.QL.redim(0, d.IT);
        d.ML.redim(0, d.IT);
        d.WB.redim(0, d.IT - 1);
    });
    step([&] {
        // Head and foot loads as the shear line has them (see NODELISTS).
        headAndSectionNodes();
        d.ZK(d.IT + 1) = WL;
        d.FK(d.IT + 1) = QN;
    });
    const Array1<int16_t> field = supportFields();

    BandMatrix A;
    Array1<double> b, x;
    SupportSystemLayout at;
    step([&] {
        SupportSystemInput in;
        in.IT = d.IT;
        in.Z = Z;
        in.dz = d.DZ;
        in.EI = EI;
        in.Q0 = Q0;
        in.M0 = M0;
        in.QN = QN;
        in.MN = MN;
        in.F = &d.FK;
        in.NS = d.NS;
        in.zS = &d.ZST;
        in.field = &field;
        in.u = &d.UST;
        at = assembleSupportSystem(in, A, b);
        x.redim(0, A.size() - 1);
    });
    bool solved = false;
    step([&] { solved = GAUSS(A, b, x); });
    if (!solved)
        refuse(QStringLiteral("Fehler in der Prozedur GAUSS"));
    step([&] { PROGRESS(50); });

    step([&] {
        d.QL(0) = Q0;
        d.ML(0) = M0;
        for (int k = 1; k <= d.IT - 1; ++k) {
            d.QL(k) = sng(x(at.Q(k)));
            d.ML(k) = sng(x(at.M(k)));
        }
        d.QL(d.IT) = QN;
        d.ML(d.IT) = MN;
        for (int k = 0; k <= d.IT - 1; ++k)
            d.WB(k) = sng(div(x(at.W(k)), EI));
    });
    for (int j = 0; j < d.NS; ++j)
        step([&] { DATENA6->DVTD(QStringLiteral("P"), x(at.R(j)), kI1, v16(j)); });
    step([&] { d.TANPHI = sng(div(double(d.WB(d.IT - 2)) - d.WB(d.IT - 1), d.DZ)); });
    d.TANPHI0 = 0;
    L = 0;
    step([&] { ERGEBNISSESPEICHERN(1, 0, -1); });
    step([&] { PROGRESS(80); });
}

// ---------------------------------------------------------------- results

void clsBERECHNEN::ERGEBNISSESPEICHERN(int16_t a5, int16_t a7, int16_t a8)
{
    Method0Data& d = *m_method0;
    // The rows carry time step 0, the value the column takes when a row is
    // written without one (and the earlier rows of the data set are gone):
    // naming it lets every single-value write find its row through the
    // table's index instead of scanning all rows of the data set.
    const Variant t0 = v16(0);
    if (d.NS == 1)
        DATENA6->DVTS(QStringLiteral("P"), d.FK(d.KS), kI1, v16(0));
    for (int side = 1; side <= 2; ++side) {
        for (int i = 0; i <= d.IT; ++i) {
            for (int o = 0; o <= 1; ++o)
                newRow(*DATENA2, kA2, kI0, t0, kK, v16(side), kI1, v16(i), kOUEG, v16(o)).write([&](auto& v) {
                    v << d.EHR(o, i, side) << d.EVR(o, i, side) << d.WR(i, side) << d.ZR(i);
                });
        }
    }
    PROGRESS(75);
    for (int side = 1; side <= 2; ++side) {
        for (int i = 0; i <= d.IT - 1; ++i)
            newRow(*DATENA3, kA3, kI0, t0, kK, v16(side), kI1, v16(i)).write([&](auto& v) {
                v << d.PEH(i, side) << d.PEV(i, side) << d.PWS(i, side) << d.ZM(i);
            });
    }
    for (int i = 0; i <= d.IT - 1; ++i)
        newRow(*DATENA4, kA4, kI0, t0, kI1, v16(i)).write([&](auto& v) { v << d.PR(i) << d.PRV(i) << d.ZM(i); });
    for (int i = 0; i <= d.IT + a5; ++i)
        newRow(*DATENA5, kA5, kI1, v16(i)).write([&](auto& v) { v << d.FK(i) << d.FVK(i) << d.ZK(i); });
    for (int i = 0; i <= d.IT + a7; ++i)
        newRow(*DATENA7, kA7, kI0, t0, kI1, v16(i)).write([&](auto& v) {
            v << d.QL(i) << d.ML(i) << (d.NS < 2 ? d.ZK(i) : sng(double(d.ZK(0)) + i * double(d.DZ)));
        });
    for (int i = 0; i <= d.IT + a8; ++i) {
        if (d.NS < 2)
            newRow(*DATENA8, kA8Fictitious, kI0, t0, kI1, v16(i)).write([&](auto& v) {
                v << d.PB(i) << d.PHIB(i) << d.ZB(i) << sng(1000.0 * d.WB(i));
            });
        else
            newRow(*DATENA8, kA8, kI0, t0, kI1, v16(i)).write([&](auto& v) {
                v << sng(double(d.ZK(0)) + (i + 0.5) * double(d.DZ)) << sng(1000.0 * d.WB(i));
            });
    }
    PROGRESS(95);
    DATENA11->DVTI(QStringLiteral("ANIT"), L);
    // The row the shell made before the calculation.
    shellRow(*DATENA1, kA1).write([&](auto& v) {
        v << sng(std::atan(double(d.TANPHI)) / double(kDegree)) << sng(std::atan(double(d.TANPHI0)) / double(kDegree))
          << WL;
    });
}
