#pragma once

#include <QDialog>
#include <QList>
#include <cstdint>
#include <memory>

class CheckBoxAdapter;
class ComboBoxAdapter;
class PictureBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class clsDATEN;
class mdiSEITE4;

// "Kontextmenü Mob.fkt.": the modal dialog of the mobilisation diagrams
// (figures 41 and 42). It chooses the wall section (A1.AKTIT), the step
// arrows and the iteration path (A1.BOA1, BOA2), how both diagrams take
// their axis ranges (A1.BOA5, with the preset ranges in the view records 41
// and 42) and the time steps drawn (A9_1.BOAKT). The time-step list shows
// the marks of the clicked side; OK gives both sides these marks.
//
// It answers through the page's Tag: "OK" after OK, "Abbrechen" after
// Cancel; its close box answers nothing and writes nothing.
//
// Stored values and option buttons: "Mob.fkt." 2, "Iteration" 3,
// "Iteration+Mob.fkt." 0, "Vorgaben" 1. Choosing a section puts the mode
// back to "Iteration+Mob.fkt.".
class frmKONTEXT42 : public QDialog {
    Q_OBJECT
public:
    // Opened from the clicked figure box: its Tag "41" is the left side,
    // "42" the right. Loads at once (lists, stored choices).
    frmKONTEXT42(mdiSEITE4& page, const PictureBox& clicked, QWidget* owner = nullptr);
    ~frmKONTEXT42() override;

    // The side whose marks the time-step list shows.
    int16_t K() const { return m_K; }

    // The entries of the range lists, in their order (the dialog shows
    // them in the locale's number format).
    static const QList<float>& XMIN_LIST();
    static const QList<float>& XDIFF_LIST();
    static const QList<float>& YMIN_LIST();
    static const QList<float>& YDIFF_LIST();

    // The controls, by their names.
    QTabWidget* SSTab = nullptr;
    QRadioButton* optBOA5[4] = {nullptr, nullptr, nullptr, nullptr};
    QGroupBox* fraVORGABEN = nullptr;  // the frame "Vorgaben"
    QComboBox* cboXMIN = nullptr;
    QComboBox* cboXDIFF = nullptr;
    QComboBox* cboYMIN = nullptr;
    QComboBox* cboYDIFF = nullptr;
    QComboBox* cboAKTIT = nullptr;
    QCheckBox* chkBOA1 = nullptr;
    QCheckBox* chkBOA2 = nullptr;
    QListWidget* lstBOAKT = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdABBRECHEN = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The tabs' pages, built in their order.
    QWidget* scalesTab();
    QWidget* elementsTab();
    QWidget* stepsTab();
    void Form_Load();
    void cboAKTIT_Click();
    void optBOA5_Click(int index);
    void cmdOK_Click();
    void cmdABBRECHEN_Click();
    void placeOnScreen();

    mdiSEITE4& m_page;
    const PictureBox& m_clicked;
    std::unique_ptr<clsDATEN> m_A1, m_A9_1, m_G0;
    std::unique_ptr<ComboBoxAdapter> m_cboAKTIT;
    std::unique_ptr<CheckBoxAdapter> m_chkBOA1, m_chkBOA2;
    int16_t m_K = 1;
    // The ranges of view record 42 as they were at the opening.
    float m_XMIN = 0, m_XMAX = 0, m_YMIN = 0, m_YMAX = 0;
};
