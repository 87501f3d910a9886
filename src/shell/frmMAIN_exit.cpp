// Save, compaction, and the end of the program: close request and unload.

#include "frmMAIN.h"

#include "Accounts.h"
#include "LauncherHandOff.h"
#include "OpenConnections.h"
#include "Paths.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Variant.h"
#include "WaitPointer.h"

#include <QCloseEvent>
#include <QDir>
#include <QMetaObject>
#include <optional>
#include <utility>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// The save of a working copy `copy` that is gone or was replaced: the
// project database `project` stays as it was last saved.
QString lostCopyText(const QString& copy, const QString& project)
{
    return inProgramLanguage("Die Arbeitskopie ", "The working copy ") + copy +
           inProgramLanguage(
               " ist nicht mehr vorhanden oder wurde ersetzt. Das Projekt kann nicht gespeichert werden; die "
               "Projektdatenbank ",
               " no longer exists or has been replaced. The project cannot be saved; the project database ") +
           project +
           inProgramLanguage(
               " bleibt, wie sie zuletzt gespeichert wurde.\n\nBitte beenden Sie das Programm, beantworten "
               "Sie die Frage nach dem Speichern mit „Nein“ und starten Sie es neu.",
               " stays as it was last saved.\n\nPlease quit the program, answer \"No\" when asked whether "
               "to save, and start it again.");
}

// The save of a damaged working copy `copy`, with the error found: the
// project database `project` stays as it was.
QString damagedCopyText(const QString& copy, const RuntimeError& damaged, const QString& project)
{
    return inProgramLanguage("Die Arbeitskopie ", "The working copy ") + copy +
           inProgramLanguage(" ist beschädigt und wird nicht gespeichert!\nFehler ",
                             " is damaged and is not saved!\nError ") +
           QString::number(damaged.number()) + QStringLiteral(": ") + damaged.description() +
           inProgramLanguage("\nDie Projektdatenbank ", "\nThe project database ") + project +
           inProgramLanguage(" bleibt unverändert.", " stays as it was.");
}

// Who saved the project database, as the question before a save over it
// names him: the account that owns the file, since a save puts a new file
// of its own in the old one's place. An account the system does not know
// (removed since) is said to be one, with its number as such.
QString savedByText(uid_t owner)
{
    if (const std::optional<QString> name = files::knownAccountName(owner)) {
        return inProgramLanguage(QStringLiteral("; gespeichert hat sie das Konto %1, dem die Datei gehört"),
                                 QStringLiteral("; it was saved by the account %1, which owns the file"))
            .arg(*name);
    }
    return inProgramLanguage(QStringLiteral("; gespeichert hat sie ein Konto, das dieses System nicht kennt, mit der "
                                            "Benutzernummer %1, dem die Datei gehört"),
                             QStringLiteral("; it was saved by an account that this system does not know, with the "
                                            "user number %1, which owns the file"))
        .arg(owner);
}

}  // namespace

// ---------------------------------------------------------------------------
// Save: the working copy goes back over the project database.

bool frmMAIN::mnuSPEICHERN_Click()
{
    // The copy of a large project takes its time, and the window stays
    // alive meanwhile; a request to close waits until the save is done.
    const Busy busy(*this);
    StepRunner run = StepRunner::shell(mnuSPEICHERN->text());
    float sizeInMb = 0;
    bool saved = false;
    // A working copy that is gone, or was replaced under the open
    // connection, holds nothing of this session to save: one message, and
    // the project database stays as it was last saved.
    if (m_workingCopy.isLost()) {
        msgBox(lostCopyText(XMDBPFAD(), projectDatabase()), vb::OKOnly | vb::Exclamation, mnuSPEICHERN->text());
        return saved;
    }
    // Another user's program (or another tool) may have saved the project
    // since this working copy was taken from it: writing over that is the
    // user's decision, never a silent one. A project that cannot be looked
    // at (a journal that may not be played back, another program's write)
    // would refuse the copy the same way: one box, and the save ends.
    std::optional<WorkingCopy::ProjectState> agreed;
    if (!run.step([&] { agreed = m_workingCopy.changedProject(); }) || run.failures() > 0)
        return saved;
    if (agreed && !overwriteSavedProject(*agreed))
        return saved;
    if (!run.step([&] { sizeInMb = WorkingCopy::sizeInMb(files::fileSize(XMDBPFAD())); }))
        return saved;
    if (!run.step([&] {
            // Above 10 MB the file is worth compacting before it is copied.
            if (sizeInMb > 10.0f) {
                const int answer =
                    msgBox(inProgramLanguage("Datenbank hat ", "Database reaches ") + vb::singleText(sizeInMb) +
                               inProgramLanguage(" MB erreicht! \nSoll die Datei komprimiert werden?",
                                                 " MB! \nDo you want to compact the file?"),
                           vb::YesNo | vb::Question | vb::HelpButton, mnuSPEICHERN->text(), helpFile(), 34);
                if (answer == vb::Yes)
                    KOMPRIMIEREN();
            }
        }))
        return saved;
    WaitPointer wait;
    // A damaged working copy is not saved (see WorkingCopy::save); only a
    // copy that went through clears the flag: after a failed copy the
    // changes are still unsaved, whatever the answer to the error box.
    std::optional<WorkingCopy::Save> done;
    for (;;) {
        done.reset();
        if (!run.step([&] { done = m_workingCopy.save(agreed); }))
            return saved;
        // A save by someone else that came while the user was being asked.
        if (!done || done->result != WorkingCopy::Save::Result::ProjectChanged)
            break;
        wait.pause();
        if (!overwriteSavedProject(done->project))
            return saved;
        wait.resume();
        agreed = done->project;
    }
    saved = done && done->result == WorkingCopy::Save::Result::Saved;
    if (done && done->damage) {
        const RuntimeError& damaged = *done->damage;
        msgBox(damagedCopyText(XMDBPFAD(), damaged, projectDatabase()), vb::OKOnly | vb::Exclamation,
               mnuSPEICHERN->text());
    }
    return saved;
}

bool frmMAIN::overwriteSavedProject(const WorkingCopy::ProjectState& project)
{
    // The answer that is given without thinking (Enter) keeps the other save.
    const QString when = project.modified.toLocalTime().toString(
        inProgramLanguage(QStringLiteral("dd.MM.yyyy HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Recovered work that lost its record of the project cannot tell
    // another's save from none: it says so rather than guess. A link in the
    // project database's place that this copy does not know (found by the
    // start of recovered work) leads the save elsewhere: where is said
    // first.
    const QString what =
        m_workingCopy.linkIsNew(project)
            ? inProgramLanguage(QStringLiteral(" ist eine Verknüpfung auf %1 geworden, seit diese Arbeitskopie "
                                               "angelegt oder zuletzt gespeichert wurde: Gespeichert würde in "
                                               "die Datei %1 (zuletzt geändert: "),
                                QStringLiteral(" has become a link to %1 since this working copy was taken or last "
                                               "saved: the save would write into the file %1 (last changed: "))
                  .arg(QDir::toNativeSeparators(project.link))
        : m_workingCopy.knowsOrigin()
            ? inProgramLanguage(" wurde von einem anderen Programm oder Benutzer gespeichert, seit diese Arbeitskopie "
                                "angelegt oder zuletzt gespeichert wurde (zuletzt geändert: ",
                                " has been saved by another program or user since this working copy was taken or last "
                                "saved (last changed: ")
            : inProgramLanguage(
                  QStringLiteral(" kann von einem anderen Programm oder Benutzer gespeichert worden sein, "
                                 "seit diese Arbeitskopie angelegt wurde: Die wiederhergestellte "
                                 "Arbeitskopie weiß nicht mehr, von welchem Stand der Projektdatenbank sie "
                                 "genommen wurde (zuletzt geändert: "),
                  QStringLiteral(" may have been saved by another program or user since this working copy "
                                 "was taken: the recovered working copy no longer knows which state of the "
                                 "project database it was taken from (last changed: "));
    return msgBox(inProgramLanguage("Die Projektdatenbank ", "The project database ") + projectDatabase() + what +
                      when + savedByText(project.owner) +
                      inProgramLanguage(
                          ").\nWird sie überschrieben, gehen die dort gespeicherten Änderungen verloren.\n\n"
                          "Soll die Projektdatenbank trotzdem mit dieser Arbeitskopie überschrieben werden?\n"
                          "(Mit „Nein“ bleibt sie unverändert, und Ihre Änderungen bleiben in der Arbeitskopie.)",
                          ").\nOverwriting it loses the changes saved there.\n\n"
                          "Do you want to overwrite the project database with this working copy anyway?\n"
                          "(With \"No\" it stays as it is, and your changes stay in the working copy.)"),
                  vb::YesNo | vb::Exclamation | vb::DefaultButton2, mnuSPEICHERN->text()) == vb::Yes;
}

void frmMAIN::mnuKOMPRIMIEREN_Click() { KOMPRIMIEREN(); }

void frmMAIN::KOMPRIMIEREN()
{
    const QString title = mnuKOMPRIMIEREN->text();
    StepRunner run = StepRunner::shell(title);
    QString workingCopy;
    qint64 bytesBefore = 0;
    float after = 0, percent = 0;
    const WaitPointer wait;
    const bool done = run.steps({
        [&] { workingCopy = XMDBPFAD(); },
        [&] { bytesBefore = files::fileSize(workingCopy); },
        [&] { m_workingCopy.compact(); },
        [&] {
            const qint64 bytesAfter = files::fileSize(workingCopy);
            after = WorkingCopy::sizeInMb(bytesAfter);
            percent = WorkingCopy::reductionPercent(bytesBefore, bytesAfter);
        },
        [&] {
            msgBox(inProgramLanguage("Datenbank wurde um ", "Database was compact about ") + vb::singleText(percent) +
                       inProgramLanguage(" % auf ", " % to ") + vb::singleText(after) +
                       inProgramLanguage(" MB komprimiert !", " MB!"),
                   vb::OKOnly | vb::Information, title);
        },
    });
    (void)done;
    // Whatever happened, the program goes on with its working copy open.
    try {
        m_workingCopy.reopenIfClosed();
    } catch (const RuntimeError& e) {
        StepRunner::shell(title).report(e);
    }
}

// ---------------------------------------------------------------------------
// Closing.

void frmMAIN::mnuSCHLIESSEN_Click()
{
    m_borahmen = true;
    m_closeReason = CloseReason::Code;
    close();
}

void frmMAIN::mnuBEENDEN_Click()
{
    m_borahmen = false;
    m_closeReason = CloseReason::Code;
    close();
}

void frmMAIN::closeBySystem()
{
    if (m_unloaded)
        return;
    if (isBusy()) {
        rememberClose(CloseReason::System);
        return;
    }
    m_closeReason = CloseReason::System;
    if (!close()) {
        // The window refused (it cannot when nothing is asked); end anyway.
        unload(CloseReason::System);
    }
}

void frmMAIN::closeEvent(QCloseEvent* event)
{
    const CloseReason reason = m_closeReason;
    m_closeReason = CloseReason::User;
    if (m_unloaded || !m_loaded) {
        event->accept();
        return;
    }
    if (isBusy()) {
        rememberClose(reason);
        event->ignore();
        return;
    }
    if (!queryUnload(reason)) {
        event->ignore();
        return;
    }
    unload(reason);
    event->accept();
}

frmMAIN::Busy::Busy(frmMAIN& window) : m_window(window) { ++m_window.m_busy; }

frmMAIN::Busy::~Busy()
{
    if (--m_window.m_busy > 0 || !m_window.m_closeLater)
        return;
    // Carried out from the event loop, when the work's handler has returned
    // and nothing of it is left on the stack.
    QMetaObject::invokeMethod(&m_window, &frmMAIN::closeAsRemembered, Qt::QueuedConnection);
}

void frmMAIN::rememberClose(CloseReason reason)
{
    // The system's request asks nothing and outranks the user's; of the
    // user's, the last one counts (BORAHMEN already holds its menu choice).
    if (m_closeLater != CloseReason::System)
        m_closeLater = reason;
}

void frmMAIN::closeAsRemembered()
{
    if (!m_closeLater || m_unloaded || isBusy())
        return;  // gone already, or new work has taken the request over
    const CloseReason reason = *std::exchange(m_closeLater, std::nullopt);
    if (reason == CloseReason::System) {
        closeBySystem();
        return;
    }
    m_closeReason = reason;
    close();
}

bool frmMAIN::queryUnload(CloseReason reason)
{
    // A close by the system asks nothing and shows nothing.
    StepRunner run = StepRunner::shell(program::title(), reason == CloseReason::System);
    bool cancel = false;
    // Leaving this routine through the error box's Cancel does not cancel
    // the closing.
    const bool completed = run.step([&] {
        if (reason == CloseReason::System || !BOAENDERUNG())
            return;
        const int answer =
            msgBox(inProgramLanguage("Sollen die Änderungen in Projekt ", "Do you want to save changes to project ") +
                       PROJEKT() + inProgramLanguage(" gespeichert werden?", "?"),
                   vb::YesNoCancel | vb::Question, mnuBEENDEN->text());
        if (answer == vb::Cancel)
            cancel = true;
        else if (answer == vb::Yes && !mnuSPEICHERN_Click())
            cancel = true;  // the save failed: the work is not yet safe, stay open
    });
    if (cancel)
        return false;
    if (completed) {
        run.step([&] {
            if (reason == CloseReason::User || m_borahmen)
                startLauncher();
        });
    }
    return true;
}

void frmMAIN::startLauncher()
{
    // The launcher of the family lives beside the program folder; it is
    // started before the unload, so it comes up while this program still
    // hands back its ADMIN row.
    const QString folder = files::parentFolder(m_env.programFolder);
    for (const QString& name : {program::launcherName(), program::launcherName() + QStringLiteral(".exe")}) {
        const QString path = folder + QLatin1Char('/') + name;
        if (files::fileExists(path)) {
            if (m_env.startProgram)
                m_env.startProgram(path);
            return;
        }
    }
}

void frmMAIN::unload(CloseReason reason)
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    ProgramSettings& s = ProgramSettings::current();
    // A close by the system asks nothing: unsaved work stays in the working
    // copy, and the next start offers to recover it.
    const bool keepWorkingCopy = reason == CloseReason::System && BOAENDERUNG();
    // Nor does it show a box on the way out: what fails is passed over, and
    // what can be done still is.
    StepRunner run = StepRunner::shell(program::title(), reason == CloseReason::System);

    const bool completed =
        run.step([&] {
            // Every window of the program: deleted later, never inside a
            // handler that may still be running (Esc, Alt+Q on a page).
            for (QMdiSubWindow* sub : m_mdiArea->subWindowList())
                sub->close();
            for (QDialog* dialog : findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (dialog->testAttribute(Qt::WA_DeleteOnClose))
                    dialog->close();
            }
        }) &&
        // An archive that can no longer be written ends the hand-back, not
        // the unload: the working copy is still closed and deleted.
        (s.developerMode || handBackToLauncher(run) || run.leftForDatabase()) &&
        run.step([&] {
            m_workingCopy.close();
            OpenConnections::current().cnnX.reset();
        }) &&
        run.step([&] {
            if (!keepWorkingCopy)
                m_workingCopy.remove();
        });
    (void)completed;
    m_workingCopy.release();
    emit programEnded();
}

bool frmMAIN::handBackToLauncher(StepRunner& run)
{
    // The user's ADMIN row names the launcher again; the archive and the
    // presets are closed.
    if (!m_handOff && !run.step([&] { m_handOff = std::make_unique<LauncherHandOff>(DATENBANKPFAD(), BENUTZER()); }))
        return false;
    if (!m_handOff)
        return true;  // the settings could not be read: there is no row to hand back
    const bool completed = m_handOff->handBack(run);
    OpenConnections::current().cnnX_V = m_handOff->presets();
    return completed;
}
