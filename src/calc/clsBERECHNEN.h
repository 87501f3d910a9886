#pragma once

// The calculation engine. One object calculates the current data set once:
//
//     clsBERECHNEN calc;
//     if (calc.BERECHNUNG()) ... show the result pages
//
// BERECHNUNG reads the input tables E2..E11 through its own gateways, runs
// the method that E2.BVERF names (0 given loads, 1 given displacements,
// 2 displacement-dependent loads), writes the result tables A1..A11 and moves
// the progress bar (progress::setValue) from 0 to 100. All its writes run in
// one transaction on the working copy, committed on every way out: a
// calculation is never rolled back, what it wrote until a stop stays.
//
// ---------------------------------------------------------------------------
// Where the methods live
//
//   clsBERECHNEN.cpp          the driver BERECHNUNG and the failure handling
//                             (step, stop, refuse)
//   clsBERECHNEN_method0.cpp  given loads: method input, LASTVERTEILUNG,
//                             the three support cases, ERGEBNISSESPEICHERN
//   Method0Data.h             the given-loads method's working data
//   clsBERECHNEN_beam.cpp     QMVERLAUF, BIEGELINIEFUSS, BIEGELINIESTUETZE
//   SupportSystem.h           the banded system of several supports
//   TimeStep.h                LETZTERZEITSCHRITT (shared with the pages)
//   Numerics.h                LOG10, LININT, FX0, GAUSS (dense and banded)
//   Mobilisation.h            MOBILISIERUNG, MOBINVERS, DRUCKZUWACHS,
//                             MOBSTEIFIGKEIT
//
//   clsBERECHNEN_method1.cpp  given displacements, KNOTENDRUCK
//   clsBERECHNEN_method2.cpp  displacement-dependent loads
//   clsBERECHNEN_timestep.cpp ZEITSCHRITTDATEN (time-step data, earth state)
//   SpringBeamSystem.h        the banded system of one equilibrium pass
//   SideLaw.h                 the earth force of one side within a step
//
// Methods 1 and 2 hook in through these private members (one definition
// each, in their own files):
//
//   void VORGEGEBENEVERSCHIEBUNGEN();  // BVERF = 1, the whole method
//   void KNOTENDRUCK();                // node pressures of method 1
//   void VERSCHIEBUNGSABHAENGIG();     // BVERF = 2, the whole method
//   void ZEITSCHRITTDATEN();           // time-step data of method 2
//
// Each method's working data lives in its own struct (Method0Data,
// Method1Data, Method2Data), defined in its own files and held here through
// shared pointers, so that this header does not change with them. Further
// private helpers of methods 1 and 2 are declared in the marked block below.
//
// Rules the method code follows (they make the error boxes behave as users
// know them):
//  - Every statement group of the method body runs inside step(...): a
//    run-time failure shows "VB-Fehler:<n>" titled "Auswerten/Neuberechnen";
//    OK goes on after the step, Cancel ends BERECHNUNG with its result.
//  - A private operation without failure handling of its own is called as a
//    whole inside one step (a failure skips the rest of it).
//  - An input check shows its plain message and ends the run with False:
//    refuse(text) (OK box titled "TRAVENNA"), or msgBox(...) then stop().
//    What no method can calculate is refused before the run by InputCheck.
//  - A run in which any failure was shown (an error box answered OK, a
//    "Datenfehler" box, a division message) ends with False and a closing
//    message; a working copy that can no longer be written ends it at the
//    next step.
//  - The message of a length search that circles a jump rehearses the
//    searches with the sectioning it names (stepsWithRemedy): the same
//    method code runs with m_rehearsal set, when step(), refuse(),
//    inputError() and PROGRESS() show nothing and a failure ends the
//    rehearsal. A box or a result write of its own in a length search is
//    guarded by m_rehearsal.
//  - Working values are single precision (calc::sng on every store),
//    counters 16-bit (calc::i16), arrays calc::Array1/2/3 with the bounds of
//    the formulas; see CalcRuntime.h.
// ---------------------------------------------------------------------------

#include "CalcRuntime.h"
#include "Numerics.h"
#include "ResultRow.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class clsDATEN;

class clsBERECHNEN {
public:
    clsBERECHNEN();
    ~clsBERECHNEN();
    clsBERECHNEN(const clsBERECHNEN&) = delete;
    clsBERECHNEN& operator=(const clsBERECHNEN&) = delete;

    // Calculates the current data set. True at the normal end of a run in
    // which nothing failed; False after an input check's message, a Cancel
    // in an error box, a working copy that can no longer be written, or any
    // failure that was shown on the way (OK went on to the end, and a
    // closing message says that the results are incomplete).
    bool BERECHNUNG();

    // Title of the calculation's plain messages.
    static QString programTitle() { return QStringLiteral("TRAVENNA"); }

private:
    // Tests reach the private operations through this probe.
    friend struct clsBERECHNENProbe;

    // ---- Failure handling ------------------------------------------------
    // Control flow out of BERECHNUNG (never derived from std::exception, so
    // that no step catches them).
    struct Stopped {};    // an input check ended the run: result False
    struct Cancelled {};  // Cancel in the error box: the result held

    // Runs one step under the driver's error box.
    void step(const std::function<void()>& body);
    // Ends the run with the result False.
    [[noreturn]] void stop();
    // Plain message (OK only, no icon, program title), then stop().
    [[noreturn]] void refuse(const QString& text);
    // The "Eingabefehler" box of the input checks of the given-loads method
    // (stop icon, OK only); does not stop by itself.
    void inputError(const QString& text);
    // The progress bar of the start screen (clamped to 0..100); lets
    // pending events run when they are due (events::yieldWhenDue), as the
    // gateway's writers do.
    void PROGRESS(double value);
    // The closing message of a run in which a step failed.
    void reportIncomplete();
    // Database failures that had been reported when the run started: one
    // more ends the run (see failures::databaseFailures).
    long long m_databaseFailuresAtStart = 0;

    // ---- Driver ----------------------------------------------------------
    void createGateways();
    void releaseGateways();
    void deleteEarlierResults();
    void readCommonInput();

    // Result rows are written whole, each with all the values that a step
    // of the method has for it (ResultRow.h); a later step that has more
    // values for a row writes it again (rowAgain). A row written for the
    // first time after the data set's earlier results were deleted is added
    // without a look-up (newRow), and written again as the only row of its
    // keys, without a search for others (rowAgain); when the deletion did
    // not go through, every row is looked up. A row that the calculation did
    // not add (A1, made by the shell) is always looked up (shellRow).
    bool m_resultsCleared = false;
    ResultRow newRow(clsDATEN& table, const QStringList& SPV, const QString& SPI1 = {}, const Variant& SPI1W = {},
                     const QString& SPI2 = {}, const Variant& SPI2W = {}, const QString& SPI3 = {},
                     const Variant& SPI3W = {}, const QString& SPI4 = {}, const Variant& SPI4W = {});
    ResultRow rowAgain(clsDATEN& table, const QStringList& SPV, const QString& SPI1 = {}, const Variant& SPI1W = {},
                       const QString& SPI2 = {}, const Variant& SPI2W = {}, const QString& SPI3 = {},
                       const Variant& SPI3W = {}, const QString& SPI4 = {}, const Variant& SPI4W = {});
    static ResultRow shellRow(clsDATEN& table, const QStringList& SPV);

    // The time-step rule (TimeStep.h): the latest step s, 0 <= s <= t, for
    // which the table holds rows (with K = the given side or support when K is
    // not Empty); -1 when there is none.
    int16_t LETZTERZEITSCHRITT(int16_t t, clsDATEN& table, const Variant& K = Variant());

    // ---- Given loads (BVERF = 0) -----------------------------------------
    void VORGEGEBENEBELASTUNGEN();
    void readGivenLoadsInput();
    void NODELISTS(int16_t n); // node lists of one pass of the free wall or one support
    void headAndSectionNodes();
    void FREIEWAND();        // no support: wall-length iteration
    void EINESTUETZE();      // one support: degree of fixity
    void MEHRERESTUETZEN();  // several supports: one equation system
    calc::Array1<int16_t> supportFields();
    void LASTVERTEILUNG(int16_t mode, bool& ok);
    void readDistributions(bool& ok);
    void sectionWall(bool& ok);
    void boundaryPressuresStrips();
    void boundaryPressuresEqual();
    void sectionForces();
    void QMVERLAUF(calc::Array1<float>& F, calc::Array1<float>& z, calc::Array1<float>& Q,
                   calc::Array1<float>& M);
    void BIEGELINIEFUSS(calc::Array1<float>& z, calc::Array1<float>& M, calc::Array1<float>& ZB,
                        calc::Array1<float>& P, calc::Array1<float>& PHI, calc::Array1<float>& W);
    void BIEGELINIESTUETZE(calc::Array1<float>& z, calc::Array1<float>& M, float ZS, calc::Array1<float>& ZB,
                           calc::Array1<float>& P, calc::Array1<float>& PHI, calc::Array1<float>& W, float& S);
    void ERGEBNISSESPEICHERN(int16_t a5, int16_t a7, int16_t a8);

    // What the length iterations know of the zero that holds the wall, of
    // a measure of the wall ending at a foot level: for the free wall the
    // moment at the foot, for the wall on one support the force its foot
    // takes (free support) or the moment of the moment area about the
    // support (full fixity). Each measure also vanishes at a foot that holds
    // nothing: the free wall's moment at the head (no wall, no load) and
    // where it passes through zero in the driving sense, the support's
    // measures with the foot above the excavation, where it props the wall
    // in the open pit as a second support would. The zero that holds is the
    // one the measure passes, going down, into the sense of restraint.
    // Levels are foot levels [m].
    struct FootBracket {
        int16_t sense = 0;      // sign of the measure just beyond the zero that holds
        float shortLevel = 0;   // deepest level known to leave the measure short of that zero
        float longLevel = 0;    // shallowest level known to leave it beyond
        float shallowest = 0;   // foot levels the sectioning takes lie below this one
        float deepest = 0;      //   and not below this one (the end of the entered soil)
        // The wall on one support keeps its steps of at most DEZMAX and
        // only turns to the bracket a walk that heads elsewhere; the free
        // wall keeps every trial in the bracket.
        bool cutSteps = false;
        // The last trial was put into the bracket, not reached by a step:
        // the secant through it and the trial before is no measure of the
        // distance to the zero.
        bool leapt = false;
        // A trial put into the bracket has been calculated: one step that
        // ran was longer than DEZMAX.
        bool leapRan = false;

        float middle() const;
        // A trial level inside the bracket narrows it from the side its
        // measure shows; an exact zero closes it.
        void narrow(float level, float measure);
    };
    // The measure at foot levels spread evenly over the entered soil; levels
    // at which no wall can be calculated are left out.
    struct FootScan {
        std::vector<float> level, value;
    };
    // The foot levels the sectioning can take [m]: from top (excluded) down
    // to end, the end of the entered soil.
    void soilRange(double& top, double& end);
    // Looks at the walls ending at 400 foot levels from just below
    // the head to the end of the entered soil. at(value) calculates the
    // wall ending at WL (sectioned for it) and gives its measure; false
    // passes the level over. WL is left as it was found; the sectioning is
    // that of the last level.
    void scanFootLevels(FootBracket& bracket, FootScan& scan, const std::function<bool(float& value)>& at);
    // Brackets the first zero, going down, that the scanned measure passes
    // into the sense of restraint, the sign it takes beyond a zero that
    // holds. False when it passes none.
    static bool bracketRestraint(const FootScan& scan, int sense, FootBracket& bracket);
    // The free wall's restraining zero of the moment at the foot, whose sense
    // of restraint is that of the longest wall the entered soil allows.
    bool restrainingZero(FootBracket& bracket);
    // Moment that the loads of the current sectioning leave at the foot WL,
    // and the force the foot then takes, in the meaning of the shear and
    // moment lines.
    float footMoment(float& footForce);

    // What the look at the walls of one support ending anywhere in the
    // entered soil saw of the foot's tangent, for a degree of fixity kappa
    // between 0 and 1, whose search follows that of the free-support length:
    // where that search will end.
    struct FixityOutlook {
        double kappa = 0;
        std::vector<float> level, tangent;  // foot levels [m] and the tangent there
        // The levels between which the share of the tangent at free support
        // still to lose passes 0 (before > 0 at `from`, now <= 0 at `to`),
        // for the free-support length freeLength [m]; t0 is that tangent.
        struct Zero {
            float from = 0, to = 0;
            double before = 0, now = 0;
            double t0 = 0;
        };
        // None where the tangent at free support is 0, or where the share is
        // not lost within the entered soil (beyondSoil).
        std::optional<Zero> zeroFrom(float freeLength, bool& beyondSoil) const;
        // The length of the degree of fixity: the first level beyond the
        // free-support length at which the foot's tangent has lost the
        // share kappa of its value there (straight between the levels looked
        // at).
        std::optional<float> lengthFrom(float freeLength, bool& beyondSoil) const;
        // The widest gap between neighbouring levels: how far off the length
        // can lie [m].
        float spacing() const;
    };
    // One secant step of the wall-length iterations on the foot level WL.
    // With a bracket (FootBracket), every trial level of the free wall
    // tightens it, a secant zero that falls outside it (or a flat secant) is
    // replaced by its middle, and the next trial is that level, with no step
    // limit; a walk of the wall on one support that heads away from the
    // bracket, or settles on a zero outside it, is put into its middle.
    // When count reaches NMAX the results of the last length calculated
    // stand, and a message says so and what helps.
    struct LengthSearch {
        FootBracket* bracket = nullptr;
        // The iteration started at the entered length, so a better one helps.
        bool fromEnteredLength = true;
        // The length at free support is sought for a degree of fixity between
        // 0 and 1, whose length is sought after it; a length at free support
        // not found leaves it unsought.
        const FixityOutlook* fixity = nullptr;
        // The search of a degree of fixity between 0 and 1 starts at the
        // free-support length with the value 0, so that its first secant
        // only returns there: that step measures nothing. It looks ahead by
        // the outlook of the walls (fixity of the search before it).
        bool fromFreeSupport = false;
        const FixityOutlook* outlook = nullptr;
        float freeLength = 0;
        // The measure of the search of a degree of fixity between 0 and 1,
        // with the tangent at free support TANPHI0: the free-support search
        // looks with it at the jump ahead.
        std::function<bool(float& measure)> fixityMeasure = nullptr;
        // The search's measure of the wall ending at WL, calculated as a
        // pass of the search calculates it (false: no wall there); the
        // message of a length not found looks with it at a level the
        // trials did not reach.
        std::function<bool(float& measure)> measure;
    };
    // Where a length search has run out of steps because its measure jumps
    // across zero: strips (STPA = 0) begin at the foot when it passes a
    // strip boundary, and the measures that take the foot's tangent from
    // the last strip's mid-point (that of a degree of fixity between 0 and
    // 1) jump there. Where such a jump takes the measure from one sign to
    // the other, no wall length meets the condition and the trials circle
    // the level: no number of steps finds a length that meets it.
    struct FootJump {
        float level = 0;                  // foot level at which a strip begins [m]
        float above = 0, below = 0;       // the measure with the foot at it and just below it
        bool enteredDepth = false;        // the strip begins at an entered depth, whatever DEZMAX
        bool ahead = false;               // the search has not reached it (the walls looked at show it)
        std::optional<float> dezmax;      // a strip height that begins no strip near it [m]
        float clearance = 0;              //   the nearest strip boundary then lies this far off [m]
        int sections = 0;                 // else: a number of equal sections, which form no strips
    };
    // Two foot levels a < b whose measures ga and gb have opposite signs.
    struct SignChange {
        float a = 0, ga = 0, b = 0, gb = 0;
    };
    // The jump at the narrowest sign change of the trials, or, where the
    // trials have not reached the zero the search heads for, at that zero as
    // the walls looked at before the search show it (ahead).
    std::optional<FootJump> jumpAtTheZero(const LengthSearch& search, float estimate);
    // The narrowest sign change among the trials of the search.
    std::optional<SignChange> narrowestSignChange() const;
    // The sign change of the fixity's measure that the walls looked at
    // before the search show beyond the free-support length freeLength,
    // and the tangent at free support it is measured against there.
    std::optional<std::pair<SignChange, double>> fixitySignChange(const FixityOutlook& outlook,
                                                                  float freeLength) const;
    // The jump within a sign change, if one strip begins within it and the
    // measure changes its sign across the first ten-thousandth of DEZMAX of
    // that strip, by far more than its slope beside explains; calculates the
    // walls ending at that level and just below it with `measure`, and the
    // wall of the last trial (X2) again, whose results are stored.
    std::optional<FootJump> jumpWithin(const SignChange& change, const std::function<bool(float&)>& measure);
    // The one level from a on at which a strip of the wall ending at b
    // begins (its foot aside); none where none or several do.
    std::optional<float> stripBeginningWithin(float a, float b) const;
    // The measure of the walls ending at c and just below it (at below);
    // then the wall of the last trial again. False where one has no wall.
    bool measureAcross(float c, float below, const std::function<bool(float&)>& measure, float& gc, float& gbelow);
    // Whether the measure's change from gc at c to gbelow at below is a jump
    // of its sign within the change, not a steep zero; span is how far on
    // either side the measure takes as long to change as much.
    static bool jumpsAcross(const SignChange& change, float c, float below, float gc, float gbelow, double& span);
    // The sectioning that begins no strip near the jump: a smaller strip
    // height whose strips begin well away from it, or equal sections.
    void sectioningAvoiding(FootJump& jump, double span);
    enum class Secant { NextPass, Converged, NotConverged };
    Secant secantStep(int16_t& count, double g, double start, const LengthSearch& search);
    // The zero of the secant through the last two trials (X1, F1) and (X2,
    // g); measures turns false where the step to it is no measure of the
    // distance to the zero sought. A flat secant points nowhere: the
    // bracket's middle stands in, and without a bracket the iteration is
    // refused. The free wall's zero keeps to its bracket.
    float secantZero(FootBracket* bracket, float g, bool flat, bool& measures);
    // The wall on one support, whose walk keeps its steps of at most DEZMAX:
    // whether its next trial is put into the bracket (xn then its middle).
    // Near the bracket (within EPS and the bracket's own width, what a zero
    // found there may lie off it) the walk is left alone. Farther off it is
    // put into the bracket where it would reach some other zero: one that
    // only props the wall lies between the trial and the bracket when the
    // measure g there has the sign it has beyond the zero that holds (above
    // the bracket) or short of it (below); the secant heads away from the
    // bracket; or it has settled (or is flat).
    bool leapIntoBracket(FootBracket& bracket, float g, bool flat, float& xn, bool& measures);
    // The iteration has counted to NMAX (count) with the secant's zero xn
    // and leap the last trial's rule: the results of the last length
    // calculated (X2) stand, and a message says so and what helps.
    void lengthNotFound(int16_t count, float xn, bool leap, const LengthSearch& search);
    // Where the secant's zero xn points the foot, kept to the bracket where
    // the steps were cut to it, else to the entered soil.
    double estimatedFoot(float xn, const FootBracket* bracket);
    // The NMAX that would let the search reach the estimate and close in on
    // it (reach), the steps of closing in, the way from the last trial, and
    // the length of the degree of fixity that follows the search, if any.
    struct LengthReach {
        double reach = 0, closeIn = 0, distance = 0;
        std::optional<float> fixityLength;
        bool fixityBeyondSoil = false;
    };
    LengthReach reachOf(int16_t count, double estimate, bool leap, bool cut, const LengthSearch& search);
    // The NMAX with which the length searches of this wall end when its
    // sections are those the remedy of `jump` names (its strip height, or
    // its number of equal sections), started from the entered length as
    // the engineer's next run starts: the searches are run through quietly
    // on a copy of the working data, as that run will run them (NMAX only
    // decides when a search stops), with nothing shown or written, and the
    // state of this run is restored. None where they do not end within
    // max(NMAX, kRehearsedSteps) steps, or the wall is refused with it.
    std::optional<int> stepsWithRemedy(const FootJump& jump);
    // A quiet run of the length searches (stepsWithRemedy): no box, no
    // result row, no progress; a failure, a refusal or a search that counts
    // to NMAX ends it. `needed` is the NMAX every search that ended needed:
    // a search that ends in the pass it has counted to c (c >= 2) went on
    // past the counts 2 .. c, each of which must stay below NMAX.
    struct Rehearsal {
        int needed = 1;
    };
    std::optional<Rehearsal> m_rehearsal;
    static constexpr int kRehearsedSteps = 1000;

    // One pass of the wall on one support for the foot level WL: the
    // sectioning (the input read first while mode is 0), the nodes with the
    // support's, the support force R from the moments about the foot, the
    // foot force, the lines, the tangent at the foot and the fixity measure
    // sStar. A wall in which the support has no place is refused with the
    // reason or, while the lengths are only looked at (scanning), passed
    // over: false.
    bool supportPass(int16_t& mode, bool scanning, float& R, float& sStar);
    int supportSection(float zs, bool scanning);
    // Brackets the zero of the wall on one support that holds it: of the
    // fixity measure (fixed), else of the foot force. Refused when the
    // entered soil holds the wall at no length. With an outlook (a degree of
    // fixity between 0 and 1) it keeps the foot's tangent of each wall
    // looked at.
    void bracketHeldWall(FootBracket& bracket, bool fixed, int16_t& mode, float& R, float& sStar,
                         FixityOutlook* outlook);
    // The steps of the search of EINESTUETZE after each pass of the wall on
    // one support: which search the degree of fixity asks for, the
    // free-support length, the length of a degree of fixity between 0 and
    // 1, and the support force stored.
    struct OneSupportSearch;
    bool nextSupportPass(OneSupportSearch& o);
    Secant freeSupportStep(OneSupportSearch& o);
    bool fixityStep(OneSupportSearch& o);
    void storeSupportForce(float R);

    // Working data of the given-loads method (Method0Data.h).
    struct Method0Data;
    std::shared_ptr<Method0Data> m_method0;

    // ---- Methods 1 and 2 (their own source files) ------------------------
    void VORGEGEBENEVERSCHIEBUNGEN();
    void readGivenDisplacementsInput();   // method 1: its input, with its checks
    void nodesOfTheWall();                // method 1: the node levels
    void displacementsOfStep(int16_t t);  // method 1: the node displacements of step t
    void momentsFromCurvature();          // method 1: the section moments of a step
    void KNOTENDRUCK();
    void VERSCHIEBUNGSABHAENGIG();
    void newStepArrays();            // method 2: the arrays of a step, from zero
    void equilibriumOfStep();        // method 2: the passes of step J
    bool solvePass();                // method 2: the system of a pass, solved
    void ZEITSCHRITTDATEN();
    struct Method1Data;
    struct Method2Data;
    std::shared_ptr<Method1Data> m_method1;
    std::shared_ptr<Method2Data> m_method2;
    // >>> private declarations of methods 1 and 2 (added with their files)
    void setUpDisplacementMethod();  // method 2: sections, soils, supports
    void readStepInput();            // method 2: layers, water, loads, supports of step J
    void readStepLayers(int k);
    void readStepWater(int k);
    void readStepSurcharge(int k);
    void readStepEndLoads();
    void readStepSupports();
    float givenInStepZero(int16_t s, int16_t kind, bool held, bool removedNow, bool& displacement);
    void supportsWithinWall();
    void supportSections();
    void earthPressureState();       // method 2: earth state of every section in step J
    void limitAndAtRestForces();
    void changeByNewLayers(calc::Array2<char>& settled);
    void changeByNewWater(const calc::Array2<char>& settled);
    void changeByAddedSurcharge(const calc::Array2<char>& settled);
    void startingPoints();
    void startIteration();           // method 2: laws and fixed loads of step J's iteration
    void springsAndLoads();          // method 2: tangent springs and node loads of a pass
    void takeSolution();             // method 2: the pass's Newton solution and its line search
    void moveAlongStep(double lambda, const std::vector<double>& carriedN, const std::vector<double>& usN);
    void forcesOfTheState();
    void writePassHistory();         // method 2: A10 rows of a pass
    bool anotherPass();              // method 2: convergence test of a pass
    void settleStep();               // method 2: loads, spring forces and diagnostics of step J
    void stepResults();              // method 2: result rows of step J
    void supportResults();           // method 2: support forces of step J
    void sectionEarthResults(int i); // method 2: earth forces of section i at the end of step J
    // method 2: refuses step J as refuse() does, and removes what the step
    // has written of its results.
    [[noreturn]] void refuseStep(const QString& text);
    // <<<

    // ---- State shared by all methods ---------------------------------------
    bool m_result = false;

    // Gateways: one per input and result table.
    std::unique_ptr<clsDATEN> DATENE2, DATENE3, DATENE4, DATENE5, DATENE6, DATENE7, DATENE8, DATENE9,
        DATENE10, DATENE11;
    std::unique_ptr<clsDATEN> DATENA1, DATENA2, DATENA3, DATENA4, DATENA5, DATENA6, DATENA7, DATENA8,
        DATENA9_1, DATENA9_2, DATENA10, DATENA11;

    // Input of every method (E2).
    int16_t BVERF = 0;
    float Z = 0;     // head level [m]
    float LW = 0;    // entered wall length E2.L [m]
    float WL = 0;    // foot level [m]; iterated by the given-loads method
    float EPS = 0;   // iteration accuracy
    float EI = 0;    // bending stiffness [kNm^2] = E2.E * 1000
    int16_t NMAX = 0;

    // Counters shown by the diagnostic messages: time step, section/support
    // /node, side/support, iteration.
    int16_t J = 0, I = 0, K = 0, L = 0;

    // ---- Given loads: the beam's end forces --------------------------------
    // The end forces (E11) of the given-loads method live beside EI: the
    // beam operations (QMVERLAUF) start their lines with them.
    float Q0 = 0, M0 = 0, QN = 0, MN = 0;
};
