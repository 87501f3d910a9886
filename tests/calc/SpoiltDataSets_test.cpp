// Data sets as an export from another project, another tool or an earlier
// version can leave them, each a demo wall spoilt with SQL: a value the
// method calculates with that is empty, a key it picks rows by that is
// empty, a method that is empty or calculates nothing and more sections
// than the input form takes are refused before anything is
// calculated; a support outside the wall is named by its row; a failure
// while a result row is written ends the run as any failed step does.

#include "DemoWall.h"
#include "InputCheck.h"
#include "ProgramSettings.h"
#include "ProgressRecorder.h"
#include "RuntimeError.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "clsBERECHNEN.h"

#include <gtest/gtest.h>

namespace {

using demowall::results;
using demowall::sql;
using demowall::wall;

std::string s(const QString& q) { return q.toStdString(); }

class SpoiltDataSets : public demowall::RefusalTest {};

// Before, each of these was calculated as if the value were 0 and shown as
// current: the demo "Baugrube" without the unit weight of its soil gave a
// largest moment of 1.7E-12 instead of 23.32 kNm/m.
TEST_F(SpoiltDataSets, AnEmptyValueIsRefusedWhereTheMethodCalculatesWithIt)
{
    const struct {
        int method;
        const char* spoil;
        const char* finding;
    } cases[] = {
        // Soil parameters (a text of blanks is as empty as Null).
        {2, "UPDATE E5 SET GAO=NULL", "Reiter „Bodenkennwerte“, Spalte „γo [kN/m³]“, Boden 0: Der Wert fehlt."},
        {2, "UPDATE E5 SET PH=NULL", "Reiter „Bodenkennwerte“, Spalte „φ [°]“, Boden 0: Der Wert fehlt."},
        {2, "UPDATE E5 SET KAGA=NULL", "Reiter „Bodenkennwerte“, Spalte „Kaγ [-]“, Boden 0: Der Wert fehlt."},
        {1, "UPDATE E5 SET CP='  ' WHERE BNR=1", "Reiter „Bodenkennwerte“, Spalte „cp [-]“, Boden 1: Der Wert fehlt."},
        // General data and the iteration.
        {2, "UPDATE E2 SET IZ=NULL",
         "Reiter „Allgemeine Daten“, Feld „Anzahl der Zeitschritte“: Der Wert fehlt."},
        {0, "UPDATE E2 SET STPA=NULL", "Reiter „Allgemeine Daten“, Feld „Wandabschnitte“: Der Wert fehlt."},
        {2, "UPDATE E2 SET EPS=NULL", "Reiter „Auswertevorgaben“, Feld „Iterationsgenauigkeit“: Der Wert fehlt."},
        {0, "UPDATE E2 SET NMAX=NULL", "Reiter „Auswertevorgaben“, Feld „max. Iterationsanzahl“: Der Wert fehlt."},
        // Layers, by side, step and row.
        {1, "UPDATE E4 SET Z=NULL WHERE K=1 AND I1=1",
         "Reiter „Schichtenaufbau“, Spalte „Tiefe z [m]“, linke Seite, Schicht Lfd. Nr. 1: Der Wert fehlt."},
        {2, "UPDATE E4 SET BNR=NULL WHERE I0=2",
         "Reiter „Schichtenaufbau“, Spalte „Boden Nr.“, rechte Seite, Zeitschritt 2, Schicht Lfd. Nr. 0: Der Wert "
         "fehlt."},
        // Supports: what their kind calls for ("P und K": a load and the
        // stiffnesses); without its number a row is named by its running
        // number.
        {2, "UPDATE E3 SET KK=NULL",
         "Reiter „Stützelemente“, Spalte „Ku(+) [kN/m²]“, Zeitschritt 1, Stütze 0: Der Wert fehlt."},
        {2, "UPDATE E3 SET P=NULL",
         "Reiter „Stützelemente“, Spalte „P [kN/m]“, Zeitschritt 1, Stütze 0: Der Wert fehlt."},
        {2, "UPDATE E3 SET K=NULL",
         "Reiter „Stützelemente“, Spalte „St. Nr.“, Zeitschritt 1, Lfd. Nr. 0: Der Wert fehlt."},
        {0, "INSERT INTO E3 (ID, I0, I1, Z, U) VALUES (1, 0, 0, NULL, 0)",
         "Reiter „Stützelemente“, Spalte „z [m]“, Stütze Lfd. Nr. 0: Der Wert fehlt."},
        // Earth and water pressure, surcharges, end loads.
        {0, "UPDATE E6 SET EEGH=NULL WHERE K=1 AND I1=2 AND OUEG=1",
         "Reiter „Erddruck“, Spalte „eh [kN/m²]“, linke Seite, Lfd. Nr. 2, o/u 1: Der Wert fehlt."},
        {2,
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, 0, 3, 0);"
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, 1, 6, NULL)",
         "Reiter „Wasserdruck“, Spalte „w [kN/m²]“, rechte Seite, Zeitschritt 0, Lfd. Nr. 1: Der Wert fehlt."},
        {1, "INSERT INTO E9 (ID, I0, K, P, SP) VALUES (1, 0, 1, NULL, NULL)",
         "Reiter „Auflasten“, Spalte „p [kN/m²]“, linke Seite: Der Wert fehlt."},
        {0, "INSERT INTO E11 (ID, I0, Q0, M0, QN, MN) VALUES (1, 0, 5, NULL, 0, 0)",
         "Reiter „Lasten an Wandenden“, Spalte „Mo [kNm/m]“: Der Wert fehlt."},
    };
    for (const auto& c : cases)
        expectRefused(c.method, c.spoil, c.finding);

    // What the input form leaves empty on purpose means what 0 or nothing
    // means there: calculated.
    const struct {
        int method;
        const char* spoil;
    } meant[] = {
        // Head level 0, prestress parameters and fixity not given, a soil
        // that no layer names, water whose first ordinate (at its level)
        // has no pressure typed.
        {2,
         "UPDATE E2 SET Z=NULL, V=NULL, W=NULL, KA=NULL, DEZMAX=NULL;"
         "INSERT INTO E5 (ID, BNR) VALUES (1, 5);"
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, 0, 3, NULL);"
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, 1, 6, 30)"},
        // No rotation and no parabola, no groundwater on the right.
        {1, "UPDATE E8 SET Z=NULL, DEAL=NULL, PAU=NULL; UPDATE E10 SET Z=NULL"},
        // A free wall of strips: no number of sections, no fixity.
        {0, "UPDATE E2 SET IT=NULL, KA=NULL, IZ=NULL"},
    };
    for (const auto& c : meant)
        expectCalculated(c.method, c.spoil);
}

// Before, a row whose key was empty was dropped without a word and the
// changed results shown as current (the demo "Baugrube" with a layer or its
// strut without its time step: a largest moment of 15.46 instead of 23.32
// kNm/m, a strut force of 0 instead of 18.7 kN/m), an empty running number
// of a layer gave two English boxes "Invalid use of Null", and an empty
// method was taken as given loads and refused for their earth pressure.
TEST_F(SpoiltDataSets, AnEmptyKeyIsRefusedWhereTheMethodPicksRowsByIt)
{
    const struct {
        int method;
        const char* spoil;
        const char* finding;
    } cases[] = {
        // The method itself.
        {2, "UPDATE E2 SET BVERF=NULL",
         "Reiter „Allgemeine Daten“, Feld „Berechnungsverfahren“: Der Wert fehlt; gerechnet wird nach „Vorgegebene "
         "Belastungen“ (0), „Vorgegebene Verschiebungen“ (1) oder „Verschiebungsabhängige Belastungen“ (2)."},
        // Displacement-dependent loads: supports by step, layers and water by
        // side, step and running number, surcharges by side and step, end
        // loads by step. A row without its running number is found by its
        // depth.
        {2, "UPDATE E3 SET I0=NULL",
         "Reiter „Stützelemente“, Spalte „Z.sch. Nr.“, Stütze 0: Der Wert fehlt."},
        {2, "UPDATE E4 SET K=NULL WHERE I0=1",
         "Reiter „Schichtenaufbau“, Zeitschritt 1, Schicht Lfd. Nr. 0: Die Seite (links oder rechts) fehlt."},
        {2, "UPDATE E4 SET I0=NULL WHERE I0=2",
         "Reiter „Schichtenaufbau“, Spalte „Z.sch. Nr.“, rechte Seite, Schicht Lfd. Nr. 0: Der Wert fehlt."},
        {2, "UPDATE E4 SET I1=NULL WHERE I0=1",
         "Reiter „Schichtenaufbau“, Spalte „Lfd. Nr.“, rechte Seite, Zeitschritt 1, z = 1 m: Der Wert fehlt."},
        {2,
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, 0, 3, 0);"
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, NULL, 2, 1, 6, 30)",
         "Reiter „Wasserdruck“, Spalte „Z.sch. Nr.“, rechte Seite, Lfd. Nr. 1: Der Wert fehlt."},
        {2,
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, 0, 3, 0);"
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, NULL, 1, 6, 30)",
         "Reiter „Wasserdruck“, Zeitschritt 0, Lfd. Nr. 1: Die Seite (links oder rechts) fehlt."},
        {2,
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, 0, 3, 0);"
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, NULL, 6, 30)",
         "Reiter „Wasserdruck“, Spalte „Lfd. Nr.“, rechte Seite, Zeitschritt 0, z = 6 m: Der Wert fehlt."},
        {2, "INSERT INTO E9 (ID, I0, K, P, SP) VALUES (1, NULL, 1, 5, 5)",
         "Reiter „Auflasten“, Spalte „Z.sch. Nr.“, linke Seite: Der Wert fehlt."},
        {2, "INSERT INTO E9 (ID, I0, K, P, SP) VALUES (1, 1, NULL, 5, 5)",
         "Reiter „Auflasten“, Zeitschritt 1: Die Seite (links oder rechts) fehlt."},
        {2, "INSERT INTO E11 (ID, I0, Q0, M0, QN, MN) VALUES (1, NULL, 5, 0, 0, 0)",
         "Reiter „Lasten an Wandenden“, Spalte „Z.sch. Nr.“: Der Wert fehlt."},
        // Given loads: supports by running number, earth pressure by side,
        // point and above/below, water by side and point.
        {0, "INSERT INTO E3 (ID, I0, I1, Z, U) VALUES (1, 0, NULL, 2, 0)",
         "Reiter „Stützelemente“, Spalte „Lfd. Nr.“, z = 2 m: Der Wert fehlt."},
        {0, "UPDATE E6 SET K=NULL WHERE K=1 AND I1=1 AND OUEG=1",
         "Reiter „Erddruck“, Lfd. Nr. 1, o/u 1: Die Seite (links oder rechts) fehlt."},
        {0, "UPDATE E6 SET I1=NULL WHERE K=1 AND I1=2 AND OUEG=0",
         "Reiter „Erddruck“, Spalte „Lfd. Nr.“, linke Seite, z = 12 m, o/u 0: Der Wert fehlt."},
        {0, "UPDATE E6 SET OUEG=NULL WHERE K=2 AND I1=1 AND OUEG=1",
         "Reiter „Erddruck“, Spalte „o/u [-]“, rechte Seite, Lfd. Nr. 1: Der Wert fehlt."},
        {0, "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, NULL, 0, 12, 0)",
         "Reiter „Wasserdruck“, Lfd. Nr. 0: Die Seite (links oder rechts) fehlt."},
        {0, "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, 2, NULL, 12, 0)",
         "Reiter „Wasserdruck“, Spalte „Lfd. Nr.“, rechte Seite, z = 12 m: Der Wert fehlt."},
        // Given displacements: layers by side and running number (no step),
        // the water levels and surcharges of step 0 by side.
        {1, "UPDATE E4 SET K=NULL WHERE K=1 AND I1=1",
         "Reiter „Schichtenaufbau“, Schicht Lfd. Nr. 1: Die Seite (links oder rechts) fehlt."},
        {1, "UPDATE E4 SET I1=NULL WHERE K=2",
         "Reiter „Schichtenaufbau“, Spalte „Lfd. Nr.“, rechte Seite, z = 2 m: Der Wert fehlt."},
        {1, "UPDATE E10 SET K=NULL",
         "Reiter „Allgemeine Daten“, Wasserspiegel z = 4.5 m: Die Seite (links oder rechts) fehlt."},
        {1, "UPDATE E10 SET I0=NULL",
         "Reiter „Allgemeine Daten“, Feld „Wasserspiegel, rechte Seite: z [m]“: Der Zeitschritt fehlt."},
        {1, "INSERT INTO E9 (ID, I0, K, P, SP) VALUES (1, NULL, 1, 5, 5)",
         "Reiter „Auflasten“, Spalte „Z.sch. Nr.“, linke Seite: Der Wert fehlt."},
        // A key that is no number.
        {2, "UPDATE E4 SET I0='x' WHERE I0=2",
         "Reiter „Schichtenaufbau“, Spalte „Z.sch. Nr.“, rechte Seite, Schicht Lfd. Nr. 0: Der Wert „x“ ist keine "
         "endliche Zahl."},
        // A side, or the time step of a field, that is no number is named
        // as what it is, not as the column or field beside it.
        {2, "UPDATE E4 SET K='x' WHERE I0=1",
         "Reiter „Schichtenaufbau“, Zeitschritt 1, Schicht Lfd. Nr. 0: Die Seite (links oder rechts) „x“ ist keine "
         "endliche Zahl."},
        {0, "UPDATE E6 SET K=99999 WHERE K=1 AND I1=1 AND OUEG=1",
         "Reiter „Erddruck“, Lfd. Nr. 1, o/u 1: Die Seite (links oder rechts) 99999 ist zu groß."},
        {1, "UPDATE E10 SET I0='x'",
         "Reiter „Allgemeine Daten“, Feld „Wasserspiegel, rechte Seite: z [m]“: Der Zeitschritt „x“ ist keine "
         "endliche Zahl."},
    };
    for (const auto& c : cases)
        expectRefused(c.method, c.spoil, c.finding);

    // A soil without its number: the layers that name it find no soil.
    {
        TestDatabase db;
        wall(db, 1);
        sql(db, "UPDATE E5 SET BNR=NULL WHERE BNR=1");
        EXPECT_EQ(s(InputCheck().findings().join(QLatin1Char('\n'))),
                  "Reiter „Bodenkennwerte“, Spalte „lfd. Nr.“: Der Wert fehlt.\n"
                  "Reiter „Schichtenaufbau“, Spalte „Boden Nr.“, linke Seite, Schicht Lfd. Nr. 1: Für den Boden 1 "
                  "sind auf dem Reiter „Bodenkennwerte“ keine Bodenkennwerte angegeben.");
    }

    // Keys a method does not pick its rows by may stay empty: the time step
    // of given loads and of the layers of given displacements, the running
    // number that only orders the struts of the displacement-dependent
    // method.
    const struct {
        int method;
        const char* spoil;
    } meant[] = {
        {0,
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, NULL, 1, 0, 12, 0);"
         "INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, NULL, 2, 0, 12, 0)"},
        {1, "UPDATE E4 SET I0=NULL"},
        {2, "UPDATE E3 SET I1=NULL"},
    };
    for (const auto& c : meant)
        expectCalculated(c.method, c.spoil);
}

// A support's row gives what its kind takes: a given load where the kind
// takes one ("P und K", "nur P"), a given displacement where it holds the
// support ("u und K", "nur u"); its kind is one of the list. Before, the
// rest was calculated as if it were not there: a prestress in a row of
// step 0, which the input form stores as "nur K", gave the wall without it,
// also in a data set of step 0 alone, which a given load cannot be
// calculated in.
TEST_F(SpoiltDataSets, ASupportValueItsKindDoesNotTakeIsRefused)
{
    expectRefused(2, "UPDATE E3 SET UPK=3",
                  "Reiter „Stützelemente“, Spalte „P [kN/m]“, Zeitschritt 1, Stütze 0: Die Art „nur K“ nimmt keine "
                  "Last: P = 5 kN/m wirkte nirgends. Eine Vorspannung gehört in den Zeitschritt, in dem der Anker "
                  "festgelegt wird, mit „P und K“ (eine Last ohne Steifigkeit mit „nur P“).");
    expectRefused(2, "UPDATE E3 SET I0=0, UPK=3, P=-100; UPDATE E2 SET IZ=0",
                  "Reiter „Stützelemente“, Spalte „P [kN/m]“, Zeitschritt 0, Stütze 0: Die Art „nur K“ nimmt keine "
                  "Last: P = -100 kN/m wirkte nirgends. Eine Vorspannung gehört in den Zeitschritt, in dem der Anker "
                  "festgelegt wird, mit „P und K“ (eine Last ohne Steifigkeit mit „nur P“).");
    expectRefused(2, "UPDATE E3 SET UPK=5, U=0.25",
                  "Reiter „Stützelemente“, Spalte „u [m]“, Zeitschritt 1, Stütze 0: Die Art „nur P“ nimmt keine "
                  "Verschiebung: u = 0.25 m wirkte nirgends. Eine vorgegebene Verschiebung gehört in den Zeitschritt, "
                  "in dem sie aufgebracht wird, mit „u und K“ oder „nur u“.");
    expectRefused(2, "UPDATE E3 SET UPK=7",
                  "Reiter „Stützelemente“, Spalte „u/P/K“, Zeitschritt 1, Stütze 0: Die Art 7 ist unbekannt; die "
                  "Arten sind 0 „nicht vorh.“, 1 „u und K“, 2 „P und K“, 3 „nur K“, 4 „nur u“, 5 „nur P“.");
    // What its kind does not take may stay 0, and a stiffness where the kind
    // has none moves nothing.
    for (const char* statements : {"UPDATE E3 SET UPK=4, U=0.001, P=0", "UPDATE E3 SET UPK=5, KK=-100, KKZ=-100",
                                   "UPDATE E3 SET UPK=1, U=0, P=0"}) {
        SCOPED_TRACE(statements);
        TestDatabase db;
        wall(db, 2);
        sql(db, statements);
        EXPECT_TRUE(InputCheck().findings().isEmpty()) << s(InputCheck().findings().join('\n'));
    }
}

// Before, a method other than 0, 1 or 2 calculated nothing and ended True:
// no result rows, yet the results marked current and pages with empty
// diagrams.
TEST_F(SpoiltDataSets, AnUnknownMethodIsTheOneFinding)
{
    expectRefused(2, "UPDATE E2 SET BVERF=7",
                  "Reiter „Allgemeine Daten“, Feld „Berechnungsverfahren“: Das Berechnungsverfahren 7 ist unbekannt; "
                  "gerechnet wird nach „Vorgegebene Belastungen“ (0), „Vorgegebene Verschiebungen“ (1) oder "
                  "„Verschiebungsabhängige Belastungen“ (2).");
    // What else a data set needs depends on its method: nothing more is
    // judged.
    expectRefused(0, "UPDATE E2 SET BVERF=-1, L=0, NMAX=NULL",
                  "Reiter „Allgemeine Daten“, Feld „Berechnungsverfahren“: Das Berechnungsverfahren -1 ist unbekannt; "
                  "gerechnet wird nach „Vorgegebene Belastungen“ (0), „Vorgegebene Verschiebungen“ (1) oder "
                  "„Verschiebungsabhängige Belastungen“ (2).");
}

// Before, 16383 sections or more gave overflow boxes on every page and
// 32767 made the calculation fail.
TEST_F(SpoiltDataSets, MoreSectionsThanTheFormTakesAreRefusedWithItsLimit)
{
    expectRefused(2, "UPDATE E2 SET IT=16383",
                  "Reiter „Allgemeine Daten“, Feld „Anzahl der Abschnitte“: Die Anzahl der Abschnitte ist 16383; das "
                  "Eingabeformular lässt höchstens 10000 zu.");
    expectRefused(0, "UPDATE E2 SET STPA=1, IT=32767",
                  "Reiter „Allgemeine Daten“, Feld „Anzahl der Abschnitte“: Die Anzahl der Abschnitte ist 32767; das "
                  "Eingabeformular lässt höchstens 10000 zu.");
    // The form's own limit passes; strips adapted to the pressures have no
    // number of sections.
    for (const auto& [method, statements] : {std::pair{1, "UPDATE E2 SET IT=10000"},
                                             std::pair{0, "UPDATE E2 SET STPA=0, IT=30000"}}) {
        TestDatabase db;
        wall(db, method);
        sql(db, statements);
        EXPECT_TRUE(InputCheck().findings().isEmpty()) << statements;
    }
}

TEST_F(SpoiltDataSets, TheRefusalSpeaksEnglishWhenTheProgramDoes)
{
    TestDatabase db;
    wall(db, 2);
    sql(db, "UPDATE E5 SET GAO=NULL; UPDATE E2 SET IT=20000; UPDATE E4 SET K=NULL WHERE I0=1");
    ProgramSettings::current().SPRACHE = 1;
    EXPECT_EQ(s(InputCheck().findings().join(QLatin1Char('\n'))),
              "tab \"general data\", field \"Anzahl der Abschnitte\": the number of sections is 20000; the input form "
              "allows at most 10000.\n"
              "tab \"soil parameter\", column \"γo [kN/m³]\", soil 0: the value is missing.\n"
              "tab \"soil layer\", time step 1, layer Lfd. Nr. 0: the side (left or right) is missing.");
    sql(db, "UPDATE E2 SET BVERF=5");
    EXPECT_EQ(s(InputCheck().findings().join(QLatin1Char('\n'))),
              "tab \"general data\", field \"Berechnungsverfahren\": the calculation method 5 is unknown; the methods "
              "are \"preset loadings\" (0), \"preset displacements\" (1) and \"displace depending loadings\" (2).");
    sql(db, "UPDATE E2 SET BVERF=NULL");
    EXPECT_EQ(s(InputCheck().findings().join(QLatin1Char('\n'))),
              "tab \"general data\", field \"Berechnungsverfahren\": the value is missing; the methods are \"preset "
              "loadings\" (0), \"preset displacements\" (1) and \"displace depending loadings\" (2).");
    sql(db, "UPDATE E2 SET BVERF=2; UPDATE E4 SET K='x' WHERE I0=1");
    EXPECT_EQ(s(InputCheck().findings().join(QLatin1Char('\n'))),
              "tab \"general data\", field \"Anzahl der Abschnitte\": the number of sections is 20000; the input form "
              "allows at most 10000.\n"
              "tab \"soil parameter\", column \"γo [kN/m³]\", soil 0: the value is missing.\n"
              "tab \"soil layer\", time step 1, layer Lfd. Nr. 0: the side (left or right) \"x\" is not a finite "
              "number.");
}

// Before, the message said only "Stütze außerhalb der Wandfläche
// angegeben!", with nothing to find the support by.
TEST_F(SpoiltDataSets, ASupportOutsideTheWallIsNamedByItsRowAndStep)
{
    const struct {
        const char* spoil;
        const char* message;
    } cases[] = {
        {"UPDATE E3 SET Z=7.5",
         "Stütze außerhalb der Wandfläche angegeben!\n\nReiter „Stützelemente“, Zeitschritt 1, Lfd. Nr. 0, Stütze 0: "
         "z = 7.5 m liegt nicht zwischen dem Wandkopf (0 m) und dem Wandfuß (6 m)."},
        // A second support from step 2 on, in the second row of its step.
        {"INSERT INTO E3 (ID, I0, I1, K, UPK, Z, U, P, KK, KKZ) VALUES (1, 2, 1, 1, 3, -1, 0, 0, -8000, -8000)",
         "Stütze außerhalb der Wandfläche angegeben!\n\nReiter „Stützelemente“, Zeitschritt 2, Lfd. Nr. 1, Stütze 1: "
         "z = -1 m liegt nicht zwischen dem Wandkopf (0 m) und dem Wandfuß (6 m)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        TestDatabase db;
        wall(db, 2);
        sql(db, c.spoil);
        boxes.clear();
        boxes.answer(vb::OK);
        clsBERECHNEN calculation;
        EXPECT_FALSE(calculation.BERECHNUNG());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(text(0)), c.message);
        EXPECT_EQ(s(title(0)), "TRAVENNA");
    }
}

// Whatever escapes the gateway's write of a result row (here its own error
// box, which cannot be shown) reaches the step's error box, where Cancel
// ends the run. Before, it was dropped: the row was lost without a word and
// the run went on.
TEST_F(SpoiltDataSets, AFailureWritingAResultRowEndsTheRunAsAFailedStepDoes)
{
    struct BrokenDataErrorBox final : MessageService {
        MessageService* previous = MessageService::installed();
        BrokenDataErrorBox() { MessageService::install(this); }
        ~BrokenDataErrorBox() override { MessageService::install(previous); }
        int show(const MessageRequest& request) override
        {
            if (request.title == QStringLiteral("Datenfehler"))
                throw RuntimeError(vberr::InternalError, QStringLiteral("Das Meldungsfenster fehlt."));
            return previous->show(request);
        }
        std::optional<QString> input(const QString& prompt, const QString& title, const QString& text) override
        {
            return previous->input(prompt, title, text);
        }
    };
    TestDatabase db;
    wall(db, 2);
    // The working copy refuses one row of the shear and moment line.
    db.connection()->execute(QStringLiteral(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON A7 WHEN NEW.I1 = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const BrokenDataErrorBox broken;
    boxes.answer(vb::Cancel);
    clsBERECHNEN calculation;
    EXPECT_FALSE(calculation.BERECHNUNG());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "Auswerten/Neuberechnen");
    EXPECT_EQ(s(text(0)), s(QStringLiteral("VB-Fehler:%1\nDas Meldungsfenster fehlt.").arg(vberr::InternalError)));
    EXPECT_EQ(db.count(QStringLiteral("A7"), QStringLiteral("I0=0 AND I1>3")), 0) << "the run ended there";
}

}  // namespace
