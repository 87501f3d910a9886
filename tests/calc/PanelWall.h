#pragma once

// The panel of walls of the displacement-dependent method
// (tests/calc/reference/wall_panel.json), and a fixture that calculates one
// of its walls by its number.

#include "CaseName.h"
#include "ScriptedDialogs.h"
#include "WallDataSet.h"
#include "WallPanel.h"

#include <gtest/gtest.h>

inline const WallPanel& panel()
{
    static const WallPanel p(QStringLiteral(TRAVENNA_WALL_PANEL));
    return p;
}

// The walls whose law goes the wrong way somewhere, and the one message
// that names where. Both have a surcharge on the left that counts twice in
// the active limit (KAV = Ka), so that near the ground surface the active
// limit lies above the at-rest force; the top of the wall moves right,
// away from that soil (soil 0).
//  - "surcharge counted twice": 15 kN/m2, phi 30, Ka 0.333, dz 0.25: the
//    active limit (0.333 s + 0.333 * 15) exceeds the at-rest force 0.5 s
//    (s = 15 + 18 z) for z < 0.833 m, sections 0 to 2 (mid-points 0.125,
//    0.375, 0.625), 0 to 0.75 m;
//  - "surcharge on the retained side": 10 kN/m2, Ka 0.3, dz 0.5: 0.3 s + 3
//    > 0.5 s for s < 15, z < 0.278 m: section 0 only, 0 to 0.5 m.
// Both move beyond their small active limit displacements (0.002 or 0.01
// times the depth), where the falling branch has ended: no "KMF > 0".
inline QString expectedMessage(const QString& wall)
{
    QString bottom, sections;
    if (wall == QLatin1String("surcharge counted twice")) {
        bottom = QStringLiteral("0.75");
        sections = QStringLiteral("0 - 2");
    } else if (wall == QLatin1String("surcharge on the retained side")) {
        bottom = QStringLiteral("0.50");
        sections = QStringLiteral("0");
    } else {
        return {};
    }
    return QStringLiteral("Die Mobilisierungsfunktion des Erddrucks läuft an diesen Stellen in die falsche Richtung, "
                          "weil ein Grenzwert auf der falschen Seite des Erdruhedrucks liegt:\n"
                          "Zeitschritt 1, linke Seite, z = 0.00 bis %1 m, Boden 0: aktiver Grenzwert über dem "
                          "Erdruhedruck\n\n"
                          "Wo die Wand den Boden dort zu einem solchen Grenzwert hin bewegt, hält die Berechnung den "
                          "Erddruck auf seinem Wert zu Beginn des Zeitschritts (anfangs dem Erdruhedruck) fest, und "
                          "dieser Boden trägt dort nichts zur Bettung bei. Die Ergebnisse rechnen dort also mit einem "
                          "kleineren Erddruck als dem eingegebenen aktiven Grenzwert; gelten die eingegebenen "
                          "Grenzwerte, liegen die Ergebnisse damit auf der unsicheren Seite.\n\n"
                          "Zu prüfen: auf dem Reiter „Bodenkennwerte“ in der Zeile lfd. Nr. 0 die Werte Kaγ, Kav, Kac, "
                          "c, φ. Der Erdruhedruck ist σv·(1 − sin φ), der aktive Grenzwert σv·Kaγ + p·Kav + c·Kac, mit "
                          "der lotrechten Spannung σv einschließlich der Auflast p. Die Auflast (Reiter „Auflasten“) "
                          "zählt so zweimal, mit Kaγ + Kav. Damit sie einmal zählt, geben Sie Kav = 0 ein: Sie zählt "
                          "dann in σv mit Kaγ; für einen eigenen Beiwert K der Auflast Kav = K − Kaγ.\n\n"
                          "(Sgn(DEE) <> Sgn(DEX): J = 1, K = 1, I = %2)")
        .arg(bottom, sections);
}

// The name of a case of a test over the panel's walls: the wall's number and
// its name ("3_wall_on_one_strut").
inline std::string panelWallName(const ::testing::TestParamInfo<int>& wall)
{
    return std::to_string(wall.param) + "_" + testName(panel().walls()[size_t(wall.param)].name.toStdString());
}

// The wall of the panel whose number is the test's parameter.
class PanelWallTest : public ScriptedTest, public ::testing::WithParamInterface<int> {
protected:
    const WallPanel::Wall& wall() const { return panel().walls()[size_t(GetParam())]; }
    // Writes the wall into w as data set 1 and calculates it; the message
    // of a wall whose law goes the wrong way is answered with OK.
    bool calculate(WallDataSet& w)
    {
        panel().writeInput(w.db.connection(), wall());
        if (!expectedMessage(wall().name).isEmpty())
            boxes.answer(vb::OK);
        return w.run();
    }
};
