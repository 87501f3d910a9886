// The file menu's commands on data sets (select, delete, transfer), the
// status buttons that save or discard the input form, and the help menu's
// documents.

#include "frmMAIN.h"

#include "DataSets.h"
#include "MousePointer.h"
#include "ProgramFiles.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "frmAUSWAHL.h"
#include "frmEXPIMP.h"

#include <QMenu>

// ---------------------------------------------------------------------------
// The picker and the commands that use it.

bool frmMAIN::showPicker(const QString& mode)
{
    Tag = mode;
    frmAUSWAHL picker(Tag, SPRACHE(), cnnX(), this);
    picker.setWindowModality(Qt::ApplicationModal);
    picker.exec();
    return Tag == QLatin1String("OK");
}

void frmMAIN::mnuAUSWAHL_Click()
{
    StepRunner run = StepRunner::shell(mnuAUSWAHL->text());
    bool confirmed = false;
    if (!run.step([&] { confirmed = showPicker(QStringLiteral("A")); }) || !confirmed)
        return;
    if (!run.step([&] { DATENSATZANZEIGEN(); }))
        return;
    BOAENDERUNG = true;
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
                const int answer = msgBox(msg("Datensatz ", "File ") + row.ken + msg(" wird gelöscht!", " will be deleted!"),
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
    BOAENDERUNG = true;
}

void frmMAIN::mnuEXPIMP_Click()
{
    mnuDATEI->setEnabled(false);
    mnuAUSWERTEN->setEnabled(false);
    mnuEXTRAS->setEnabled(false);
    frmEXPIMP::Context context{Tag, SPRACHE(), cnnX(), XMDBPFAD(),
                               PROJEKTSPFAD() + QLatin1Char('/') + PROJEKT(), PROJEKT()};
    {
        frmEXPIMP dialog(context, this);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.exec();
    }
    if (Tag == QLatin1String("OK"))
        BOAENDERUNG = true;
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
    pointer::setWait();
    const QString file = helpFile();
    const bool shown = m_env.openDocument && m_env.openDocument(file);
    pointer::setDefault();
    if (!shown)
        msgBox(msg("Die Hilfedatei ", "The help file ") + file + msg(" kann nicht angezeigt werden.", " cannot be shown."),
               vb::OKOnly | vb::Exclamation, QStringLiteral("?/Hilfe"));
}

void frmMAIN::openProgramDocument(const QString& name, const QString& title)
{
    StepRunner run = StepRunner::shell(title);
    QString file;
    run.steps({
        [] { pointer::setWait(); },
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
    pointer::setDefault();
}

void frmMAIN::mnuREADME_Click()
{
    openProgramDocument(program::title() + QStringLiteral(".doc"), QStringLiteral("?/ReadMe"));
}

void frmMAIN::mnuHINWEISE_Click()
{
    openProgramDocument(program::title() + QStringLiteral("_H.doc"), QStringLiteral("?/Hinweise"));
}
