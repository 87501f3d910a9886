#include "frmEXPIMP.h"

#include "DataSets.h"
#include "FileDialog.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "HeldName.h"
#include "ListRefusal.h"
#include "MessageService.h"
#include "Paths.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Units.h"
#include "WaitPointer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

QRect twips(double left, double top, double width, double height)
{
    return QRect(units::px(left), units::px(top), units::px(width), units::px(height));
}

QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The box of a failed step: no icon, OK and Cancel.
StepRunner plainRunner(const QString& title)
{
    StepRunner::Style s;
    s.prefix = QStringLiteral("VB-Error: ");
    s.title = title;
    s.style = vb::OKCancel;
    return StepRunner(s);
}

}  // namespace

QStringList frmEXPIMP::TABELLEN() { return datasets::tables(); }

frmEXPIMP::frmEXPIMP(Context context, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmEXPIMP"));
    setWindowTitle(QStringLiteral("Export/Import"));
    setFixedSize(units::px(8535), units::px(5205));
    setFont(arial(11.25));

    buildExternalFrame();
    buildCurrentFrame();
    buildButtons();
    connectControls();
    loadCaptionsAndList();
}

// The other project: the chosen folder, the button that chooses it, and
// the list of its data sets.
void frmEXPIMP::buildExternalFrame()
{
    fraEXP = new QGroupBox(QStringLiteral("Externes Projekt"), this);
    fraEXP->setObjectName(QStringLiteral("fraEXP"));
    fraEXP->setGeometry(twips(120, 150, 3540, 4935));
    fraEXP->setFont(arial(11.25, true));
    // In place of the drive and folder lists: the chosen folder and a button
    // that opens a folder chooser.
    lblORDNER = new QLabel(fraEXP);
    lblORDNER->setObjectName(QStringLiteral("lblORDNER"));
    lblORDNER->setGeometry(twips(150, 330, 3015, 1340));
    lblORDNER->setFont(arial(9));
    lblORDNER->setWordWrap(true);
    lblORDNER->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdORDNER = new QPushButton(fraEXP);
    cmdORDNER->setObjectName(QStringLiteral("cmdORDNER"));
    cmdORDNER->setGeometry(twips(150, 1770, 3015, 400));
    cmdORDNER->setFont(arial(9));
    lstEXP = new QListWidget(fraEXP);
    lstEXP->setObjectName(QStringLiteral("lstEXP"));
    lstEXP->setGeometry(twips(150, 2520, 3015, 1860));
    lstEXP->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstEXP->setFont(arial(9));
}

// The current project and the list of its data sets.
void frmEXPIMP::buildCurrentFrame()
{
    fraIMP = new QGroupBox(QStringLiteral("Aktuelles Projekt #"), this);
    fraIMP->setObjectName(QStringLiteral("fraIMP"));
    fraIMP->setGeometry(twips(3900, 150, 4500, 4365));
    fraIMP->setFont(arial(11.25, true));
    lstIMP = new QListWidget(fraIMP);
    lstIMP->setObjectName(QStringLiteral("lstIMP"));
    lstIMP->setGeometry(twips(240, 450 - 150, 4035, 3660));
    lstIMP->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstIMP->setFont(arial(9));
}

// The arrows that export and import the selected data sets, and the close
// button.
void frmEXPIMP::buildButtons()
{
    cmdEXP = new QPushButton(QStringLiteral("◄"), this);
    cmdEXP->setObjectName(QStringLiteral("cmdEXP"));
    cmdEXP->setToolTip(QStringLiteral("Export"));
    cmdEXP->setGeometry(twips(3960, 4680, 675, 400));
    cmdEXP->setFont(arial(14.25));
    cmdIMP = new QPushButton(QStringLiteral("►"), this);
    cmdIMP->setObjectName(QStringLiteral("cmdIMP"));
    cmdIMP->setToolTip(QStringLiteral("Import"));
    cmdIMP->setGeometry(twips(4710, 4680, 675, 400));
    cmdIMP->setFont(arial(14.25));
    cmdSCHLIESSEN = new QPushButton(QStringLiteral("Schließen"), this);
    cmdSCHLIESSEN->setObjectName(QStringLiteral("cmdSCHLIESSEN"));
    cmdSCHLIESSEN->setGeometry(twips(6810, 4650, 1600, 400));
    cmdSCHLIESSEN->setDefault(true);
}

void frmEXPIMP::connectControls()
{
    connect(cmdORDNER, &QPushButton::clicked, this, [this] {
        const QString folder = FileDialog::instance().existingFolder(
            fraEXP->title(), m_folder.isEmpty() ? files::parentFolder(m_context.projectFolder) : m_folder);
        if (!folder.isEmpty())
            dirEXP_Change(folder);
    });
    connect(cmdEXP, &QPushButton::clicked, this, &frmEXPIMP::cmdEXP_Click);
    connect(cmdIMP, &QPushButton::clicked, this, &frmEXPIMP::cmdIMP_Click);
    connect(cmdSCHLIESSEN, &QPushButton::clicked, this, &frmEXPIMP::cmdSCHLIESSEN_Click);
    connect(lstEXP, &QListWidget::itemSelectionChanged, this, &frmEXPIMP::updateArrows);
    connect(lstIMP, &QListWidget::itemSelectionChanged, this, &frmEXPIMP::updateArrows);
}

// Loading: the captions in the program's language, the current project's
// data sets, and the arrows that the selections allow.
void frmEXPIMP::loadCaptionsAndList()
{
    StepRunner run = plainRunner(program::title());
    const WaitPointer wait;
    run.steps({
            [&] {
                lblORDNER->setText(QDir::toNativeSeparators(files::parentFolder(m_context.projectFolder)));
                cmdORDNER->setText(inProgramLanguage(QStringLiteral("Projektordner wählen …"),
                                                     QStringLiteral("Choose project folder …")));
            },
            [&] {
                fraIMP->setTitle(inProgramLanguage(QStringLiteral("Aktuelles Projekt: "),
                                                   QStringLiteral("Selected Projekt: "))
                                 + m_context.project);
                // The frames and the button were made with their German captions.
                fraEXP->setTitle(inProgramLanguage(fraEXP->title(), QStringLiteral("External Project")));
                cmdSCHLIESSEN->setText(inProgramLanguage(cmdSCHLIESSEN->text(), QStringLiteral("Quit")));
            },
            [&] { LISTEFUELLEN(m_context.cnnX, lstIMP); },
        });
    updateArrows();
}

frmEXPIMP::~frmEXPIMP()
{
    if (m_other && m_other->isOpen())
        m_other->close();
}

void frmEXPIMP::LISTEFUELLEN(const ConnectionPtr& db, QListWidget* list)
{
    list->clear();
    Recordset rs = Recordset::open(db, QStringLiteral("SELECT * FROM [E1] WHERE [KEN]<>'M' ORDER BY [KEN]"));
    if (rs.eof()) {
        // A placeholder, not a data set: it cannot be selected.
        auto* empty = new QListWidgetItem(QStringLiteral("<leer>"), list);
        empty->setFlags(Qt::ItemIsEnabled);
        empty->setData(Qt::UserRole, 0);
    }
    for (; !rs.eof(); rs.moveNext()) {
        const Variant kom = rs.value(2);
        auto* item = new QListWidgetItem(
            rs.value(1).displayText() + QStringLiteral(" (") + (kom.isNull() ? QString() : kom.displayText())
                + QLatin1Char(')'),
            list);
        item->setData(Qt::UserRole, rs.value(0).toInt32());
    }
    rs.close();
    updateArrows();
}

void frmEXPIMP::dirEXP_Change(const QString& folder)
{
    lstEXP->clear();
    lblORDNER->setText(QDir::toNativeSeparators(folder));
    const QString candidate = folder + QLatin1Char('/') + program::title() + QStringLiteral(".mdb");
    StepRunner run = plainRunner(program::title());
    run.step([&] {
        // Followed once, by the rule for links, for an export first; a link
        // that leads only where its maker may read is still followed for
        // the list and an import, and its refusal kept for every export.
        std::optional<files::FileError> noExport;
        std::optional<files::HeldName> held;
        try {
            held.emplace(candidate, files::Use::Write);
        } catch (const files::LinkNotFollowed& refused) {
            noExport = refused;
            try {
                held.emplace(candidate, files::Use::Read);
            } catch (const files::LinkNotFollowed& notRead) {
                notOpened(candidate, notRead);
                return;
            }
        }
        // The working copy is never the other project, whatever name leads
        // to it.
        const files::FileIdentity found = held->folder().identityOf(held->fileName());
        if (found.exists && found == files::identityOf(m_context.workingCopy))
            return;
        // A project this account may not write is only read (a file of more
        // than one name too, as nothing goes into it), and every export
        // says why: its owner, or the entry of its list that refuses.
        if (!noExport) {
            try {
                files::requireWritableIn(held->folder(), held->fileName(), held->filePath());
            } catch (const files::FileError& e) {
                noExport = e;
                held.emplace(held->forReading());
            }
        }
        ConnectionPtr other;
        try {
            other = Connection::openShared(*held, !noExport);
        } catch (const files::FileError& e) {
            // The file the name leads to as it is opened, judged: one its
            // link's maker could not use himself (another than the one
            // resolved a moment ago), or one of several names, whose other
            // name may be another project's.
            if (!e.refusedAsOpened())
                throw;
            notOpened(candidate, e);
            return;
        }
        // A folder without a project database leaves a project opened
        // before open.
        if (!other)
            return;
        if (!other->tableExists(QStringLiteral("E1"))) {
            other->close();
            throw RuntimeError(3078, QStringLiteral("The database engine could not find the table 'E1'."));
        }
        if (m_other && m_other->isOpen())
            m_other->close();
        m_other = other;
        m_held = std::move(held);
        m_noExport = std::move(noExport);
        BOOFFEN = true;
        m_folder = folder;
        fraEXP->setTitle(inProgramLanguage("Projekt ", "Project ") + QFileInfo(folder).fileName());
        LISTEFUELLEN(m_other, lstEXP);
    });
    updateArrows();
}

void frmEXPIMP::notOpened(const QString& candidate, const RuntimeError& refused)
{
    // Nothing of its file is listed; a project opened before stays open, as
    // for a folder without a project database.
    msgBox(inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 wird nicht geöffnet.\n"),
                             QStringLiteral("The project database %1 is not opened.\n"))
                   .arg(QDir::toNativeSeparators(candidate)) +
               refused.description(),
           vb::OKOnly | vb::Exclamation, QStringLiteral("Export/Import"));
}

QString frmEXPIMP::turnedSinceChosen() const
{
    const QString name = m_held->path();
    // Where to look now, and what was found, when it is not as chosen.
    QString looked;
    QString why;
    try {
        m_held->requireAsResolved();
        // The file itself, under its name in the folder held: another
        // user's save puts a new file there.
        if (m_other->fileHasMoved())
            looked = m_held->filePath();
    } catch (const files::FileError& e) {
        looked = name;
        if (e.cause() != files::Cause::TurnedSinceStart)
            why = e.description();
    } catch (const RuntimeError& e) {
        looked = name;
        why = e.description();
    }
    if (looked.isEmpty())
        return QString();
    if (why.isEmpty())
        why = files::whatLiesAtAndWhose(looked);
    if (why.isEmpty()) {
        why = inProgramLanguage(QStringLiteral("An der Stelle von %1 liegt nichts mehr."),
                                QStringLiteral("Nothing lies in the place of %1 any more."))
                  .arg(QDir::toNativeSeparators(looked));
    }
    return why;
}

void frmEXPIMP::forgetOther()
{
    // What its name leads to now was judged by nobody: nothing more of it.
    m_other->close();
    m_held.reset();
    m_noExport.reset();
    lstEXP->clear();
    updateArrows();
}

bool frmEXPIMP::otherStillAsChosen(bool exporting)
{
    const QString why = turnedSinceChosen();
    if (why.isEmpty())
        return true;
    const QString notDone = exporting ? inProgramLanguage(QStringLiteral("Es wurde nichts exportiert."),
                                                          QStringLiteral("Nothing was exported."))
                                      : inProgramLanguage(QStringLiteral("Es wurde nichts importiert."),
                                                          QStringLiteral("Nothing was imported."));
    msgBox(inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 ist nicht mehr die Datei, die dort lag, als "
                                            "der Ordner gewählt wurde: Ihr Name wurde seitdem umgelenkt, oder die "
                                            "Datei wurde ersetzt. %2\n%3 Bitte wählen Sie den Ordner erneut."),
                             QStringLiteral("The project database %1 is no longer the file that lay there when the "
                                            "folder was chosen: its name has been turned since, or the file has "
                                            "been replaced. %2\n%3 Please choose the folder again."))
               .arg(QDir::toNativeSeparators(m_held->path()), why, notDone),
           vb::OKOnly | vb::Exclamation, QStringLiteral("Export/Import"));
    forgetOther();
    return false;
}

void frmEXPIMP::updateArrows()
{
    auto realSelection = [](const QListWidget* list) {
        for (const QListWidgetItem* item : list->selectedItems())
            if (item->data(Qt::UserRole).toInt() != 0)
                return true;
        return false;
    };
    const bool open = BOOFFEN && m_other && m_other->isOpen();
    cmdEXP->setEnabled(open && realSelection(lstIMP));
    cmdIMP->setEnabled(open && realSelection(lstEXP));
}

void frmEXPIMP::cmdEXP_Click()
{
    if (!cmdEXP->isEnabled())
        return;
    if (m_noExport) {
        msgBox(inProgramLanguage(QStringLiteral("In die Projektdatenbank %1 wird nicht exportiert; es wurde nichts "
                                                "exportiert.\n"),
                                 QStringLiteral("Nothing is exported into the project database %1; nothing was "
                                                "exported.\n"))
                       .arg(QDir::toNativeSeparators(m_held->path()))
                   + m_noExport->description(),
               vb::OKOnly | vb::Exclamation, QStringLiteral("Export/Import"));
        return;
    }
    if (!otherStillAsChosen(true))
        return;
    DATENSAETZEKOPIEREN(m_context.cnnX, lstIMP, m_other);
    // Another user's save that renamed its file over the name while the
    // data sets went in took them with the file it replaced: SQLite looks
    // before each write, not after the last one.
    const QString why = turnedSinceChosen();
    if (!why.isEmpty()) {
        msgBox(inProgramLanguage(QStringLiteral("Die Projektdatenbank %1 wurde ersetzt oder ihr Name umgelenkt, "
                                                "während exportiert wurde. %2\nWas exportiert wurde, ging in die "
                                                "Datei, die vorher dort lag, und fehlt in der, die jetzt dort liegt. "
                                                "Bitte wählen Sie den Ordner erneut und exportieren Sie noch einmal."),
                                 QStringLiteral("The project database %1 was replaced, or its name turned, while the "
                                                "export went on. %2\nWhat was exported went into the file that lay "
                                                "there before and is missing from the one that lies there now. "
                                                "Please choose the folder again and export once more."))
                   .arg(QDir::toNativeSeparators(m_held->path()), why),
               vb::OKOnly | vb::Exclamation, QStringLiteral("Export/Import"));
        forgetOther();
        return;
    }
    LISTEFUELLEN(m_other, lstEXP);
}

void frmEXPIMP::cmdIMP_Click()
{
    if (!cmdIMP->isEnabled())
        return;
    if (!otherStillAsChosen(false))
        return;
    DATENSAETZEKOPIEREN(m_other, lstEXP, m_context.cnnX);
    LISTEFUELLEN(m_context.cnnX, lstIMP);
}

void frmEXPIMP::DATENSAETZEKOPIEREN(const ConnectionPtr& source, QListWidget* sourceList, const ConnectionPtr& target)
{
    WaitPointer wait;
    // Values go over by column position: both files must hold the same
    // tables with the same columns in the same order.
    const QString difference = datasets::layoutDifference(source, target);
    if (!difference.isEmpty()) {
        wait.pause();
        msgBox(inProgramLanguage(
                   "Die Datenbanken der beiden Projekte sind verschieden aufgebaut; es wird nichts kopiert.\n",
                   "The databases of the two projects differ in their tables; nothing is copied.\n")
                   + difference,
               vb::OKOnly | vb::Exclamation, QStringLiteral("Export/Import"));
        return;
    }
    for (int i = 0; i < sourceList->count(); ++i) {
        QListWidgetItem* item = sourceList->item(i);
        const int32_t id = item->data(Qt::UserRole).toInt();
        if (!item->isSelected() || id == 0)
            continue;
        if (!copyOne(source, id, target, wait))
            break;
    }
}

bool frmEXPIMP::copyOne(const ConnectionPtr& source, int32_t id, const ConnectionPtr& target, WaitPointer& wait)
{
    const datasets::Copy done = datasets::copy(source, id, target);
    switch (done.result) {
    case datasets::Copy::Result::Copied:
        return true;
    case datasets::Copy::Result::LabelTaken: {
        wait.pause();
        const int answer = msgBox(QStringLiteral("Datensatz ") + done.label + QStringLiteral(" ist bereits vorhanden!"),
                                  vb::OKCancel | vb::Exclamation, program::title());
        wait.resume();
        return answer == vb::OK;
    }
    case datasets::Copy::Result::NoNumberLeft:
        // Every further data set would find the same.
        wait.pause();
        msgBox(datasets::noNumberLeft()
                   + inProgramLanguage("\n\nNicht kopiert: Datensatz ", "\n\nNot copied: data set ") + done.label,
               vb::OKOnly | vb::Exclamation, QStringLiteral("Export/Import"));
        wait.resume();
        return false;
    case datasets::Copy::Result::Failed:
        break;
    }
    wait.pause();
    // Which data set stayed out, and where its copy stopped.
    const RuntimeError& e = *done.error;
    const QString shown = done.label.size() > 20 ? done.label.left(20) + QStringLiteral("…") : done.label;
    const bool goOn =
        plainRunner(QStringLiteral("Export/Import"))
            .report(
                done.table.isEmpty()
                    ? e
                    : RuntimeError(e.number(), e.description() + QLatin1Char('\n')
                                                   + inProgramLanguage("Datensatz ", "Data set ") + shown
                                                   + inProgramLanguage(", Tabelle ", ", table ") + done.table
                                                   + inProgramLanguage(": nichts von diesem Datensatz wurde kopiert.",
                                                                       ": nothing of this data set was copied.")));
    wait.resume();
    return goOn;
}

void frmEXPIMP::cmdSCHLIESSEN_Click() { close(); }

void frmEXPIMP::closeEvent(QCloseEvent* event)
{
    if (BOOFFEN) {
        if (m_other && m_other->isOpen())
            m_other->close();
        m_context.tag = QStringLiteral("OK");
    }
    event->accept();
    QDialog::closeEvent(event);
}
