#pragma once

#include "DiagramDialog.h"
#include "XMinList.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class ComboBoxAdapter;
class OutputPage;
class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

// The axis-minimum dialog of a diagram whose x axis is always symmetric
// about 0 (shear force, moment, displacement, bedding forces): the engineer
// picks a negative x minimum, OK stores it with the symmetric maximum in the
// figure's view row (G0), asks for new scales, switches the diagrams to
// their stored ranges (A1.BOA4 = 1) and redraws the figure on the page that
// opened the dialog.
//
// One design, one configuration per figure:
//     frmKONTEXTACHSE::showFor(frmKONTEXTACHSE::figure14(), page);
// A new diagram fills a Configuration the same way (caption, figure, list
// of minima, list width, comparison, left edge).
class frmKONTEXTACHSE : public DiagramDialog {
    Q_OBJECT
public:
    struct Configuration {
        QString caption;                      // the window's caption
        int16_t figure = 0;                   // G0.IDOBJEKT, and the figure redrawn
        QStringList entries;                  // the x minima offered, as text
        int listWidthTwips = 1005;            // width of the list
        xmin::Match match = xmin::Match::ByText;  // how the stored minimum is found
        double leftFactor = 0;                // left edge, as a fraction of the screen width
    };
    static Configuration figure14();
    static Configuration figure15();
    static Configuration figure16();
    // The bedding diagram of result page 2.
    static Configuration figure23();

    // Loads the dialog for the figure of `page` (the page whose figure box
    // was clicked): fills the list and selects the stored minimum. Owner:
    // the window that owns the pages' dialogs.
    frmKONTEXTACHSE(const Configuration& configuration, OutputPage* page, QWidget* owner = nullptr);
    ~frmKONTEXTACHSE() override;

    // Shows the dialog modal, owned by the page host's dialog owner, and
    // returns when it is closed.
    static void showFor(const Configuration& configuration, OutputPage* page);

    const Configuration& configuration() const { return m_config; }
    // The minimum read from the figure's view row at loading.
    float storedMinimum() const { return m_XMIN; }

    // The controls, by their names.
    QGroupBox* fraREITER = nullptr;
    QLabel* lblXACHSE = nullptr;
    QLabel* lblXMIN = nullptr;
    QComboBox* cboXMIN = nullptr;
    QLabel* lblSY = nullptr;
    ComboBoxAdapter& XMIN() { return *m_cboXMIN; }

protected:
    void cmdOK_Click() override;

private:
    void Form_Load();
    void XMINWAEHLEN();

    Configuration m_config;
    QPointer<OutputPage> m_page;
    std::unique_ptr<ComboBoxAdapter> m_cboXMIN;
    float m_XMIN = 0;
};
