#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <array>
#include <cstdint>

class OutputPage;
class PageHost;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The page switcher: a small modeless dialog over the output pages. It
// shows how many pages are loaded, proposes the number of the page on
// screen, and on OK shows the chosen page maximised and hides the others.
// Pages are numbered in page order, as the print dialog numbers them.
//
// It keeps the pages it found when it opened; a page closed meanwhile is
// passed over. It closes itself (and is freed later) on OK and Abbrechen.
class frmANZEIGEN : public QDialog {
    Q_OBJECT
public:
    // `pages` in page order, `activePage` the page on screen (or nullptr),
    // sprache 1 English, 3 German.
    frmANZEIGEN(const QList<OutputPage*>& pages, const OutputPage* activePage, PageHost* host, int16_t sprache,
                QWidget* owner);

    // Near the lower right corner of the screen, with the page number
    // selected: done each time the dialog becomes active.
    void place();
    // The number in the field made valid: a text that is not a number
    // gives 1, otherwise the number rounded, limited to 1 .. N.
    void correctNumber();

    void cmdOK_Click();
    void cmdABBRECHEN_Click();

    std::array<QLabel*, 2> lblSEITEN;
    QLabel* lblSEITE;
    QLineEdit* txtSEITE;
    QFrame* Line1;
    QPushButton* cmdOK;
    QPushButton* cmdABBRECHEN;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<OutputPage>> m_pages;
    PageHost* m_host;
};
