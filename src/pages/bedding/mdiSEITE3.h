#pragma once

#include "TablePage.h"

#include <functional>
#include <vector>

// Result page 3, the result-table page, printed as page 4 of a data set:
// three tables side by side,
//
//   31  "Erd- und Wasserdruck" (methods 0 and 2) or "Erddruck" (method 1)
//   32  "Q- und M-Verlauf" (methods 0 and 2) or "M-Verlauf" (method 1)
//   33  "Biegelinie" (method 0) or "Verschiebungsverlauf" (methods 1 and 2)
//   34  the time-step caption over table 31 (method 2)
//
// Given displacements list every time step one after the other; the
// displacement-dependent method shows the step chosen in the diagram dialog
// of figure 11, as sums or as the changes within it, and its table 32 lists
// the shear force and moment of the section borders with each node's load
// in a row at the node's own depth. Table 31 reads that
// choice at every drawing; 32 to 34 use its copies. For the
// displacement-dependent method the page loads the mobilisation page and
// Page Up shows it.
class mdiSEITE3 : public TablePage {
    Q_OBJECT
public:
    mdiSEITE3();
    ~mdiSEITE3() override;

    void Form_Load() override;
    void BILD(int n, int OBJ, float XDL, float YDO) override;
    using OutputPage::BILD;
    QString printTitle() const override { return QStringLiteral("Drucken von Seite 3"); }

    void BILD31(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD32(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD33(int OBJ = 0, float XDL = 0, float YDO = 0);
    void BILD34(int OBJ = 0, float XDL = 0, float YDO = 0);

protected:
    QList<Figure> printedFigures() const override;
    void SEITENKOPFFUSS(int OBJ) override;
    QString nextPage() const override { return m_BVERF == 2 ? QStringLiteral("mdiSEITE4") : QString(); }
    QString previousPage() const override { return QStringLiteral("mdiSEITE2"); }

private:
    // The bodies of the tables by method.
    Cells givenPressures();
    Cells pressuresOfAllSteps();
    Cells pressuresOfTheStep();
    Cells sectionForces();
    Cells momentsOfAllSteps();
    Cells sectionForcesOfTheStep();
    // What the supports listed in the steps a view of table 32 holds add to
    // its loads, per node 0 .. lastNode.
    std::vector<double> countSupports(int lastNode);
    Cells bendingLine();
    Cells displacementsOfAllSteps();
    Cells displacementsOfTheStep();
    // The rows of the given-displacements tables: every step, node by node
    // within it, each row the step, the node and `columns` values that
    // `value` gives for (column, node, step).
    static Cells everyStep(int T, int N, int columns,
                           const std::function<Variant(int column, int node, int step)>& value);

    // Read at the load: bending stiffness [MNm²], number of sections and
    // wall length [m].
    float m_E = 0, m_IT = 0, m_L = 0;
};
