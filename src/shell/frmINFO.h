#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class mdiAUTOSTART;

// The info dialog: the maker's identity, the program, its file, its version,
// the legal notice and the developers. Shown modal from the menu entry
// "&Info"; the start screen lends it its title, subtitle and version.
class frmINFO : public QDialog {
    Q_OBJECT
public:
    // Fills itself at once (the dialog's load). autostart is the loaded
    // start screen.
    frmINFO(int16_t sprache, const mdiAUTOSTART* autostart, QWidget* parent = nullptr);

    // The developers' names as the dialog shows them: a text of more than
    // 50 characters is cut after the first comma at position 50 or later,
    // followed by " ..."; without such a comma it stays whole.
    static QString shortenedTrademarks(const QString& trademarks);

    // The maker's legal notice.
    static QString legalNotice(int16_t sprache);

    std::array<QLabel*, 8> lblZEB;
    std::array<QLabel*, 8> lblINFO;
    QLabel* imgZEMO;
    QLabel* imgZEB;
    QFrame* linLINIE;
    QPushButton* cmdSCHLIESSEN;

private:
    void load(int16_t sprache, const mdiAUTOSTART* autostart);
};
