#pragma once

#include "Progress.h"

#include <QWidget>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QProgressBar;

// The start screen: fills the main window whenever no page or input form is
// in front, shows the maker's header, the product title and the version, and
// carries the program's one progress bar pgbBERECHNEN (0 to 100), which the
// calculation and the page builders move through progress::setValue().
class mdiAUTOSTART : public QWidget, public ProgressSink {
    Q_OBJECT
public:
    explicit mdiAUTOSTART(QWidget* parent = nullptr);
    ~mdiAUTOSTART() override;

    // Fills the labels in the language sprache (1 English, 3 German) and
    // lays the controls out once for the main window's inner size (pixels).
    // The layout is not repeated when the main window changes its size.
    void load(int16_t sprache, QSize innerSizePx);

    void setProgressValue(double value) override;
    // While the program waits, the bar runs as a busy indicator.
    void setWaiting(bool waiting) override;

    QFrame* fraKOPF;
    std::array<QLabel*, 4> lblKOPF;
    QLabel* imgZEMO;
    QLabel* lblTITEL;
    QLabel* lblUNTERTITEL;
    QLabel* imgDIA;
    QLabel* lblVERSION;
    QProgressBar* pgbBERECHNEN;

private:
    int m_valueBeforeWait = 0;
    int m_waits = 0;  // waits in progress (one may start while another runs)
};
