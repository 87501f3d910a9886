// The input of one time step of the displacement-dependent method and the
// earth-pressure state of every section in it (ZEITSCHRITTDATEN). Each input
// table is read through the time-step rule: a table without rows for step J
// stands for the rows of its latest earlier step.
#include "Method2Data.h"

#include "InputCheck.h"
#include "Mobilisation.h"
#include "SectionLevels.h"
#include "SupportPlaces.h"
#include "ProgramSettings.h"
#include "TimeStep.h"
#include "clsDATEN.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

const QString kI0 = QStringLiteral("I0");
const QString kI1 = QStringLiteral("I1");
const QString kK = QStringLiteral("K");

Variant side(int k) { return Variant(static_cast<int16_t>(k)); }
Variant index(int i) { return Variant(calc::i16(i)); }

const float kAngleFactor = 0.017453292f;

// How close to a section's mid-point, relative to the wall's levels, a
// support counts as standing on it: a few units of the last digit of a
// single-precision level (5e-6 m on a 10 m wall).
const double kAtMidPoint = 4 * double(FLT_EPSILON);

// The columns of the step's state rows, in the order of their values.
const QStringList kA9_2State = {"UE1", "UE2", "Z"};
const QStringList kA9_1State = {"BNR", "EAF", "UAF", "EPF", "UPF", "E0", "PER", "UM", "EM"};

// The row of support K that is in force in step J, as the tab of the
// supports lists it: the first row of the support in the latest step up to
// J that has one.
QString supportRow(clsDATEN& E3, int16_t J, int16_t K)
{
    const int16_t w = LETZTERZEITSCHRITT(J, E3, Variant(K));
    int16_t first = 0, last = 0, count = 0;
    E3.Index(first, last, count, kI0, Variant(w), kK, Variant(K), kI1);
    return QStringLiteral("Reiter „Stützelemente“, Zeitschritt %1, Lfd. Nr. %2, Stütze %3").arg(w).arg(first).arg(K);
}

// A kind of support as the list of its column names it (German in both
// languages, as the list's items).
QString kindName(int16_t UPK)
{
    static const char* const names[] = {"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"};
    return InputCheck::quoted(QString::fromUtf8(names[UPK >= 1 && UPK <= 5 ? UPK : 0]));
}

// The first row of support K in step `step` as the tab of the supports lists
// it, in the program's language.
QString supportRowOfStep(clsDATEN& E3, int16_t step, int16_t K)
{
    int16_t first = 0, last = 0, count = 0;
    E3.Index(first, last, count, kI0, Variant(step), kK, Variant(K), kI1);
    return inProgramLanguage(QStringLiteral("Reiter %1, Zeitschritt %2, Lfd. Nr. %3"),
                             QStringLiteral("tab %1, time step %2, Lfd. Nr. %3"))
        .arg(InputCheck::quoted(InputCheck::tabCaption(4)))
        .arg(step)
        .arg(first);
}

// The refusal of what the row of step 0 gives support K, a displacement or a
// load, when its row of step 1, where it would act, takes no such value.
QString notTakenInStepOneText(clsDATEN& E3, int16_t K, int16_t kind0, int16_t kind1, bool displacement, float value)
{
    const QString given =
        displacement ? inProgramLanguage(QStringLiteral("Die Verschiebung u = %1 m"),
                                         QStringLiteral("The displacement u = %1 m"))
                           .arg(vb::fixedText(value, 4))
                     : inProgramLanguage(QStringLiteral("Die Last P = %1 kN/m"), QStringLiteral("The load P = %1 kN/m"))
                           .arg(vb::fixedText(value, 2));
    QString why;
    if (kind1 == 0) {
        why = inProgramLanguage(QStringLiteral("Dort wird die Stütze ausgebaut."),
                                QStringLiteral("There the support is removed."));
    } else if (displacement && kind1 == 5) {
        why = inProgramLanguage(QStringLiteral("Dort nimmt die Stütze nur eine Last, keine Verschiebung."),
                                QStringLiteral("There the support takes a load only, no displacement."));
    } else if (displacement) {
        why = inProgramLanguage(QStringLiteral("Dort ist die Stütze eine Feder, deren Verschiebung sich aus dem "
                                               "Gleichgewicht ergibt: eine vorgegebene Verschiebung und eine Feder "
                                               "wirken nicht in einem Zeitschritt zusammen."),
                                QStringLiteral("There the support is a spring, whose displacement follows from the "
                                               "equilibrium: a given displacement and a spring do not act together "
                                               "in one time step."));
    } else {
        why = inProgramLanguage(QStringLiteral("Dort ist die Verschiebung der Stütze vorgegeben: eine Last an ihr "
                                               "ginge ganz in die Stütze und nicht in die Wand."),
                                QStringLiteral("There the displacement of the support is given: a load on it would go "
                                               "into the support alone, not into the wall."));
    }
    const QString remedy =
        displacement
            ? inProgramLanguage(QStringLiteral("Geben Sie die Verschiebung im Zeitschritt 1 mit %1 oder %2 an (und die "
                                               "Art, die die Stütze danach hat, ab dem Zeitschritt 2), oder lassen Sie "
                                               "sie im Zeitschritt 0 weg."),
                                QStringLiteral("Enter the displacement in time step 1 with %1 or %2 (and the kind the "
                                               "support has after it from time step 2 on), or leave it out of time "
                                               "step 0."))
                  .arg(kindName(1), kindName(4))
            : inProgramLanguage(QStringLiteral("Geben Sie die Last in einem Zeitschritt mit %1 oder %2 an, oder lassen "
                                               "Sie sie im Zeitschritt 0 weg."),
                                QStringLiteral("Enter the load in a time step with %1 or %2, or leave it out of time "
                                               "step 0."))
                  .arg(kindName(2), kindName(5));
    return inProgramLanguage(QStringLiteral("Stütze %1: %2 aus dem Zeitschritt 0 wirkt nirgends."),
                             QStringLiteral("Support %1: %2 of time step 0 acts nowhere."))
               .arg(K)
               .arg(given)
           + QStringLiteral("\n\n") + supportRowOfStep(E3, 0, K) + QStringLiteral(" (") + kindName(kind0)
           + QStringLiteral("): ")
           + inProgramLanguage(QStringLiteral("Der Zeitschritt 0, der Ruhezustand, bewegt nichts; was die Zeile der "
                                              "Stütze gibt, wirkt im Zeitschritt 1."),
                               QStringLiteral("Time step 0, the ground at rest, moves nothing; what the row of the "
                                              "support gives acts in time step 1."))
           + QLatin1Char('\n') + supportRowOfStep(E3, 1, K) + QStringLiteral(" (") + kindName(kind1)
           + QStringLiteral("): ") + why + QStringLiteral("\n\n")
           + inProgramLanguage(QStringLiteral("Die Berechnung wird abgebrochen. "),
                               QStringLiteral("The calculation stops. "))
           + remedy;
}

// A support of the step as a refusal names it (number K, level z): its row
// in force and its level as entered.
struct StepSupport {
    int16_t K = 0;
    float z = 0;
};
QString supportLevel(clsDATEN& E3, int16_t J, const StepSupport& s)
{
    const int16_t w = LETZTERZEITSCHRITT(J, E3, Variant(s.K));
    return supportRowOfStep(E3, w, s.K)
           + inProgramLanguage(QStringLiteral(", Stütze %1: z = %2 m"), QStringLiteral(", support %1: z = %2 m"))
                 .arg(s.K)
                 .arg(vb::singleText(s.z));
}

// Section sec's borders, from and to, as a refusal prints them.
std::pair<QString, QString> bordersOf(const levels::Sections& sections, int sec)
{
    return {supportplaces::levelText(sections.border(sec), sections.dz),
            supportplaces::levelText(sections.border(sec + 1), sections.dz)};
}

// The refusal of two supports in one section `sec`: both, the section, and
// the number of sections that puts every support of the step (at `all`)
// in a section of its own.
QString twoInOneSectionText(clsDATEN& E3, int16_t J, const levels::Sections& sections, double WL,
                            const std::vector<double>& all, const StepSupport& a, const StepSupport& b, int sec)
{
    const int n = supportplaces::sectionsApart(all, sections, WL, false);
    const auto [from, to] = bordersOf(sections, sec);
    return QStringLiteral("Zwei Stützen in einem Feld angegeben!\n\n") + supportLevel(E3, J, a) + QLatin1Char('\n')
           + supportLevel(E3, J, b) + QStringLiteral("\n\n")
           + inProgramLanguage(QStringLiteral("Beide liegen im Abschnitt %1 von z = %2 bis %3 m; in einem Abschnitt "
                                              "wirkt nur eine Stütze (eine Stütze auf einer Abschnittsgrenze gehört "
                                              "zum Abschnitt darunter)."),
                               QStringLiteral("Both lie in section %1 from z = %2 to %3 m; only one support acts in "
                                              "a section (a support on a border between sections belongs to the "
                                              "section below it)."))
                 .arg(sec)
                 .arg(from, to)
           + QStringLiteral("\n\n") + supportplaces::remedy(sections.IT, n, true);
}

// What follows the refusal of a support in one of the two sections at
// either end of the wall (sec), or at its foot (sec -1): where it lies, and
// what moves it out of them.
QString endSectionText(clsDATEN& E3, int16_t J, const levels::Sections& sections, double WL,
                       const std::vector<double>& all, const StepSupport& e, int sec)
{
    const int IT = sections.IT;
    QString text = QStringLiteral("\n\n") + supportLevel(E3, J, e) + QStringLiteral("\n\n");
    if (sec < 0) {
        text += inProgramLanguage(QStringLiteral("Sie liegt am Wandfuß (z = %1 m), unter dem untersten Abschnitt."),
                                  QStringLiteral("It lies at the wall foot (z = %1 m), below the last section."))
                    .arg(supportplaces::levelText(sections.border(IT), sections.dz));
        return text + QStringLiteral("\n\n") + supportplaces::remedy(IT, 0, false);
    }
    const auto [from, to] = bordersOf(sections, sec);
    text += inProgramLanguage(QStringLiteral("Sie liegt im Abschnitt %1 von z = %2 bis %3 m (eine Stütze auf einer "
                                             "Abschnittsgrenze gehört zum Abschnitt darunter); %4."),
                              QStringLiteral("It lies in section %1 from z = %2 to %3 m (a support on a border between "
                                             "sections belongs to the section below it); %4."))
                .arg(sec)
                .arg(from, to, supportplaces::placesTakingNoneText(IT, false));
    return text + QStringLiteral("\n\n") + supportplaces::remedy(IT, supportplaces::sectionsApart(all, sections, WL, false), false);
}

}  // namespace

void clsBERECHNEN::ZEITSCHRITTDATEN()
{
    readStepInput();
    earthPressureState();
}

void clsBERECHNEN::readStepInput()
{
    Method2Data& d = *m_method2;
    const int IT = d.IT;
    for (calc::Array2<float>* a : {&d.PW, &d.PER, &d.UE, &d.EAF, &d.EPF, &d.UAF, &d.UPF, &d.E0, &d.EM, &d.UM})
        a->redim(0, IT - 1, 1, 2);
    d.BNR.redim(0, IT - 1, 1, 2);

    for (int k = 1; k <= 2; ++k) {
        readStepLayers(k);
        readStepWater(k);
        readStepSurcharge(k);
    }
    readStepEndLoads();
    readStepSupports();
}

// Layers of side k: tops in downward order, the first top is the side's
// ground surface. A side without any layer row up to this step has no soil.
void clsBERECHNEN::readStepLayers(int k)
{
    Method2Data& d = *m_method2;
    const int IT = d.IT;
    const int16_t w = LETZTERZEITSCHRITT(J, *DATENE4, side(k));
    d.hasLayers[k] = w >= 0;
    d.TOP[k] = 0;
    if (!d.hasLayers[k])
        return;
    int16_t mini = 0, last = 0, count = 0;
    DATENE4->Index(mini, last, count, kI0, Variant(w), kK, side(k), kI1);
    calc::Array1<float> top(0, last);
    calc::Array1<int16_t> soil(0, last);
    for (int16_t l = 0; l <= last; ++l) {
        DATENE4->DTVI(QStringLiteral("BNR"), soil(l), kI0, Variant(w), kK, side(k), kI1, Variant(l));
        DATENE4->DTVS(QStringLiteral("Z"), top(l), kI0, Variant(w), kK, side(k), kI1, Variant(l));
    }
    d.TOP[k] = top(0);
    // Soil of each section: the last layer whose top is at or above the
    // mid-point.
    for (int i = 0; i <= IT - 1; ++i)
        for (int16_t l = 0; l <= last; ++l)
            if (d.ZM(i) >= top(l))
                d.BNR(i, k) = soil(l);
}

// Water of side k: its pressure ordinates, the first at the water level,
// and the water force of each section.
void clsBERECHNEN::readStepWater(int k)
{
    Method2Data& d = *m_method2;
    const int IT = d.IT;
    calc::Array1<float> level(0, 0), pressure(0, 0);
    const int16_t ww = LETZTERZEITSCHRITT(J, *DATENE7, side(k));
    int16_t mini = 0, last = 0, count = 0;
    DATENE7->Index(mini, last, count, kI0, Variant(ww), kK, side(k), kI1);
    if (count > 0) {
        level.redim(0, last);
        pressure.redim(0, last);
        for (int16_t l = 0; l <= last; ++l) {
            DATENE7->DTVS(QStringLiteral("Z"), level(l), kI0, Variant(ww), kK, side(k), kI1, Variant(l));
            DATENE7->DTVS(QStringLiteral("W"), pressure(l), kI0, Variant(ww), kK, side(k), kI1, Variant(l));
        }
    }
    // Water force per section: the pressure at the mid-point times the
    // section height, between the two ordinates around it.
    const int lastRow = level.ubound();
    for (int i = 0; i <= IT - 1; ++i) {
        const float z = d.ZM(i);
        if (lastRow < 1 || z < level(0))
            continue;
        for (int l = 1; l <= lastRow; ++l) {
            if (level(l - 1) <= z && z <= level(l)) {
                d.PW(i, k) = calc::sng(double(LININT(level(l - 1), level(l), z, pressure(l - 1), pressure(l)))
                                       * d.DZ);
                break;
            }
        }
    }
}

// Surcharge of side k: the total in force (the running sum the input keeps)
// for the soil stresses and limits; the amount added in this very step for
// the change of the at-rest force.
void clsBERECHNEN::readStepSurcharge(int k)
{
    Method2Data& d = *m_method2;
    const int16_t ws = LETZTERZEITSCHRITT(J, *DATENE9, side(k));
    d.P[k] = 0;
    d.PADD[k] = 0;
    d.PADDED[k] = ws == J;
    if (ws >= 0) {
        Variant sum;
        DATENE9->DTVV(QStringLiteral("SP"), sum, kI0, Variant(ws), kK, side(k));
        if (sum.isEmpty() || sum.isNull()) {
            // The input form writes the running sum on saving; a row
            // written by another tool may lack it. It is the sum of the
            // side's surcharges up to that step, as the form forms it.
            for (int16_t t = 0; t <= ws; ++t) {
                float p = 0;
                DATENE9->DTVS(QStringLiteral("P"), p, kI0, Variant(t), kK, side(k));
                d.P[k] = calc::sng(double(d.P[k]) + p);
            }
        } else {
            d.P[k] = sum.toSingle();
        }
    }
    if (d.PADDED[k])
        DATENE9->DTVS(QStringLiteral("P"), d.PADD[k], kI0, Variant(J), kK, side(k));
}

// End loads in force; a step applies what changed since the loads that are
// already on the wall (step 0 solves nothing, so step 1 applies the loads
// of step 0 too).
void clsBERECHNEN::readStepEndLoads()
{
    Method2Data& d = *m_method2;
    const int16_t w = LETZTERZEITSCHRITT(J, *DATENE11);
    d.Q0now = d.M0now = d.QNnow = d.MNnow = 0;
    if (w >= 0) {
        DATENE11->DTVS(QStringLiteral("Q0"), d.Q0now, kI0, Variant(w));
        DATENE11->DTVS(QStringLiteral("M0"), d.M0now, kI0, Variant(w));
        DATENE11->DTVS(QStringLiteral("QN"), d.QNnow, kI0, Variant(w));
        DATENE11->DTVS(QStringLiteral("MN"), d.MNnow, kI0, Variant(w));
    }
    d.Q0 = calc::sng(double(d.Q0now) - d.Q0done);
    d.M0 = calc::sng(double(d.M0now) - d.M0done);
    d.QN = calc::sng(double(d.QNnow) - d.QNdone);
    d.MN = calc::sng(double(d.MNnow) - d.MNdone);
}

// The supports active in step J, in the order of their numbers, with their
// checks.
void clsBERECHNEN::readStepSupports()
{
    Method2Data& d = *m_method2;
    d.supports.clear();
    if (d.NSK <= 0)
        return;
    for (int16_t s = 0; s <= d.NSK - 1; ++s) {
        const int16_t w = LETZTERZEITSCHRITT(J, *DATENE3, Variant(s));
        if (w == -1)
            continue;  // no row up to this step
        // Of several rows of one support in one step the first counts.
        auto read = [&](const char* column, float& value) {
            DATENE3->DTVS(QString::fromLatin1(column), value, kI0, Variant(w), kK, Variant(s), kI1);
        };
        Method2Data::Support e;
        DATENE3->DTVI(QStringLiteral("UPK"), e.UPK, kI0, Variant(w), kK, Variant(s), kI1);
        const int16_t kind = e.UPK;
        bool removedNow = false;
        if (e.UPK == 0) {
            if (w < J) {
                d.SPSUM(s) = 0;  // removed in an earlier step
                d.SPU(s) = 0;    // set again, it starts from where the wall is then
                d.SPP(s) = 0;
                continue;
            }
            // Removed in this step: the wall takes back the force the support
            // carried, as a load equal and opposite to its running total.
            e.UPK = 5;
            removedNow = true;
        }
        e.K = s;
        e.D = d.SPU(s);
        e.PG = d.SPP(s);
        e.removed = removedNow;
        read("Z", e.Z);
        if (e.stiff()) {
            read("KK", e.KK);
            read("KKZ", e.KKZ);
        }
        if (w == J) {
            if (e.held())
                read("U", e.U);
            if (e.UPK == 2 || (e.UPK == 5 && !removedNow))
                read("P", e.P);
            if (removedNow)
                e.P = calc::sng(-double(d.SPSUM(s)));
        }
        // Step 0 moves nothing: the load and the displacement its row gives
        // a support act in step 1, on top of what step 1 gives, as the loads
        // at the wall ends of step 0 do. The support's kind in step 1 must
        // take them: a displacement one held at its level, a load one that
        // is not held (at a held level a load goes into the support alone).
        // A support removed in step 1 takes neither. What step 1 cannot take
        // would act nowhere: it is refused, naming both rows.
        if (J == 1 && LETZTERZEITSCHRITT(0, *DATENE3, Variant(s)) == 0) {
            bool displacement = false;
            const float given = givenInStepZero(s, kind, e.held(), removedNow, displacement);
            if (displacement)
                e.U = calc::sng(double(e.U) + given);
            else
                e.P = calc::sng(double(e.P) + given);
        }
        d.supports.push_back(e);
    }
    supportsWithinWall();
    supportSections();
}

// The displacement (displacement true) or the load that the row of step 0
// gives support s, which step 1 of kind `kind` (held or not, removed or
// not) must take; refused where it cannot.
float clsBERECHNEN::givenInStepZero(int16_t s, int16_t kind, bool held, bool removedNow, bool& displacement)
{
    auto atRest = [&](const char* column, float& value) {
        DATENE3->DTVS(QString::fromLatin1(column), value, kI0, index(0), kK, Variant(s), kI1);
    };
    int16_t kindAtRest = 0;
    DATENE3->DTVI(QStringLiteral("UPK"), kindAtRest, kI0, index(0), kK, Variant(s), kI1);
    displacement = kindAtRest == 1 || kindAtRest == 4;
    float given = 0;
    if (displacement)
        atRest("U", given);
    else if (kindAtRest == 2 || kindAtRest == 5)
        atRest("P", given);
    const bool taken = !removedNow && (displacement ? held : !held);
    if (given != 0 && !taken)
        refuseStep(notTakenInStepOneText(*DATENE3, s, kindAtRest, kind, displacement, given));
    return given;
}

// Every support of step J stands between the wall's head and foot.
void clsBERECHNEN::supportsWithinWall()
{
    Method2Data& d = *m_method2;
    for (const Method2Data::Support& e : d.supports)
        if (!(e.Z >= d.ZK(0) && e.Z <= d.ZK(d.IT + 1)))
            refuseStep(QStringLiteral("Stütze außerhalb der Wandfläche angegeben!\n\n") + supportRow(*DATENE3, J, e.K)
                       + QStringLiteral(": z = ") + vb::singleText(e.Z)
                       + QStringLiteral(" m liegt nicht zwischen dem Wandkopf (") + vb::singleText(d.ZK(0))
                       + QStringLiteral(" m) und dem Wandfuß (") + vb::singleText(d.ZK(d.IT + 1))
                       + QStringLiteral(" m)."));
}

// The section of each support of step J and its distance from the section's
// middle; two supports in one section, or one in the first or last two
// sections, are refused.
void clsBERECHNEN::supportSections()
{
    Method2Data& d = *m_method2;
    const levels::Sections sections{double(Z), double(d.DZ), d.IT};
    std::vector<double> all;
    for (const Method2Data::Support& e : d.supports)
        all.push_back(e.Z);
    for (size_t r = 0; r < d.supports.size(); ++r) {
        Method2Data::Support& e = d.supports[r];
        // The section whose lower edge lies below the support. A support on
        // a border belongs to the section below it, also where the
        // single-precision edge, summed from the mid-points, lies a hair
        // below the support.
        int sec = sections.borderAt(e.Z);
        for (int i = 0; sec < 0 && i <= d.IT - 1; ++i) {
            if (calc::sng(double(d.ZM(i)) + double(d.DZ) / 2) > e.Z)
                sec = i;
        }
        if (sec >= 0) {
            e.SEC = calc::i16(sec);
            e.E = calc::sng(double(e.Z) - d.ZM(sec));
            // A support entered at the mid-point of its section acts there:
            // the single-precision mid-points, summed section by section,
            // lie a few units of their last digit off, and a held section
            // would move by that much, into the steep ramp of a reversing
            // soil, whose force would change by round-off.
            const double exact = double(Z) + (sec + 0.5) * d.DZ;
            if (std::fabs(double(e.Z) - exact) <= kAtMidPoint * std::max(std::fabs(double(Z)), std::fabs(double(WL))))
                e.E = 0;
            for (size_t q = 0; q < r; ++q)
                if (d.supports[q].SEC == e.SEC)
                    refuseStep(twoInOneSectionText(*DATENE3, J, sections, double(WL), all, {d.supports[q].K, d.supports[q].Z},
                                                   {e.K, e.Z}, sec));
        }
        if (!(sec > 1 && sec < d.IT - 2))
            refuseStep(QStringLiteral("Eine Stütze liegt in den ersten oder letzten beiden Wandabschnitten!!")
                       + endSectionText(*DATENE3, J, sections, double(WL), all, {e.K, e.Z}, sec));
    }
}

// Vertical stress, limit and at-rest forces of every section and side, the
// change of the earth force that the change of the construction state
// causes, and each section's starting point on its mobilisation law.
void clsBERECHNEN::earthPressureState()
{
    Method2Data& d = *m_method2;
    const int IT = d.IT;

    limitAndAtRestForces();
    if (J == 0) {
        for (int i = 0; i <= IT - 1; ++i)
            for (int k = 1; k <= 2; ++k) {
                d.EAKT(i, k) = d.E0(i, k);
                d.E00(i, k) = d.E0(i, k);
            }
    } else {
        // A step that changes nothing on a side keeps its reference.
        for (int i = 0; i <= IT - 1; ++i)
            for (int k = 1; k <= 2; ++k)
                d.E0REFNEU(i, k) = d.E0REF(i, k);

        // Sections whose change a new layer list of their side has set: the
        // new at-rest force already holds the step's water and surcharge, so
        // these count only once.
        calc::Array2<char> settled(0, IT - 1, 1, 2);
        changeByNewLayers(settled);
        changeByNewWater(settled);
        changeByAddedSurcharge(settled);
    }
    startingPoints();
    // The at-rest forces of this step are the previous ones of the next.
    for (int i = 0; i <= IT - 1; ++i)
        for (int k = 1; k <= 2; ++k)
            d.E0VOR(i, k) = d.E0(i, k);
}

// Vertical stress, limit forces and their displacements, and at-rest force
// of every section and side.
void clsBERECHNEN::limitAndAtRestForces()
{
    Method2Data& d = *m_method2;
    const SoilTable& b = d.soil;
    const int IT = d.IT;

    for (int i = 0; i <= IT - 1; ++i) {
        const float zm = d.ZM(i);
        for (int k = 1; k <= 2; ++k) {
            const float top = d.TOP[k];
            if (!d.hasLayers[k] || zm < top)
                continue;  // above the ground surface, or no soil at all
            // From the surcharge at the ground surface, or from the section
            // above; the section's own unit weight for the whole stretch,
            // buoyant where it stands in water.
            float start = d.P[k], zStart = top;
            if (i > 0 && d.UE(i - 1, k) != 0) {
                start = d.UE(i - 1, k);
                zStart = d.ZM(i - 1);
            }
            const int16_t s = d.BNR(i, k);
            const double gamma = d.PW(i, k) == 0 ? b.GAO(s) : b.GAU(s);
            d.UE(i, k) = calc::sng((double(zm) - zStart) * gamma + start);
        }
        for (int k = 1; k <= 2; ++k) {
            if (!(d.UE(i, k) > 0))
                continue;
            // The surcharge counts twice: inside the vertical stress and
            // through its own coefficients (the soil data are tuned so).
            const int16_t s = d.BNR(i, k);
            const double sign = k == 1 ? -1.0 : 1.0;
            const double ue = d.UE(i, k), p = d.P[k], dz = d.DZ;
            float ea = calc::sng(sign * (ue * b.KAGA(s) + p * b.KAV(s) + double(b.C(s)) * b.KAC(s)) * dz);
            if (sign * ea < 0)
                ea = 0;  // soil does not pull
            d.EAF(i, k) = ea;
            d.EPF(i, k) = calc::sng(sign * (ue * b.KPGA(s) + p * b.KPV(s) + double(b.C(s)) * b.KPC(s)) * dz);
            d.E0(i, k) = calc::sng(sign * ue * (1.0 - std::sin(double(b.PH(s)) * kAngleFactor)) * dz);
            const double depth = double(zm) - d.TOP[k];
            d.UAF(i, k) = calc::sng(-double(b.USAF(s)) * depth);
            d.UPF(i, k) = calc::sng(double(b.USPF(s)) * depth);
        }
    }
}

// The change of the earth force on a side whose layer list is new in step J.
void clsBERECHNEN::changeByNewLayers(calc::Array2<char>& settled)
{
    Method2Data& d = *m_method2;
    const int IT = d.IT;
    for (int k = 1; k <= 2; ++k) {
        if (!(LETZTERZEITSCHRITT(J, *DATENE4, side(k)) > LETZTERZEITSCHRITT(calc::i16(J - 1), *DATENE4, side(k))))
            continue;
        for (int i = 0; i <= IT - 1; ++i) {
            const float E0 = d.E0(i, k), R0 = d.E0REF(i, k), E00 = d.E00(i, k);
            if (E0 == 0) {
                // The soil at the section is gone: its whole force goes.
                d.PER(i, k) = calc::sng(-double(d.EAKT(i, k)));
                d.E0REFNEU(i, k) = 0;
                settled(i, k) = 1;
            } else if (std::fabs(E0) < std::fabs(R0) && std::fabs(R0) <= std::fabs(E00)) {
                // Unloading: part of the earlier at-rest force survives,
                // more of it the deeper the section lies.
                const double dd = calc::sng(calc::div(double(d.ZM(i)) - d.TOP[k], double(WL) - d.TOP[k]));
                const float R = d.V >= 1 ? calc::sng(1.0 - calc::pow(dd, d.V))
                                         : calc::sng(calc::pow(1.0 - dd, -double(d.V)));
                d.E0REFNEU(i, k) =
                    calc::sng((double(E00) - E0) * (1.0 - d.W) * (1.0 - double(R)) + E0);
                d.PER(i, k) = calc::sng(double(d.E0REFNEU(i, k)) - R0);
                settled(i, k) = 1;
            } else if (std::fabs(E0) > std::fabs(R0)) {
                // Loading: the full change.
                d.PER(i, k) = calc::sng(double(E0) - R0);
                d.E0REFNEU(i, k) = E0;
                settled(i, k) = 1;
            } else if (d.EAKT(i, k) == 0) {
                // Soil placed where there was none.
                d.PER(i, k) = E0;
                d.E0REFNEU(i, k) = E0;
                settled(i, k) = 1;
            }
        }
    }
}

// A new water table changes the at-rest force by the difference to the
// previous step.
void clsBERECHNEN::changeByNewWater(const calc::Array2<char>& settled)
{
    Method2Data& d = *m_method2;
    const int IT = d.IT;
    for (int k = 1; k <= 2; ++k) {
        if (!(LETZTERZEITSCHRITT(J, *DATENE7, side(k)) > LETZTERZEITSCHRITT(calc::i16(J - 1), *DATENE7, side(k))))
            continue;
        for (int i = 0; i <= IT - 1; ++i) {
            if (settled(i, k))
                continue;
            d.PER(i, k) = calc::sng(double(d.PER(i, k)) + d.E0(i, k) - d.E0VOR(i, k));
            d.E0REFNEU(i, k) = d.E0REF(i, k);
        }
    }
}

// A surcharge added on a side in this step presses its soil at rest.
void clsBERECHNEN::changeByAddedSurcharge(const calc::Array2<char>& settled)
{
    Method2Data& d = *m_method2;
    const SoilTable& b = d.soil;
    const int IT = d.IT;
    for (int k = 1; k <= 2; ++k) {
        if (!d.PADDED[k])
            continue;
        for (int i = 0; i <= IT - 1; ++i) {
            if (d.E0(i, k) == 0 || settled(i, k))
                continue;
            const int16_t s = d.BNR(i, k);
            const double change =
                double(d.PADD[k]) * (1.0 - std::sin(double(b.PH(s)) * kAngleFactor)) * d.DZ;
            d.PER(i, k) = calc::sng(k == 1 ? double(d.PER(i, k)) - change : double(d.PER(i, k)) + change);
            d.E0REFNEU(i, k) = d.E0REF(i, k);
        }
    }
}

// Starting point of the iteration on each section's mobilisation law, and
// the records of the step.
void clsBERECHNEN::startingPoints()
{
    Method2Data& d = *m_method2;
    const SoilTable& b = d.soil;
    const int IT = d.IT;
    const Variant t(J);
    for (int i = 0; i <= IT - 1; ++i) {
        I = calc::i16(i);
        const Variant row = index(i);
        newRow(*DATENA9_2, kA9_2State, kI0, t, kI1, row).write([&](auto& v) {
            v << d.UE(i, 1) << d.UE(i, 2) << d.ZM(i);
        });
        for (int k = 1; k <= 2; ++k) {
            const int16_t s = d.BNR(i, k);
            const float em = calc::sng(double(d.EAKT(i, k)) + d.PER(i, k));
            d.UM(i, k) = MOBINVERS(em, d.E0(i, k), d.EAF(i, k), d.UAF(i, k), b.BA(s), b.CA(s), d.EPF(i, k), d.UPF(i, k),
                                   b.BP(s), b.CP(s));
            d.EM(i, k) = em;
            // From step 1 on, the row holds the start displacement that the
            // step before wrote.
            (J == 0 ? newRow(*DATENA9_1, kA9_1State, kI0, t, kI1, row, kK, side(k))
                    : rowAgain(*DATENA9_1, kA9_1State, kI0, t, kI1, row, kK, side(k)))
                .write([&](auto& v) {
                    v << s << d.EAF(i, k) << calc::sng(1000.0 * d.UAF(i, k)) << d.EPF(i, k)
                      << calc::sng(1000.0 * d.UPF(i, k)) << d.E0(i, k) << d.PER(i, k)
                      << calc::sng(1000.0 * d.UM(i, k)) << em;
                });
        }
    }
}
