/*
 * The main window builds German menus and a 15-panel status bar, installs itself as the target of
 * ShellCommands and creates the page host in the MDI area. Panels 8 to 15 serve as push buttons: a
 * press draws the one hit inset and waits, then the click runs the matching command inside a
 * StepRunner step and raises that panel again afterwards. Language, project and connections are
 * read from ProgramSettings and OpenConnections on each call, not kept here. The Auswerten and "?"
 * menus decide their entries' enabled state each time they open, from the current data sets and
 * from which program files exist.
 */
#include "frmMAIN.h"

#include "EventPump.h"
#include "LauncherHandOff.h"
#include "OpenConnections.h"
#include "Pictures.h"
#include "ProgramFiles.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "ShellPageHost.h"
#include "StatusPanelBar.h"
#include "StepRunner.h"
#include "SystemInfo.h"
#include "UserSettings.h"
#include "WaitPointer.h"
#include "frmANZEIGEN.h"
#include "frmINFO.h"
#include "mdiAUTOSTART.h"

#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Panels of the status bar.
constexpr int PanelCount = 15;
// Panel indices of the buttons. ButtonPanels is indexed with i − FirstButton, so it holds 15 − 8 +
// 1 = 8 entries in panel order.
constexpr int FirstButton = 8;
constexpr int LastButton = 15;

// Caption and tooltip of one button panel, in German and in English.
struct PanelDesign {
    const char* text;
    const char* tip;
    const char* textEnglish;
    const char* tipEnglish;
};

// Panels 8 to 15: the push buttons.
const PanelDesign ButtonPanels[] = {
    {"OK", "Eingabedaten speichern", "OK", "Save input-data"},
    {"Abbrechen", "Eingabedaten verwerfen", "Cancel", "Discard input-data"},
    {"Anzeigen", "Ausgabeseite anzeigen", "Show", "Show another page"},
    {"Drucken", "Ausgabeseite drucken", "Print", "Print loaded pages"},
    {"Kopie", "Bildschirmkopie speichern", "Copy", "Save Screenshot"},
    {"Word", "Ausgabeseite in ein Word-Dokument übertragen", "Word", "Send current page to word"},
    {"AutoCAD", "Ausgabeseite in eine AutoCAD-Zeichnung übertragen", "AutoCAD", "Send current page to AutoCAD"},
    {"Schließen", "Zurück zum Startbildschirm", "Close", "Back to the front window"},
};

// Decodes a UTF-8 literal, so captions such as "Schließen" keep their letters.
QString u(const char* text) { return QString::fromUtf8(text); }

// A program file counts as present when shell::programFile returns a non-empty path for it.
bool programFileExists(const QString& folder, const QString& name)
{
    return !shell::programFile(folder, name).isEmpty();
}

}  // namespace

frmMAIN::frmMAIN(ShellEnvironment environment, QWidget* parent)
    : QMainWindow(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("frmMAIN"));
    setWindowTitle(program::familyName());
    setWindowIcon(QIcon(pictures::logo(QSize(64, 64))));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    buildMenus();
    buildStatusBar();
    // The input form and the pages press the status-bar buttons and quit
    // through these commands.
    ShellCommands::install(this);
    // The pages live in the MDI area and find each other through the host.
    m_pageHost = std::make_unique<ShellPageHost>(this, m_mdiArea);
    m_pageHost->registerProgramPages();
    connectEvaluationMenu();
}

// Uninstalls only while this window is still the installed target, so a target installed later is
// left in place.
frmMAIN::~frmMAIN()
{
    if (ShellCommands::installed() == this)
        ShellCommands::install(nullptr);
}

// ---------------------------------------------------------------------------
// Menus and status bar, with the German design captions.

void frmMAIN::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Each action gets its design name as object name, so it can be looked up by that name.
    auto entry = [](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(u(caption));
        a->setObjectName(u(name));
        return a;
    };
    auto never = [](QAction* a) {
        // Entries of features this program does not have: always disabled.
        a->setEnabled(false);
        return a;
    };

    mnuDATEI = bar->addMenu(QStringLiteral("&Datei"));
    mnuDATEI->setObjectName(QStringLiteral("mnuDATEI"));
    mnuNEU = entry(mnuDATEI, "mnuNEU", "&Neu");
    mnuOEFFNEN = entry(mnuDATEI, "mnuOEFFNEN", "&Öffnen");
    mnuAUSWAHL = entry(mnuDATEI, "mnuAUSWAHL", "&Auswahl");
    mnuDATEI->addSeparator();
    mnuEXPIMP = entry(mnuDATEI, "mnuEXPIMP", "&Export-Import");
    // The export to the earth-pressure program of the family.
    mnuEXPORTKOLPA = never(entry(mnuDATEI, "mnuEXPORTKOLPA", "Export-&Kolpa"));
    mnuLOESCHEN = entry(mnuDATEI, "mnuLOESCHEN", "&Löschen");
    mnuSCHLIESSEN = entry(mnuDATEI, "mnuSCHLIESSEN", "&Schließen");
    mnuDATEI->addSeparator();
    mnuSPEICHERN = entry(mnuDATEI, "mnuSPEICHERN", "&Speichern");
    mnuBEENDEN = entry(mnuDATEI, "mnuBEENDEN", "&Beenden");

    mnuAUSWERTEN = bar->addMenu(QStringLiteral("&Auswerten"));
    mnuAUSWERTEN->setObjectName(QStringLiteral("mnuAUSWERTEN"));
    mnuEINGABEGRAFIK = entry(mnuAUSWERTEN, "mnuEINGABEGRAFIK", "&Eingabegrafik");
    // Disabled at the start; mnuAUSWERTEN_Open sets it anew each time the menu opens.
    mnuEINGABEGRAFIK->setEnabled(false);
    mnuBERECHNEN = entry(mnuAUSWERTEN, "mnuBERECHNEN", "&Berechnen");
    mnuMBERECHNEN = never(entry(mnuAUSWERTEN, "mnuMBERECHNEN", "&MBerechnen"));
    mnuFBERECHNEN = never(entry(mnuAUSWERTEN, "mnuFBERECHNEN", "&FBerechnen"));
    mnuNEUBERECHNEN = entry(mnuAUSWERTEN, "mnuNEUBERECHNEN", "&Neuberechnen");

    mnuEXTRAS = bar->addMenu(QStringLiteral("E&xtras"));
    mnuEXTRAS->setObjectName(QStringLiteral("mnuEXTRAS"));
    mnuVVORGABEN = never(entry(mnuEXTRAS, "mnuVVORGABEN", "&Vorgaben"));
    mnuVEVORGABEN = never(entry(mnuEXTRAS, "mnuVEVORGABEN", "&Elektronikvorgaben"));
    mnuEXTRAS->addSeparator();
    mnuWERKZEUGE = mnuEXTRAS->addMenu(QStringLiteral("&Werkzeuge"));
    mnuWERKZEUGE->setObjectName(QStringLiteral("mnuWERKZEUGE"));
    mnuTEXT = never(entry(mnuWERKZEUGE, "mnuTEXT", "&Text"));
    mnuPOLYGON = never(entry(mnuWERKZEUGE, "mnuPOLYGON", "&Polygon"));
    mnuKREIS = never(entry(mnuWERKZEUGE, "mnuKREIS", "&Kreisbogen"));
    // Disabled on the menu itself, so that switching the whole window off
    // and on again (while pages are built) leaves it disabled.
    mnuWERKZEUGE->setEnabled(false);
    mnuKOMPRIMIEREN = entry(mnuEXTRAS, "mnuKOMPRIMIEREN", "&Komprimieren");

    mnuFRAGEZEICHEN = bar->addMenu(QStringLiteral("&?"));
    mnuFRAGEZEICHEN->setObjectName(QStringLiteral("mnuFRAGEZEICHEN"));
    mnuHILFE = entry(mnuFRAGEZEICHEN, "mnuHILFE", "&Hilfe");
    mnuREADME = entry(mnuFRAGEZEICHEN, "mnuREADME", "&ReadMe");
    mnuHINWEISE = entry(mnuFRAGEZEICHEN, "mnuHINWEISE", "Hin&weise");
    mnuFRAGEZEICHEN->addSeparator();
    mnuINFO = entry(mnuFRAGEZEICHEN, "mnuINFO", "&Info");

    connect(mnuNEU, &QAction::triggered, this, &frmMAIN::mnuNEU_Click);
    connect(mnuOEFFNEN, &QAction::triggered, this, &frmMAIN::mnuOEFFNEN_Click);
    connect(mnuAUSWAHL, &QAction::triggered, this, &frmMAIN::mnuAUSWAHL_Click);
    connect(mnuLOESCHEN, &QAction::triggered, this, &frmMAIN::mnuLOESCHEN_Click);
    connect(mnuEXPIMP, &QAction::triggered, this, &frmMAIN::mnuEXPIMP_Click);
    connect(mnuHILFE, &QAction::triggered, this, &frmMAIN::mnuHILFE_Click);
    connect(mnuREADME, &QAction::triggered, this, &frmMAIN::mnuREADME_Click);
    connect(mnuHINWEISE, &QAction::triggered, this, &frmMAIN::mnuHINWEISE_Click);
    connect(mnuSCHLIESSEN, &QAction::triggered, this, &frmMAIN::mnuSCHLIESSEN_Click);
    connect(mnuBEENDEN, &QAction::triggered, this, &frmMAIN::mnuBEENDEN_Click);
    connect(mnuSPEICHERN, &QAction::triggered, this, [this] { mnuSPEICHERN_Click(); });
    connect(mnuKOMPRIMIEREN, &QAction::triggered, this, &frmMAIN::mnuKOMPRIMIEREN_Click);
    connect(mnuINFO, &QAction::triggered, this, &frmMAIN::mnuINFO_Click);
    connect(mnuAUSWERTEN, &QMenu::aboutToShow, this, &frmMAIN::mnuAUSWERTEN_Open);
    connect(mnuFRAGEZEICHEN, &QMenu::aboutToShow, this, &frmMAIN::mnuFRAGEZEICHEN_Open);
}

void frmMAIN::buildStatusBar()
{
    stbMAIN = new StatusPanelBar(PanelCount, 7, this);
    stbMAIN->setObjectName(QStringLiteral("stbMAIN"));
    setStatusBar(stbMAIN);
    // Panels 1 to 6 hold design placeholders for path, project, program and data set; panel 6
    // later shows the current data set.
    stbMAIN->setPanelText(1, QStringLiteral("Projektspfad/"));
    stbMAIN->setPanelText(2, QStringLiteral("Projekt"));
    stbMAIN->setPanelText(3, QStringLiteral("/"));
    stbMAIN->setPanelText(4, QStringLiteral("Programm"));
    stbMAIN->setPanelText(5, QStringLiteral("/"));
    stbMAIN->setPanelText(6, QStringLiteral("Datensatz"));
    stbMAIN->setPanelText(7, QString());
    for (int i = FirstButton; i <= LastButton; ++i) {
        const PanelDesign& d = ButtonPanels[i - FirstButton];
        stbMAIN->setPanelText(i, u(d.text));
        stbMAIN->setPanelToolTip(i, u(d.tip));
        stbMAIN->setBevel(i, StatusPanelBar::Bevel::Raised);
        stbMAIN->setPanelMinimumWidth(i, 64);
        stbMAIN->panelWidget(i)->setAlignment(Qt::AlignCenter);
        // The button panels start hidden; the commands show them as pages and forms appear.
        stbMAIN->setPanelVisible(i, false);
    }
    // Only the x position of the press is passed on; the mouse button is ignored.
    connect(stbMAIN, &StatusPanelBar::mouseDown, this, [this](Qt::MouseButton, int x) { stbMAIN_MouseDown(x); });
    connect(stbMAIN, &StatusPanelBar::panelClicked, this, &frmMAIN::stbMAIN_PanelClick);
}

// Replaces only the captions set here. ReadMe, Hinweise, Info, Export-Kolpa and the "?" title keep
// their design captions, and the button panels get their English caption and tooltip from
// ButtonPanels.
void frmMAIN::setEnglishCaptions()
{
    mnuDATEI->setTitle(QStringLiteral("&File"));
    mnuNEU->setText(QStringLiteral("&New"));
    mnuOEFFNEN->setText(QStringLiteral("&Open"));
    mnuAUSWAHL->setText(QStringLiteral("&Select"));
    mnuEXPIMP->setText(QStringLiteral("&Export-Import"));
    mnuLOESCHEN->setText(QStringLiteral("&Delete"));
    mnuSCHLIESSEN->setText(QStringLiteral("&Done"));
    mnuSPEICHERN->setText(QStringLiteral("&Save"));
    mnuBEENDEN->setText(QStringLiteral("&Quit"));
    mnuAUSWERTEN->setTitle(QStringLiteral("&Evaluate"));
    mnuEINGABEGRAFIK->setText(QStringLiteral("&Graphics of Input Data"));
    mnuBERECHNEN->setText(QStringLiteral("&Calculate"));
    mnuMBERECHNEN->setText(QStringLiteral("Calculate &Multiple"));
    mnuFBERECHNEN->setText(QStringLiteral("Calculate &Next"));
    mnuNEUBERECHNEN->setText(QStringLiteral("Calculate &First"));
    mnuEXTRAS->setTitle(QStringLiteral("Tools"));
    mnuVVORGABEN->setText(QStringLiteral("Preset Data"));
    mnuVEVORGABEN->setText(QStringLiteral("Preset Electronic Data"));
    mnuWERKZEUGE->setTitle(QStringLiteral("Grafic Tools"));
    mnuTEXT->setText(QStringLiteral("Text"));
    mnuPOLYGON->setText(QStringLiteral("Polygon"));
    mnuKREIS->setText(QStringLiteral("Circle"));
    mnuKOMPRIMIEREN->setText(QStringLiteral("Compact Database"));
    mnuHILFE->setText(QStringLiteral("Help"));
    for (int i = FirstButton; i <= LastButton; ++i) {
        const PanelDesign& d = ButtonPanels[i - FirstButton];
        stbMAIN->setPanelText(i, u(d.textEnglish));
        stbMAIN->setPanelToolTip(i, u(d.tipEnglish));
    }
}

// ---------------------------------------------------------------------------
// Settings of the running program.

int16_t frmMAIN::SPRACHE() const { return ProgramSettings::current().SPRACHE; }
// Like the other accessors here, it reads the current settings on each call, so a change is seen
// at once.
QString frmMAIN::DEZIMALPUNKT() const { return ProgramSettings::current().DEZIMALPUNKT; }
QString frmMAIN::PROJEKTSPFAD() const { return ProgramSettings::current().PROJEKTSPFAD; }
QString frmMAIN::PROJEKT() const { return ProgramSettings::current().PROJEKT; }
QString frmMAIN::BEARBEITER() const { return ProgramSettings::current().BEARBEITER; }
ConnectionPtr frmMAIN::cnnX() const { return OpenConnections::current().cnnX; }
ConnectionPtr frmMAIN::cnnX_V() const { return OpenConnections::current().cnnX_V; }
bool frmMAIN::developerMode() const { return ProgramSettings::current().developerMode; }

// The account name is asked for only when the environment supplies a getter; otherwise userKey
// gets an empty optional.
QString frmMAIN::BENUTZER() const
{
    std::optional<QString> name;
    if (m_env.accountName)
        name = m_env.accountName();
    return sysinfo::userKey(name);
}

// Read from the settings file under the launcher's name, section Extras, key Datenbankpfad.
QString frmMAIN::DATENBANKPFAD() const
{
    return UserSettings(m_env.settingsFile)
        .value(program::launcherName(), QStringLiteral("Extras"), QStringLiteral("Datenbankpfad"));
}

// The working copy's path depends on the program folder and on this user's key.
QString frmMAIN::XMDBPFAD() const { return WorkingCopy::pathFor(m_env.programFolder, BENUTZER()); }

QString frmMAIN::projectDatabase() const { return WorkingCopy::projectDatabaseOf(PROJEKTSPFAD(), PROJEKT()); }

// ---------------------------------------------------------------------------
// Status display of the current data set.

void frmMAIN::DATENSATZANZEIGEN()
{
    // Needs an open working copy; otherwise the object-not-set error is raised.
    if (!cnnX() || !cnnX()->isOpen())
        throw RuntimeError::objectNotSet();
    // AKT<>0 marks the current data sets. Ordering by label makes the first label shown the same
    // each time.
    Recordset rs = Recordset::open(cnnX(), QStringLiteral("SELECT [KEN],[KOM] FROM [E1] WHERE [AKT]<>0 ORDER BY [KEN]"));
    QString text = QStringLiteral("-");
    QString tip;
    if (!rs.eof()) {
        rs.moveFirst();
        text = rs.value(QStringLiteral("KEN")).displayText();
        tip = rs.value(QStringLiteral("KOM")).displayText();
        // For current data sets labelled A and B, the panel shows "A,..." and the tooltip "A, B".
        if (rs.recordCount() > 1) {
            // Several current data sets (after a transfer): the first label
            // stands for them; the tooltip lists them all.
            text += QStringLiteral(",...");
            QStringList labels;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                labels << rs.value(QStringLiteral("KEN")).displayText();
            tip = labels.join(QStringLiteral(", "));
        }
    }
    rs.close();
    stbMAIN->setPanelText(6, text);
    stbMAIN->setPanelToolTip(6, tip);
}

// ---------------------------------------------------------------------------
// Menus that decide their entries' state when they open.

void frmMAIN::mnuAUSWERTEN_Open()
{
    // The hourglass lasts until the menu's state is decided.
    const WaitPointer wait;
    StepRunner run = StepRunner::shell(mnuAUSWERTEN->title());
    int count = 0;
    int32_t id = 0;
    // The second step runs only when the first succeeded, so a failed query leaves the entries as
    // they were.
    const bool done = run.step([&] {
        Recordset rs = Recordset::open(cnnX(), QStringLiteral("SELECT [ID],[KEN] FROM [E1] WHERE [AKT]<>0"));
        if (!rs.eof()) {
            rs.moveLast();
            count = rs.recordCount();
            // The ID is kept only when exactly one data set is current.
            if (count == 1)
                id = rs.value(QStringLiteral("ID")).toInt32();
        }
        rs.close();
    }) && run.step([&] {
        if (count != 1) {
            // None, or several after a transfer: nothing to evaluate.
            mnuEINGABEGRAFIK->setEnabled(false);
            mnuBERECHNEN->setEnabled(false);
            mnuNEUBERECHNEN->setEnabled(false);
            return;
        }
        mnuEINGABEGRAFIK->setEnabled(true);
        // The output row of that one data set, found by its ID.
        Recordset a1 = Recordset::open(cnnX(), QStringLiteral("SELECT [ID],[BONEU] FROM [A1] WHERE [ID]=?"), {id});
        if (a1.eof()) {
            // The data set's output row starts as "new results", so that the
            // stored results can be shown only after a calculation.
            a1.addNew();
            a1.setValue(QStringLiteral("ID"), id);
            a1.setValue(QStringLiteral("BONEU"), true);
            a1.update();
        }
        // Berechnen is enabled only while BONEU is false; a freshly added row has BONEU true, so
        // it starts disabled, while Neuberechnen is enabled whenever one data set is current.
        mnuBERECHNEN->setEnabled(!a1.value(QStringLiteral("BONEU")).toBool());
        a1.close();
        mnuNEUBERECHNEN->setEnabled(true);
    });
    (void)done;
}

void frmMAIN::mnuFRAGEZEICHEN_Open()
{
    // Each document entry is there only when its file is; decided anew on
    // every opening, so a file added while the program runs shows up.
    const QString folder = m_env.programFolder;
    // With a program title T, the entries need T.hlp, T.doc and T_H.doc in the program folder.
    mnuHILFE->setEnabled(programFileExists(folder, program::title() + QStringLiteral(".hlp")));
    mnuREADME->setEnabled(programFileExists(folder, program::title() + QStringLiteral(".doc")));
    mnuHINWEISE->setEnabled(programFileExists(folder, program::title() + QStringLiteral("_H.doc")));
}

void frmMAIN::mnuINFO_Click()
{
    // Deleted on close; exec blocks until it is closed. m_autostart is null before
    // loadStartScreen, in which case the dialog's filling stops with its error box.
    auto dialog = new frmINFO(SPRACHE(), m_autostart, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->exec();
}

// ---------------------------------------------------------------------------
// Status bar buttons.

void frmMAIN::stbMAIN_MouseDown(int x)
{
    // The pressed button is drawn inset until the click handler's common end
    // raises it again.
    for (int i = FirstButton; i <= LastButton; ++i) {
        // Hidden panels are skipped, so a press over their place marks nothing.
        if (!stbMAIN->isPanelVisible(i))
            continue;
        const int left = stbMAIN->panelLeft(i);
        // Both edges count, from the panel's left edge to left plus width.
        if (x >= left && x <= left + stbMAIN->panelWidth(i))
            stbMAIN->setBevel(i, StatusPanelBar::Bevel::Inset);
    }
    // The wait lets the inset bevel be seen before the click handler runs.
    pause(250);
}

void frmMAIN::stbMAIN_PanelClick(int index)
{
    // The input form's save, printing and the document write and yield.
    const Busy busy(*this);
    // Each error box is titled with the caption of the panel that was clicked.
    StepRunner run = StepRunner::shell(stbMAIN->panelText(index));
    run.step([&] {
        try {
            // Cases follow the order of ButtonPanels, from 8 (OK) to 15 (Close).
            switch (index) {
            case 8: stbOK(); break;
            case 9: stbABBRECHEN(); break;
            case 10: showPageSwitcher(); break;
            case 11: printPages(); break;
            case 12: copyScreen(); break;
            case 13: sendPageToDocument(); break;
            case 14: break;  // AutoCAD: no action
            case 15: closeAllPages(); break;
            default: break;  // panels 1 to 7 run no command
            }
        } catch (const RuntimeError& e) {
            // 380: a value a control refused; 32755: the print dialog
            // cancelled. Neither is worth a message.
            if (e.number() != vberr::InvalidPropertyValue && e.number() != vberr::CancelError)
                throw;
        }
    });
    // Common end, reached after every command, error and Cancel (each
    // command's hourglass has ended with it).
    if (index >= FirstButton && index <= LastButton)
        stbMAIN->setBevel(index, StatusPanelBar::Bevel::Raised);
}

void frmMAIN::pause(int milliseconds)
{
    // A pause supplied by the environment takes precedence over the event pump's.
    if (m_env.pause)
        m_env.pause(milliseconds);
    else
        events::pause(milliseconds);
}

void frmMAIN::setPanelVisible(int index, bool visible) { stbMAIN->setPanelVisible(index, visible); }

void frmMAIN::closeAllPages()
{
    const WaitPointer wait;
    // Every child window but the start screen: the output pages and the
    // input form. Deleted later, so that a page whose key (Esc) led here is
    // not freed while its handler still runs.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        // The start screen stays; it is the one child window that is not closed.
        if (sub != m_autostartWindow)
            sub->close();
    }
    // The switcher holds the pages it found: it goes with them.
    if (m_switcher)
        m_switcher->close();
    // Panels 10 to 15 are hidden; 8 and 9, OK and Cancel, are left as they are.
    for (int i = 10; i <= 15; ++i)
        stbMAIN->setPanelVisible(i, false);
    // The File and Extras menus are enabled again with no page left open.
    mnuDATEI->setEnabled(true);
    mnuEXTRAS->setEnabled(true);
}

// ---------------------------------------------------------------------------
// The start screen.

void frmMAIN::loadStartScreen()
{
    auto screen = new mdiAUTOSTART;
    // Kept before load, so the info dialog and closeAllPages can find the start screen.
    m_autostart = screen;
    // Frameless, so the start screen fills its part of the MDI area without a title bar.
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(screen, Qt::FramelessWindowHint);
    sub->setObjectName(QStringLiteral("mdiAUTOSTART_window"));
    m_autostartWindow = sub;
    // Laid out for the current language and the MDI area's visible size.
    screen->load(SPRACHE(), m_mdiArea->viewport()->size());
}
