#pragma once

#include "Connection.h"
#include "ShellCommands.h"
#include "ShellEnvironment.h"
#include "WorkingCopy.h"
#include "mdiAUTOSTART.h"

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>

class LauncherHandOff;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class PrinterSurface;
class ShellPageHost;
class StatusPanelBar;
class StepRunner;
class mdiEINGABE;
class frmANZEIGEN;

// The main window: the first object that runs. Its load takes the
// launcher's hand-off, fixes the settings of the running program, makes the
// per-user working copy of the project database and opens it as cnnX, and
// shows the start screen; its close request and unload hand the user back to
// the launcher and remove the working copy. What guards the user's data
// there is the project core's (WorkingCopy, LauncherHandOff, DataSets): the
// window asks it and shows the boxes.
//
// The settings are published in ProgramSettings::current() for everyone
// else; the read members below return them.
class frmMAIN : public QMainWindow, public ShellCommands {
    Q_OBJECT
public:
    // How the window is being closed.
    enum class CloseReason {
        User,    // close box, control menu, Alt+F4
        Code,    // the menu entries "&Schließen" and "&Beenden"
        System,  // session end, SIGTERM, the program being quit otherwise
    };

    explicit frmMAIN(ShellEnvironment environment = ShellEnvironment::system(), QWidget* parent = nullptr);
    ~frmMAIN() override;

    // The start-up. Returns false when the program has to end now (a
    // refusal, or no working copy could be opened); the window is then not
    // shown and nothing else runs.
    bool load();

    // Settings of the running program.
    int16_t SPRACHE() const;
    QString DEZIMALPUNKT() const;
    QString BENUTZER() const;       // account name in capitals, "UNBEK." on failure
    QString DATENBANKPFAD() const;  // folder of ARCHIV.mdb and VORGABE.mdb
    QString XMDBPFAD() const;       // working copy; creates its folders
    QString PROJEKTSPFAD() const;
    QString PROJEKT() const;
    QString BEARBEITER() const;
    ConnectionPtr cnnX() const;
    ConnectionPtr cnnX_V() const;
    bool developerMode() const;
    QString programFolder() const { return m_env.programFolder; }

    // Changed flag: the working copy holds changes not yet saved.
    bool BOAENDERUNG() const { return m_workingCopy.hasChanges(); }
    void setBOAENDERUNG(bool changed) { m_workingCopy.setChanged(changed); }
    // Start the launcher when the window is closed by code ("&Schließen").
    bool BORAHMEN() const { return m_borahmen; }
    // Return channel of the modal dialogs (picker mode and answer).
    QString Tag() const { return m_tag; }

    // Status panel 6: the current data set(s) of E1.
    void DATENSATZANZEIGEN();

    // File menu: save, and the close entries.
    bool mnuSPEICHERN_Click();
    void mnuKOMPRIMIEREN_Click();
    void mnuSCHLIESSEN_Click();
    void mnuBEENDEN_Click() override;
    // File menu: data sets (frmMAIN_datasets.cpp).
    void mnuNEU_Click();
    void mnuOEFFNEN_Click();
    void mnuAUSWAHL_Click();
    void mnuLOESCHEN_Click();
    void mnuEXPIMP_Click();
    // Help menu: help file, read-me and notes (opened with the desktop's
    // program for them), the info dialog.
    void mnuHILFE_Click();
    void mnuREADME_Click();
    void mnuHINWEISE_Click();
    void mnuINFO_Click();
    // Menus that decide the state of their entries when they open.
    void mnuAUSWERTEN_Open();
    void mnuFRAGEZEICHEN_Open();
    // The evaluation menu: the input graphics page, the result pages from
    // stored results, and the calculation with its result pages.
    void mnuEINGABEGRAFIK_Click();
    void mnuBERECHNEN_Click();
    void mnuNEUBERECHNEN_Click();

    // Status bar buttons.
    void stbMAIN_PanelClick(int index) override;
    void setPanelVisible(int index, bool visible) override;
    void stbMAIN_MouseDown(int x);

    // Closing by the operating system: no question; unsaved changes keep
    // the working copy for the next start's recovery question.
    void closeBySystem();

    // Held by the main window's long work (the evaluation menu's operations,
    // opening a data set, the status-bar commands) while it runs. Such work
    // lets pending events run while it writes the working copy, so a request
    // to end the program can come in the middle of it: the close box,
    // "&Beenden" and Alt+Q of a page or the input form. That request is
    // remembered, not acted on, and carried out as it was asked (with its
    // save question) from the event loop once the outermost work has
    // returned. Nothing is then unloaded under a running calculation, and
    // the save never copies a working copy that is half-written.
    // closeBySystem() is treated alike, though the system's signals reach it
    // only after the event loop has returned.
    class Busy {
    public:
        explicit Busy(frmMAIN& window);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        frmMAIN& m_window;
    };
    bool isBusy() const { return m_busy > 0; }
    // The unload has run (the program is ending).
    bool isUnloaded() const { return m_unloaded; }

    // Windows and controls.
    QMdiArea* mdiArea() const { return m_mdiArea; }
    ShellPageHost* pageHost() const { return m_pageHost.get(); }
    // The open page switcher, or nullptr.
    frmANZEIGEN* pageSwitcher() const;
    mdiAUTOSTART* autostart() const { return m_autostart; }
    StatusPanelBar* stbMAIN = nullptr;

    QMenu* mnuDATEI = nullptr;
    QAction* mnuNEU = nullptr;
    QAction* mnuOEFFNEN = nullptr;
    QAction* mnuAUSWAHL = nullptr;
    QAction* mnuEXPIMP = nullptr;
    QAction* mnuEXPORTKOLPA = nullptr;
    QAction* mnuLOESCHEN = nullptr;
    QAction* mnuSCHLIESSEN = nullptr;
    QAction* mnuSPEICHERN = nullptr;
    QAction* mnuBEENDEN = nullptr;
    QMenu* mnuAUSWERTEN = nullptr;
    QAction* mnuEINGABEGRAFIK = nullptr;
    QAction* mnuBERECHNEN = nullptr;
    QAction* mnuMBERECHNEN = nullptr;
    QAction* mnuFBERECHNEN = nullptr;
    QAction* mnuNEUBERECHNEN = nullptr;
    QMenu* mnuEXTRAS = nullptr;
    QAction* mnuVVORGABEN = nullptr;
    QAction* mnuVEVORGABEN = nullptr;
    QMenu* mnuWERKZEUGE = nullptr;
    QAction* mnuTEXT = nullptr;
    QAction* mnuPOLYGON = nullptr;
    QAction* mnuKREIS = nullptr;
    QAction* mnuKOMPRIMIEREN = nullptr;
    QMenu* mnuFRAGEZEICHEN = nullptr;
    QAction* mnuHILFE = nullptr;
    QAction* mnuREADME = nullptr;
    QAction* mnuHINWEISE = nullptr;
    QAction* mnuINFO = nullptr;

signals:
    // The unload has finished: the program ends.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void setEnglishCaptions();
    void loadStartScreen();
    void closeAllPages();
    // The calculation road (frmMAIN_road.cpp).
    void connectEvaluationMenu();
    void endRoad();
    void closeResultPages();
    void showProgressBar(bool visible);
    void finishProgress(bool hideFirst);
    void showPanelButtons();
    void loadPageOrFail(const QString& name);
    void markPagesBuilt();
    // The page output of the status-bar buttons (frmMAIN_output.cpp).
    void showPageSwitcher();
    void printPages();
    // A page whose print job did not reach its PDF file or printer.
    void reportPrintFailure(const PrinterSurface& job, int page, bool pagesLeft);
    void copyScreen();
    void sendPageToDocument();
    // The output folder (the project's JPG folder), made when missing as
    // the project folder is for the accounts, and held by the rule for
    // links (what is written goes into it, and nowhere else); false after a
    // message (titled with status button `button`) when it cannot be made
    // or a link on its way is not followed.
    bool outputFolderOrSay(QString& folder, files::HeldFolder& held, int button);
    bool endStartup(bool cancelled);
    // The parts of the start-up (load). Each one that can end it returns
    // the result load returns then, or nothing where the start goes on.
    using StartupEnd = std::optional<bool>;
    // The beep, the language, the decimal separator, the captions and the
    // developer mode, from the desktop; false where a step was cancelled.
    bool readDesktop(StepRunner& run);
    // The launcher's hand-off: archive, presets, the user's row, the
    // project folder and the empty template.
    StartupEnd takeHandOff(StepRunner& run);
    StartupEnd openPresets(StepRunner& run);
    StartupEnd checkInstallation();
    void showProjectInStatusBar();
    // The current data set, the maximised window and the start screen;
    // false where a step was cancelled.
    bool showMainWindow(StepRunner& run);
    // Shows why the program cannot start; false.
    bool refuse(const QString& text);
    // The launcher's settings file is there but cannot be read.
    bool refuseSettings(const RuntimeError& e);
    bool openArchive();
    // Makes or recovers the working copy and publishes it as cnnX; false
    // after the message that ends the program (StartMessages.h).
    bool openWorkingCopy();
    bool handBackToLauncher(StepRunner& run);
    bool queryUnload(CloseReason reason);
    void unload(CloseReason reason);
    void startLauncher();
    void KOMPRIMIEREN();
    // Asks whether the project database, saved by someone else since this
    // working copy knew it, may be overwritten; the default answer is No.
    bool overwriteSavedProject(const WorkingCopy::ProjectState& project);
    // Shows the data-set picker in a mode ("O", "A", "L"); true when it
    // answered "OK".
    bool showPicker(const QString& mode);
    // Opens a document of the program folder; failures go to the box titled
    // `title`.
    void openProgramDocument(const QString& name, const QString& title);
    // The program's help file (any letter case), or where it would be.
    QString helpFile() const;
    // The input form: made, loaded and shown inside the window; closed again
    // by the status buttons OK and Abbrechen.
    mdiEINGABE* showInputForm();
    void closeInputForm();
    void leaveInputForm();
    // Status buttons OK (save the input form) and Abbrechen (discard it).
    void stbOK();
    void stbABBRECHEN();
    // The environment's pause (a wait that yields).
    void pause(int milliseconds);
    QString projectDatabase() const;

    ShellEnvironment m_env;
    WorkingCopy m_workingCopy;
    std::unique_ptr<LauncherHandOff> m_handOff;
    bool m_borahmen = false;
    QString m_tag;
    QMdiArea* m_mdiArea = nullptr;
    QPointer<mdiAUTOSTART> m_autostart;
    QPointer<mdiEINGABE> m_eingabe;
    QPointer<QMdiSubWindow> m_autostartWindow;
    std::unique_ptr<ShellPageHost> m_pageHost;
    QPointer<frmANZEIGEN> m_switcher;
    CloseReason m_closeReason = CloseReason::User;
    // Long work running (Busy), and the request to end that came meanwhile.
    int m_busy = 0;
    std::optional<CloseReason> m_closeLater;
    void rememberClose(CloseReason reason);
    void closeAsRemembered();
    bool m_unloaded = false;
    bool m_loaded = false;
};
