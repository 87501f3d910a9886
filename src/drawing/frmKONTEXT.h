#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QWidget;

// The page-layout dialog: the page's background colour, its figure boxes'
// colour, and whether the page shows its header and footer and its page
// number. One dialog at a time, modeless and without an owner; a background
// click on a page hands it the page's settings and shows it.
//
// The dialog belongs to the page that opened it: OK applies the settings to
// that page only (through PageLayoutTarget), and the dialog closes when that
// page closes. OK and Cancel close it; the next opening starts afresh.
class frmKONTEXT : public QDialog {
    Q_OBJECT
public:
    // The page's hand-over: the check boxes' Tags ("1" shown, "0" not) and
    // the two colours, then the dialog is shown (a further click while it is
    // open sets them anew and binds it to the clicking page).
    static frmKONTEXT* openFor(QWidget* page, bool headerFlag, bool numberingFlag, long pageColour,
                               long boxColour);
    // The dialog now open, or nullptr.
    static frmKONTEXT* current();

    ~frmKONTEXT() override;

    // The controls, by their names.
    QGroupBox* fraSKALEN = nullptr;
    QPushButton* cmdFARBEN[2] = {nullptr, nullptr};
    QCheckBox* chkBOKF = nullptr;
    QCheckBox* chkBOKFS = nullptr;
    QWidget* fraSCHALTFLAECHEN = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdABBRECHEN = nullptr;

    // The Tags of the two check boxes and the colours the two colour
    // dialogs hold.
    QString chkBOKFTag = QStringLiteral("1");
    QString chkBOKFSTag = QStringLiteral("1");
    long cdlFARBEN[2] = {0xFFFFFF, 0xFFFFFF};
    QString cdlFARBENTitle(int i) const { return m_colourTitles[i]; }

    QWidget* page() const { return m_page; }

public slots:
    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    frmKONTEXT();
    void Form_Activate();
    void chkBOKF_Click();
    void cmdFARBEN_Click(int index);
    void cmdOK_Click();
    void cmdABBRECHEN_Click();
    void stayInPlace();
    void unload();

    QPointer<QWidget> m_page;
    QString m_colourTitles[2];
};
