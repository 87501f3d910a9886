#pragma once

#include "Connection.h"
#include "FileErrors.h"
#include "HeldName.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class WaitPointer;

// The data-set transfer between the current project (the working copy,
// cnnX) and another project's database: export copies the data sets selected
// on the right into the other project, import copies those selected on the
// left into the working copy. A copied data set gets a new ID in the target
// and brings its rows of all 28 tables; a label the target has is refused.
//
// Before copying, the two databases' tables are compared; each data set is
// copied in one transaction on the target, so a failure or Cancel leaves no
// half data set there. Every value enters its target column converted as
// every write of the program converts it: one the column cannot hold (a
// text in a number column, a label longer than its column) ends that data
// set's copy with the copy's error box. The arrows work only with another project open and
// real entries selected.
//
// The other project's database lies where other accounts may write: its
// name is followed by the rule for links once, when its folder is chosen
// (a link on its way only where its maker could read the file himself, and
// for an export write it too), and the file it led to is opened then, in
// the folder held, and used through that descriptor alone. A link refused
// is named in a box and nothing of its file is listed; a link its maker
// may read through but not write leaves the project listed and open to
// import, and refuses each export with its box. Before each export and
// import the name must still lead where it led (the same links, the same
// file in the folder held): else nothing is copied, and the folder is to be
// chosen again. A file of more than one name is not opened where an export
// could write it: what went into it would stand under its other names too,
// in another project, say.
class frmEXPIMP : public QDialog {
    Q_OBJECT
public:
    struct Context {
        QString& tag;               // the main window's Tag: "OK" when another project was opened
        ConnectionPtr cnnX;         // the working copy
        QString workingCopy;        // its path (never the other project)
        QString projectFolder;      // PROJEKTSPFAD/PROJEKT
        QString project;            // PROJEKT
    };
    frmEXPIMP(Context context, QWidget* owner);
    ~frmEXPIMP() override;

    QGroupBox* fraEXP = nullptr;
    QLabel* lblORDNER = nullptr;      // the other project's folder
    QPushButton* cmdORDNER = nullptr; // chooses it
    QListWidget* lstEXP = nullptr;
    QGroupBox* fraIMP = nullptr;
    QListWidget* lstIMP = nullptr;
    QPushButton* cmdEXP = nullptr;
    QPushButton* cmdIMP = nullptr;
    QPushButton* cmdSCHLIESSEN = nullptr;

    bool BOOFFEN = false;
    static QStringList TABELLEN();

    // A folder was chosen: its TRAVENNA.mdb becomes the other project.
    void dirEXP_Change(const QString& folder);

    void cmdEXP_Click();
    void cmdIMP_Click();
    void cmdSCHLIESSEN_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The dialog's parts, made in this order: the other project's frame,
    // the current project's frame, the arrows and the close button; then
    // their signals; then the captions in the program's language, the
    // current project's data sets and the arrows.
    void buildExternalFrame();
    void buildCurrentFrame();
    void buildButtons();
    void connectControls();
    void loadCaptionsAndList();
    void LISTEFUELLEN(const ConnectionPtr& db, QListWidget* list);
    void DATENSAETZEKOPIEREN(const ConnectionPtr& source, QListWidget* sourceList, const ConnectionPtr& target);
    // One data set into the target, in one transaction: false when the user
    // chose Cancel (the whole copy ends).
    // The hourglass of the whole copy gives way to the default pointer
    // while a box waits for the answer.
    bool copyOne(const ConnectionPtr& source, int32_t id, const ConnectionPtr& target, WaitPointer& wait);
    void updateArrows();
    // The other project's database (candidate) is not opened, for the
    // reason refused gives: one box says so, and nothing of it is listed.
    void notOpened(const QString& candidate, const RuntimeError& refused);
    // "" while the other project's name leads where it led when its folder
    // was chosen (the same links, the same file in the folder held), else
    // what lies there now, in words.
    QString turnedSinceChosen() const;
    // Whether it still does; else a box says so, naming what was not done
    // (an export or an import), and the other project is forgotten.
    bool otherStillAsChosen(bool exporting);
    // Closes the other project and lists nothing of it: it is to be chosen
    // again.
    void forgetOther();

    Context m_context;
    ConnectionPtr m_other;
    // The other project's database as its name led when its folder was
    // chosen, and why nothing may be exported into it (a link on the way
    // that leads only where its maker may read, or a file this account may
    // not write, which is only read).
    std::optional<files::HeldName> m_held;
    std::optional<files::FileError> m_noExport;
    QString m_folder;
};
