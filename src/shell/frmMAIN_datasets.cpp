// The file menu's commands on data sets (select, delete, transfer), the
// status buttons that save or discard the input form, and the help menu's
// documents.

#include "frmMAIN.h"

#include "DataSets.h"
#include "EventPump.h"
#include "ProgramFiles.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "WaitPointer.h"
#include "frmAUSWAHL.h"
#include "StatusPanelBar.h"
#include "frmEXPIMP.h"
#include "mdiEINGABE.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <optional>

// ---------------------------------------------------------------------------
// The picker and the commands that use it.

bool frmMAIN::showPicker(const QString& mode)
{
    m_tag = mode;
    frmAUSWAHL picker(m_tag, SPRACHE(), cnnX(), this);
    picker.setWindowModality(Qt::ApplicationModal);
    picker.exec();
    return m_tag == QLatin1String("OK");
}

void frmMAIN::mnuAUSWAHL_Click()
{
    StepRunner run = StepRunner::shell(mnuAUSWAHL->text());
    bool confirmed = false;
    if (!run.step([&] { confirmed = showPicker(QStringLiteral("A")); }) || !confirmed)
        return;
    if (!run.step([&] { DATENSATZANZEIGEN(); }))
        return;
    setBOAENDERUNG(true);
}

void frmMAIN::mnuLOESCHEN_Click()
{
    const QString title = mnuLOESCHEN->text();
    StepRunner run = StepRunner::shell(title);
    bool confirmed = false;
    if (!run.step([&] { confirmed = showPicker(QStringLiteral("L")); }) || !confirmed)
        return;
    struct Row {
        int32_t id;
        QString ken;
    };
    QList<Row> current;
    if (!run.step([&] {
            Recordset rs = Recordset::open(cnnX(), QStringLiteral("SELECT [ID],[KEN] FROM [E1] WHERE [AKT]<>0"));
            for (; !rs.eof(); rs.moveNext())
                current.append({rs.value(0).toInt32(), rs.value(1).displayText()});
            rs.close();
        }))
        return;
    for (const Row& row : std::as_const(current)) {
        bool stop = false;
        if (!run.step([&] {
                const int answer = msgBox(inProgramLanguage("Datensatz ", "File ") + row.ken +
                                              inProgramLanguage(" wird gelöscht!", " will be deleted!"),
                                          vb::OKCancel | vb::Exclamation, title);
                // The whole data set goes: its E1 row and its rows in the
                // other 27 tables, at once.
                if (answer == vb::OK)
                    datasets::remove(cnnX(), row.id);
            })) {
            stop = true;
        }
        if (stop)
            return;
    }
    if (!run.step([&] { DATENSATZANZEIGEN(); }))
        return;
    setBOAENDERUNG(true);
}

void frmMAIN::mnuEXPIMP_Click()
{
    mnuDATEI->setEnabled(false);
    mnuAUSWERTEN->setEnabled(false);
    mnuEXTRAS->setEnabled(false);
    frmEXPIMP::Context context{m_tag, cnnX(), XMDBPFAD(), PROJEKTSPFAD() + QLatin1Char('/') + PROJEKT(), PROJEKT()};
    {
        frmEXPIMP dialog(context, this);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.exec();
    }
    if (m_tag == QLatin1String("OK"))
        setBOAENDERUNG(true);
    mnuDATEI->setEnabled(true);
    mnuAUSWERTEN->setEnabled(true);
    mnuEXTRAS->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Help, read-me and notes.

QString frmMAIN::helpFile() const
{
    const QString name = program::title() + QStringLiteral(".HLP");
    const QString found = shell::programFile(m_env.programFolder, name);
    return found.isEmpty() ? m_env.programFolder + QLatin1Char('/') + name : found;
}

void frmMAIN::mnuHILFE_Click()
{
    QString file;
    bool shown = false;
    {
        const WaitPointer wait;
        file = helpFile();
        shown = m_env.openDocument && m_env.openDocument(file);
    }
    if (!shown)
        msgBox(inProgramLanguage("Die Hilfedatei ", "The help file ") + file +
                   inProgramLanguage(" kann nicht angezeigt werden.", " cannot be shown."),
               vb::OKOnly | vb::Exclamation, QStringLiteral("?/Hilfe"));
}

void frmMAIN::openProgramDocument(const QString& name, const QString& title)
{
    StepRunner run = StepRunner::shell(title);
    QString file;
    const WaitPointer wait;
    run.steps({
        [&] {
            file = shell::programFile(m_env.programFolder, name);
            if (file.isEmpty())
                throw RuntimeError::fileNotFound();
        },
        [&] {
            if (file.isEmpty())
                return;  // reported above
            if (!m_env.openDocument || !m_env.openDocument(file))
                throw RuntimeError(429, QStringLiteral("No program could be started to open ") + name);
        },
    });
}

void frmMAIN::mnuREADME_Click()
{
    openProgramDocument(program::title() + QStringLiteral(".doc"), QStringLiteral("?/ReadMe"));
}

void frmMAIN::mnuHINWEISE_Click()
{
    openProgramDocument(program::title() + QStringLiteral("_H.doc"), QStringLiteral("?/Hinweise"));
}

// ---------------------------------------------------------------------------
// The input form: "&Neu", "&Öffnen" and the status buttons OK and Abbrechen.

mdiEINGABE* frmMAIN::showInputForm()
{
    if (!m_eingabe) {
        auto* form = new mdiEINGABE;
        QMdiSubWindow* sub = m_mdiArea->addSubWindow(form);
        sub->setObjectName(QStringLiteral("mdiEINGABE_window"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        m_eingabe = form;
        form->Form_Load();
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_eingabe->parentWidget())) {
        // Showing and maximising a window hides and shows it again on the
        // way, which moves the focus from box to box and would run the
        // label's field check on an empty form. The form takes no focus
        // until it stands; then the label box gets it.
        m_eingabe->setEnabled(false);
        sub->showMaximized();
        m_mdiArea->setActiveSubWindow(sub);
        m_eingabe->setEnabled(true);
        m_eingabe->txtKEN->setFocus(Qt::OtherFocusReason);
    }
    return m_eingabe;
}

void frmMAIN::closeInputForm()
{
    // Closed, not deleted here: the key that led here may still be in the
    // form's handler.
    if (m_eingabe) {
        if (QWidget* sub = m_eingabe->parentWidget())
            sub->close();
        else
            m_eingabe->close();
    }
    m_eingabe = nullptr;
}

// After OK or Abbrechen: the form goes, its two buttons with it, and the
// menus are open again.
void frmMAIN::leaveInputForm()
{
    closeInputForm();
    stbMAIN->setPanelVisible(8, false);
    stbMAIN->setPanelVisible(9, false);
    mnuDATEI->setEnabled(true);
    mnuAUSWERTEN->setEnabled(true);
    mnuEXTRAS->setEnabled(true);
}

void frmMAIN::mnuNEU_Click()
{
    StepRunner run = StepRunner::shell(mnuNEU->text());
    run.steps({
        [&] { showInputForm(); },
        [&] {
            stbMAIN->setPanelText(6, QStringLiteral("-"));
            stbMAIN->setPanelToolTip(6, QString());
        },
        [&] {
            stbMAIN->setPanelVisible(8, true);
            stbMAIN->setPanelVisible(9, true);
        },
        [&] {
            mnuDATEI->setEnabled(false);
            mnuAUSWERTEN->setEnabled(false);
            mnuEXTRAS->setEnabled(false);
        },
    });
}

void frmMAIN::mnuOEFFNEN_Click()
{
    // The form fills its grids while events run.
    const Busy busy(*this);
    const QString title = mnuOEFFNEN->text();
    StepRunner run = StepRunner::shell(title);
    int32_t id = 0;
    // The picker again until exactly one data set is current, or Cancel.
    while (true) {
        bool confirmed = false;
        if (!run.step([&] { confirmed = showPicker(QStringLiteral("O")); }) || !confirmed)
            return;
        int count = 0;
        if (!run.step([&] {
                Recordset rs = Recordset::open(
                    cnnX(), QStringLiteral("SELECT [ID],[KEN] FROM [E1] WHERE [AKT]<>0 AND [ID]>0 ORDER BY [KEN]"));
                count = rs.recordCount();
                if (count == 1)
                    id = rs.value(0).toInt32();
                rs.close();
            }))
            return;
        if (count == 1)
            break;
        const QString text =
            count == 0 ? inProgramLanguage("Es gibt keinen aktuellen Datensatz!", "There is no selected file!")
                       : inProgramLanguage("Es kann nur ein aktueller Datensatz geöffnet werden!",
                                           "Only one file can be opened!");
        if (msgBox(text, vb::OKCancel | vb::Exclamation, title) != vb::OK)
            return;
    }
    bool opened = false;
    const WaitPointer wait;
    if (!run.steps({
            [&] { showInputForm(); },
            [] { events::yield(); },
            [&] { DATENSATZANZEIGEN(); },
            [&] { opened = m_eingabe && m_eingabe->OEFFNEN(id); },
            [] { events::yield(); },
        }))
        return;
    if (!opened) {
        // A data set the form could not read whole is not offered for
        // saving: a save would overwrite the tables the open did not reach.
        closeInputForm();
        return;
    }
    stbMAIN->setPanelVisible(8, true);
    stbMAIN->setPanelVisible(9, true);
    mnuDATEI->setEnabled(false);
    mnuAUSWERTEN->setEnabled(false);
    mnuEXTRAS->setEnabled(false);
}

void frmMAIN::stbOK()
{
    if (!m_eingabe)
        return;
    const ConnectionPtr db = cnnX();
    const QString panel = stbMAIN->panelText(8);
    // The hourglass from the form's writes on.
    std::optional<WaitPointer> wait;
    // What the form refuses comes first: a "Yes" to the question below must
    // not be followed by a refusal of the save it agreed to.
    if (!m_eingabe->checkBeforeSave())
        return;
    // The label as the form stores it (trimmed).
    const QString label = m_eingabe->txtKEN->text().trimmed();
    // The look-up, the overwrite and the form's writes are one transaction:
    // a save that fails or is refused changes nothing.
    db->begin();
    try {
        int32_t id = 0;
        bool overwrite = false;
        const Variant existing = db->scalar(QStringLiteral("SELECT [ID] FROM [E1] WHERE [KEN]=? ORDER BY [ID]"), {Variant(label)});
        if (existing.isEmpty()) {
            const std::optional<int32_t> next = datasets::nextId(db);
            if (!next) {
                // Nothing is written; the form stays open with what it holds.
                db->rollback();
                msgBox(datasets::noNumberLeft() +
                           inProgramLanguage(
                               "\n\nUnter der Kennzeichnung eines vorhandenen Datensatzes gespeichert, ersetzt er "
                               "diesen.",
                               "\n\nSaved under the label of an existing data set, it replaces that one."),
                       vb::OKOnly | vb::Exclamation, panel);
                return;
            }
            id = *next;
        } else {
            const int answer =
                msgBox(inProgramLanguage("Soll der vorhandene Datensatz ", "Do you want to overwrite the data set ") +
                           label + inProgramLanguage(" überschrieben werden?", "?"),
                       vb::YesNo | vb::Question, panel);
            if (answer != vb::Yes) {
                db->rollback();
                return;
            }
            id = existing.toInt32();
            overwrite = true;
            db->execute(QStringLiteral("DELETE FROM [E1] WHERE [ID]=?"), {Variant(id)});
        }
        wait.emplace();
        const bool written = m_eingabe->OK(id);
        // A failed column commit inside the form has rolled everything back
        // already (a rollback ends every level).
        if (!written || !db->inTransaction()) {
            if (db->inTransaction())
                db->rollback();
            return;
        }
        db->execute(QStringLiteral("UPDATE [E1] SET [AKT]=0 WHERE [KEN]<>? AND [AKT]<>0"), {Variant(label)});
        if (overwrite) {
            // The stored results belong to the input that was overwritten:
            // "&Berechnen" stays off until the data set is calculated anew.
            if (db->execute(QStringLiteral("UPDATE [A1] SET [BONEU]=? WHERE [ID]=?"), {Variant(true), Variant(id)}) == 0)
                db->execute(QStringLiteral("INSERT INTO [A1] ([ID],[BONEU]) VALUES (?,?)"), {Variant(id), Variant(true)});
        }
        db->commit();
    } catch (...) {
        if (db->inTransaction())
            db->rollback();
        throw;
    }
    DATENSATZANZEIGEN();
    setBOAENDERUNG(true);
    leaveInputForm();
}

void frmMAIN::stbABBRECHEN()
{
    const WaitPointer wait;
    leaveInputForm();
}
