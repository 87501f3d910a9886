#pragma once

#include "DiagramDialog.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CheckBoxAdapter;
class ComboBoxAdapter;
class OptionButtonAdapter;
class OutputPage;
class StepRunner;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPoint;
class QRadioButton;
class QRect;
class QTabWidget;
class QWidget;
class clsDATEN;

// The diagram dialog of the pressure diagram ("Kontextmenü Diagramme"):
// which elements the system sketches show (E2.BO0 .. BO6), which time step
// the pages show (A1.AKTIZ), sums or changes of the time steps (A1.BOA3) and
// automatic or preset x scaling of the diagrams (A1.BOA4, with the x minimum
// of figure 11 in G0).
//
// Opened from result page 1 (figure 11) or from the input graphics page
// (figure 111); the page that opened it is handed in. Opened from the input
// graphics page it offers the elements and the time step only. OK stores the
// choices and redraws every loaded page that shows them (result pages 1 to 3
// and the input graphics page), so that no two pages, on screen or in one
// printout, show different time steps.
class frmKONTEXT11 : public DiagramDialog {
    Q_OBJECT
public:
    // Loads the dialog for the page that opened it: fills the lists and
    // shows the stored choices.
    explicit frmKONTEXT11(OutputPage* source, QWidget* owner = nullptr);
    ~frmKONTEXT11() override;

    // Shows the dialog modal, owned by the page host's dialog owner, and
    // returns when it is closed.
    static void showFor(OutputPage* source);

    // The figures OK redraws on a page, in their order, for a method (none
    // for a page the dialog does not concern).
    static QList<int> figuresToRedraw(const QString& page, int method);

    // True when opened from result page 1.
    bool fromSystemPage() const { return m_systemPage; }
    int method() const { return m_BVERF; }
    int chosenTimeStep() const { return m_AKTIZ; }

    // The controls, by their names.
    QTabWidget* SSTab = nullptr;
    std::array<QGroupBox*, 2> fraREITER{};
    std::array<QCheckBox*, 7> chkBO{};
    QGroupBox* fraZNR = nullptr;
    QLabel* lblAKTIZ = nullptr;
    QComboBox* cboAKTIZ = nullptr;
    std::array<QRadioButton*, 2> optBOA3{};
    QGroupBox* fraANP = nullptr;
    std::array<QRadioButton*, 2> optBOA4{};
    QGroupBox* fraVOR = nullptr;
    QLabel* lblXACHSE = nullptr;
    QLabel* lblXMIN = nullptr;
    QComboBox* cboXMIN = nullptr;
    QLabel* lblSY = nullptr;
    ComboBoxAdapter& AKTIZ() { return *m_cboAKTIZ; }
    ComboBoxAdapter& XMIN() { return *m_cboXMIN; }

protected:
    void cmdOK_Click() override;
    void done(int result) override;

private:
    // The tabs' controls; places on the tab control lie on a tab's page
    // whose origin is pageOrigin.
    static QRect onTab(const QPoint& pageOrigin, double left, double top, double width, double height);
    void buildElementsTab(QWidget* tab, const QPoint& pageOrigin);
    void buildScalesTab();
    // Loading, in steps: Cancel in any of them leaves it.
    void Form_Load();
    bool openDataObjects(StepRunner& run);
    bool showStoredChoices(StepRunner& run, int16_t& BOA4);
    bool listTimeSteps(StepRunner& run);
    bool fitToMethodAndPage(StepRunner& run);
    void ELEMENTEPRUEFEN();
    std::optional<bool> supportsAtStep();
    void XMINWAEHLEN();
    void cboAKTIZ_Click();
    void optBOA4_Click();
    void redrawPages();

    QPointer<OutputPage> m_source;
    bool m_systemPage = false;
    bool m_loading = false;
    int16_t m_BVERF = 0;
    int16_t m_AKTIZ = 0;
    float m_XMIN = 0;

    std::array<std::unique_ptr<CheckBoxAdapter>, 7> m_chkBO;
    std::array<std::unique_ptr<OptionButtonAdapter>, 2> m_optBOA3, m_optBOA4;
    std::unique_ptr<ComboBoxAdapter> m_cboAKTIZ, m_cboXMIN;

    // Data objects of A1, E2, E3, E4, E7, E9, E10 and G0, from loading to
    // closing.
    std::unique_ptr<clsDATEN> m_A1, m_E2, m_E3, m_E4, m_E7, m_E9, m_E10, m_G0;
};
