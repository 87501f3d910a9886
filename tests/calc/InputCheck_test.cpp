// What cannot be calculated is refused before anything is calculated: one
// message that names each value and the tab and field (or grid column and
// row) of the input form where it is mended, in the program's language. The
// walls are those of the demo project, each spoiled in one way, as a foreign
// writer or a damaged file would leave them (a text "NaN" in a number column,
// an infinity stored as 9e999).

#include "DemoWall.h"
#include "InputCheck.h"
#include "ProgramSettings.h"
#include "ProgressRecorder.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "clsBERECHNEN.h"

#include <gtest/gtest.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

using demowall::sql;
using demowall::wall;

class InputCheckTest : public demowall::RefusalTest {};

TEST_F(InputCheckTest, WhatNoMethodCanCalculateIsRefusedWithWhereToMendIt)
{
    const struct Case {
        int method;
        const char* spoil;
        const char* finding;  // the one line of the message
    } cases[] = {
        // A soil weight and a strut depth that are no numbers.
        {2, "UPDATE E5 SET GAO='NaN' WHERE BNR=0",
         "Reiter „Bodenkennwerte“, Spalte „γo [kN/m³]“, Boden 0: Der Wert „NaN“ ist keine endliche Zahl."},
        {2, "UPDATE E3 SET Z='NaN'",
         "Reiter „Stützelemente“, Spalte „z [m]“, Zeitschritt 1, Stütze 0: Der Wert „NaN“ ist keine endliche Zahl."},
        {2, "UPDATE E5 SET GAO=9e999 WHERE BNR=0",
         "Reiter „Bodenkennwerte“, Spalte „γo [kN/m³]“, Boden 0: Der Wert „inf“ ist keine endliche Zahl."},
        {0, "UPDATE E2 SET EPS='NaN'",
         "Reiter „Auswertevorgaben“, Feld „Iterationsgenauigkeit“: Der Wert „NaN“ ist keine endliche Zahl."},
        {1, "UPDATE E8 SET DEAL=-9e999",
         "Reiter „Verschiebungen“, Feld „Drehung um einen Punkt: α [°]“: Der Wert „-inf“ ist keine endliche Zahl."},
        {0, "UPDATE E2 SET L=1e300",
         "Reiter „Allgemeine Daten“, Feld „Wandlänge [m]“: Der Wert 1E+300 ist zu groß."},
        // Wall length.
        {2, "UPDATE E2 SET L=0",
         "Reiter „Allgemeine Daten“, Feld „Wandlänge [m]“: Die Wandlänge ist 0 m; sie muss größer als 0 sein."},
        {0, "UPDATE E2 SET L=-2.5",
         "Reiter „Allgemeine Daten“, Feld „Wandlänge [m]“: Die Wandlänge ist -2.5 m; sie muss größer als 0 sein."},
        // Sections: at least the three the input form asks for, whatever
        // the method (two would leave the spring beam without a bending row).
        {2, "UPDATE E2 SET IT=2",
         "Reiter „Allgemeine Daten“, Feld „Anzahl der Abschnitte“: Die Anzahl der Abschnitte ist 2; das "
         "Eingabeformular verlangt mindestens 3."},
        {1, "UPDATE E2 SET IT=0",
         "Reiter „Allgemeine Daten“, Feld „Anzahl der Abschnitte“: Die Anzahl der Abschnitte ist 0; das "
         "Eingabeformular verlangt mindestens 3."},
        {1, "UPDATE E2 SET IT=2",
         "Reiter „Allgemeine Daten“, Feld „Anzahl der Abschnitte“: Die Anzahl der Abschnitte ist 2; das "
         "Eingabeformular verlangt mindestens 3."},
        {0, "UPDATE E2 SET STPA=1, IT=2",
         "Reiter „Allgemeine Daten“, Feld „Anzahl der Abschnitte“: Die Anzahl der Abschnitte ist 2; das "
         "Eingabeformular verlangt mindestens 3."},
        // Soil.
        {1, "DELETE FROM E4 WHERE K=1",
         "Reiter „Schichtenaufbau“, linke Seite: Es ist keine Bodenschicht angegeben; das Verfahren „Vorgegebene "
         "Verschiebungen“ braucht Boden auf beiden Seiten."},
        {2, "UPDATE E4 SET BNR=7 WHERE K=2",
         "Reiter „Schichtenaufbau“, Spalte „Boden Nr.“, rechte Seite, Zeitschritt 0, Schicht Lfd. Nr. 0: Für den "
         "Boden 7 sind auf dem Reiter „Bodenkennwerte“ keine Bodenkennwerte angegeben."},
        {2, "UPDATE E5 SET PH=90",
         "Reiter „Bodenkennwerte“, Spalte „φ [°]“, Boden 0: Der Reibungswinkel ist 90°; er muss kleiner als 90° "
         "sein."},
    };
    for (const Case& c : cases)
        expectRefused(c.method, c.spoil, c.finding);
}

TEST_F(InputCheckTest, EveryFindingIsListedInTheOrderOfTheTabs)
{
    TestDatabase db;
    wall(db, 1);
    db.insert(QStringLiteral("E9"), {{"ID", 1}, {"I0", 0}, {"K", 2}, {"P", 5.0}});
    sql(db, "UPDATE E9 SET P='abc' WHERE K=2");
    sql(db, "UPDATE E5 SET PH=95 WHERE BNR=1");
    sql(db, "UPDATE E2 SET L=0");
    EXPECT_EQ(InputCheck().findings().join(QLatin1Char('\n')).toStdString(),
              (QStringList{
                  "Reiter „Allgemeine Daten“, Feld „Wandlänge [m]“: Die Wandlänge ist 0 m; sie muss größer als 0 sein.",
                  "Reiter „Bodenkennwerte“, Spalte „φ [°]“, Boden 1: Der Reibungswinkel ist 95°; er muss kleiner als "
                  "90° sein.",
                  "Reiter „Auflasten“, Spalte „p [kN/m²]“, rechte Seite: Der Wert „abc“ ist keine endliche Zahl.",
              })
                  .join(QLatin1Char('\n'))
                  .toStdString());
}

TEST_F(InputCheckTest, TheMessageSpeaksEnglishWhenTheProgramDoes)
{
    TestDatabase db;
    wall(db, 1);
    sql(db, "UPDATE E10 SET Z='NaN' WHERE K=2");
    sql(db, "UPDATE E2 SET IT=0");
    ProgramSettings::current().SPRACHE = 1;
    boxes.answer(vb::OK);
    clsBERECHNEN calculation;
    EXPECT_FALSE(calculation.BERECHNUNG());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)), "The data set cannot be calculated:\n"
                          "\n• tab \"general data\", field \"Wasserspiegel, rechte Seite: z [m]\": the value \"NaN\" "
                          "is not a finite number."
                          "\n• tab \"general data\", field \"Anzahl der Abschnitte\": the number of sections is 0; "
                          "the input form asks for at least 3."
                          "\n\nPlease open the data set (File/Open), correct the input and calculate again.");
}

TEST_F(InputCheckTest, WhatAMethodDoesNotReadIsNotLookedAt)
{
    TestDatabase db;
    // The given-loads wall has no soil and no prescribed displacement; a
    // spoilt value in those tables, or a method that runs nothing, stops
    // nothing.
    wall(db, 0);
    db.insert(QStringLiteral("E5"), {{"ID", 1}, {"BNR", 0}, {"PH", 95.0}});
    db.insert(QStringLiteral("E8"), {{"ID", 1}});
    sql(db, "UPDATE E8 SET U='NaN'");
    sql(db, "UPDATE E2 SET V='NaN', W=9e999");
    EXPECT_TRUE(InputCheck().findings().isEmpty());
    // A method that runs nothing is the one finding: what else a data set
    // needs depends on its method.
    sql(db, "UPDATE E2 SET BVERF=3, L=0");
    EXPECT_EQ(InputCheck().findings().size(), 1);
    // Strips adapted to the pressures need no number of sections.
    sql(db, "UPDATE E2 SET BVERF=0, L=9.3, STPA=0, IT=0");
    EXPECT_TRUE(InputCheck().findings().isEmpty());
    clsBERECHNEN calculation;
    EXPECT_TRUE(calculation.BERECHNUNG());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
}

// The methods given soil take each side's pressure from its layers and
// their soils: without soil parameters, or without a layer on a side, the
// data set is refused before anything is calculated, naming the tab and the
// side. Before, the displacement-dependent method calculated a wall without
// layers into a page of zeros without a word, or, with its strut, refused
// it as a wall that finds no equilibrium. Given loads take the pressures as
// entered and need no soil.
TEST_F(InputCheckTest, AMethodThatNeedsSoilRefusesAWallWithoutIt)
{
    auto layers = [](int method, const char* side) {
        return QStringLiteral("Reiter „Schichtenaufbau“, %1: Es ist keine Bodenschicht angegeben; das Verfahren „%2“ "
                              "braucht Boden auf beiden Seiten.")
            .arg(QString::fromUtf8(side), InputCheck::methodName(method));
    };
    auto soils = [](int method) {
        return QStringLiteral("Reiter „Bodenkennwerte“: Es sind keine Bodenkennwerte angegeben; das Verfahren „%1“ "
                              "braucht Boden auf beiden Seiten.")
            .arg(InputCheck::methodName(method));
    };
    const struct Case {
        int method;
        const char* spoil;
        QStringList findings;
    } cases[] = {
        // The demo pit without its layers, with its strut; and without the
        // strut too (nothing would hold or load it: all zeros).
        {2, "DELETE FROM E4", {layers(2, "linke Seite"), layers(2, "rechte Seite")}},
        {2, "DELETE FROM E4; DELETE FROM E3", {layers(2, "linke Seite"), layers(2, "rechte Seite")}},
        // One side without layers, in every time step.
        {2, "DELETE FROM E4 WHERE K=2", {layers(2, "rechte Seite")}},
        {2, "DELETE FROM E4 WHERE K=1", {layers(2, "linke Seite")}},
        // No soil parameters: one finding on their tab, none for each soil
        // number the layers name.
        {2, "DELETE FROM E5", {soils(2)}},
        {2, "DELETE FROM E5; DELETE FROM E4", {soils(2), layers(2, "linke Seite"), layers(2, "rechte Seite")}},
        {1, "DELETE FROM E5", {soils(1)}},
        {1, "DELETE FROM E4", {layers(1, "linke Seite"), layers(1, "rechte Seite")}},
        {1, "DELETE FROM E4 WHERE K=2", {layers(1, "rechte Seite")}},
    };
    for (const Case& c : cases)
        expectRefused(c.method, c.spoil, c.findings);
    // In English where the program speaks it.
    {
        TestDatabase db;
        wall(db, 2);
        sql(db, "DELETE FROM E4 WHERE K=1; DELETE FROM E5");
        ProgramSettings::current().SPRACHE = 1;
        EXPECT_EQ(s(InputCheck().findings().join(QLatin1Char('\n'))),
                  "tab \"soil parameter\": no soil parameters are given; the method \"displace depending loadings\" "
                  "needs soil on both sides.\n"
                  "tab \"soil layer\", left side: no soil layer is given; the method \"displace depending loadings\" "
                  "needs soil on both sides.");
    }
    // Given loads take the pressures as entered: their demo wall has no soil
    // layers and no soil parameters, and is calculated.
    expectCalculated(0, "");
}

TEST_F(InputCheckTest, ALongListEndsWithHowManyMore)
{
    TestDatabase db;
    wall(db, 0);
    sql(db, "UPDATE E6 SET Z='x', EEGV='x', EEGH='x'");
    const QStringList found = InputCheck().findings();
    ASSERT_GT(found.size(), 12);
    const QString message = InputCheck().message();
    EXPECT_EQ(message.count(QStringLiteral("\n• ")), 13);
    EXPECT_TRUE(message.contains(QStringLiteral("\n• ... und %1 weitere.").arg(found.size() - 12)));
    ProgramSettings::current().SPRACHE = 1;
    EXPECT_TRUE(InputCheck().message().contains(QStringLiteral("\n• ... and %1 more.").arg(found.size() - 12)));
}

}  // namespace
