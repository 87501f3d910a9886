#include "clsBERECHNEN.h"

#include "EventPump.h"
#include "InputCheck.h"
#include "MessageService.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Progress.h"
#include "ReportedFailures.h"
#include "StepRunner.h"
#include "TimeStep.h"
#include "clsDATEN.h"

#include <QScopeGuard>

clsBERECHNEN::clsBERECHNEN() = default;
clsBERECHNEN::~clsBERECHNEN() = default;

// ---------------------------------------------------------------- failure handling

void clsBERECHNEN::step(const std::function<void()>& body)
{
    // A rehearsal shows no box: whatever fails ends it (stepsWithRemedy).
    if (m_rehearsal) {
        body();
        return;
    }
    StepRunner::Style s;
    s.prefix = QStringLiteral("VB-Fehler:");  // no blank: "VB-Fehler:11"
    s.title = QStringLiteral("Auswerten/Neuberechnen");
    s.style = vb::OKCancel | vb::Exclamation;
    StepRunner run(s);
    if (!run.step(body))
        throw Cancelled{};
    // A working copy that can no longer be written has been reported once;
    // every further result would fail the same way.
    if (failures::databaseFailures() != m_databaseFailuresAtStart)
        stop();
}

void clsBERECHNEN::stop() { throw Stopped{}; }

void clsBERECHNEN::refuse(const QString& text)
{
    if (!m_rehearsal)
        msgBox(text, vb::OKOnly, programTitle());
    stop();
}

void clsBERECHNEN::inputError(const QString& text)
{
    if (m_rehearsal)
        stop();
    msgBox(text, vb::OKOnly | vb::Critical, QStringLiteral("Eingabefehler"));
}

void clsBERECHNEN::PROGRESS(double value)
{
    // A rehearsal keeps the bar where the run has it.
    if (!m_rehearsal)
        progress::setValue(value);
    // The bar is seen moving only when the window gets to paint it.
    events::yieldWhenDue();
}

// ---------------------------------------------------------------- driver

namespace {

// Keeps the calculation's thousands of single-value writes in one
// transaction. The calculation is never rolled back: what it wrote stays,
// whichever way it ends, but for a commit that fails (the working copy held
// by another program that reads it, full, gone), which leaves none of it in
// the file. That transaction is rolled back: left open, it would take
// every later change of the program into it, out of the file, to be lost
// with the next rollback or the end of the program.
class CalculationTransaction {
public:
    CalculationTransaction() : m_cnn(OpenConnections::current().cnnX) {}
    // Begins; a working copy held by another program is waited for, and a
    // failure is thrown to the caller's error box.
    void begin()
    {
        if (m_cnn && m_cnn->isOpen()) {
            m_cnn->begin();
            m_open = true;
        }
    }
    // Commits now; a failure rolls the transaction back and is thrown to
    // the caller's error box.
    void commit()
    {
        if (!m_open)
            return;
        m_open = false;
        try {
            m_cnn->commit();
        } catch (...) {
            try {
                if (m_cnn->inTransaction())
                    m_cnn->rollback();
            } catch (...) {
            }
            throw;
        }
    }
    // Commits what a stopped or cancelled run wrote, without a box: the run
    // has shown its own, and its results stay marked as not current.
    void keepWhatWasWritten()
    {
        if (!m_open)
            return;
        try {
            commit();
        } catch (...) {
        }
    }

private:
    ConnectionPtr m_cnn;
    bool m_open = false;
};

}  // namespace

bool clsBERECHNEN::BERECHNUNG()
{
    m_result = false;
    // Every failure shown from here on, whatever the answer to its box,
    // leaves results that are not sound.
    const long long failuresAtStart = failures::count();
    m_databaseFailuresAtStart = failures::databaseFailures();
    CalculationTransaction transaction;
    // However the run ends, the transaction does not outlive it.
    const auto keep = qScopeGuard([&] { transaction.keepWhatWasWritten(); });
    try {
        step([&] { transaction.begin(); });
        step([&] { createGateways(); });
        step([&] { PROGRESS(0); });
        // What cannot be calculated at all is refused before anything is
        // deleted or written, in one message that says where to mend it.
        QString refusal;
        step([&] { refusal = InputCheck().message(); });
        if (!refusal.isEmpty())
            refuse(refusal);
        // Rows of an earlier calculation with more sections, steps, supports
        // or passes would otherwise stay and be shown as current results.
        step([&] { deleteEarlierResults(); });
        readCommonInput();

        // The methods run their statements in steps of their own; a failure
        // outside those still reaches the box, and OK then goes on after the
        // method.
        if (BVERF == 0)
            step([&] { VORGEGEBENEBELASTUNGEN(); });
        if (BVERF == 1)
            step([&] { VORGEGEBENEVERSCHIEBUNGEN(); });
        if (BVERF == 2)
            step([&] { VERSCHIEBUNGSABHAENGIG(); });

        step([&] { PROGRESS(100); });
        // The results are written only when the transaction is committed;
        // a failed commit leaves nothing to show. The window shows the full
        // bar first: the commit waits for the disk.
        step([&] {
            events::yield();
            transaction.commit();
            m_result = true;
        });
        step([&] { releaseGateways(); });
        // OK in an error box lets the run go on to its end, but what it
        // wrote after a failure is not a result to show as current.
        if (failures::count() != failuresAtStart) {
            m_result = false;
            reportIncomplete();
        }
    } catch (const Stopped&) {
        m_result = false;
    } catch (const Cancelled&) {
        // The result held: False unless the normal end had set it.
    }
    return m_result;
}

void clsBERECHNEN::reportIncomplete()
{
    msgBox(inProgramLanguage(QStringLiteral("Die Berechnung ist nicht fehlerfrei durchgelaufen (siehe die vorigen "
                                     "Meldungen). Ihre Ergebnisse sind unvollständig und werden nicht angezeigt."
                                     "\n\nBitte prüfen Sie die Eingabe und berechnen Sie neu."),
                      QStringLiteral("The calculation did not run without errors (see the messages before). Its "
                                     "results are incomplete and are not shown.\n\nPlease check the input and "
                                     "calculate again.")),
           vb::OKOnly | vb::Exclamation, programTitle());
}

void clsBERECHNEN::createGateways()
{
    auto make = [](const char* table) {
        auto g = std::make_unique<clsDATEN>();
        g->ETABELLE(QString::fromLatin1(table));
        return g;
    };
    DATENE2 = make("E2");
    DATENE3 = make("E3");
    DATENE4 = make("E4");
    DATENE5 = make("E5");
    DATENE6 = make("E6");
    DATENE7 = make("E7");
    DATENE8 = make("E8");
    DATENE9 = make("E9");
    DATENE10 = make("E10");
    DATENE11 = make("E11");
    DATENA1 = make("A1");
    DATENA2 = make("A2");
    DATENA3 = make("A3");
    DATENA4 = make("A4");
    DATENA5 = make("A5");
    DATENA6 = make("A6");
    DATENA7 = make("A7");
    DATENA8 = make("A8");
    DATENA9_1 = make("A9_1");
    DATENA9_2 = make("A9_2");
    DATENA10 = make("A10");
    DATENA11 = make("A11");
}

void clsBERECHNEN::releaseGateways()
{
    for (auto* g : {&DATENE2, &DATENE3, &DATENE4, &DATENE5, &DATENE6, &DATENE7, &DATENE8, &DATENE9, &DATENE10,
                    &DATENE11, &DATENA1, &DATENA2, &DATENA3, &DATENA4, &DATENA5, &DATENA6, &DATENA7, &DATENA8,
                    &DATENA9_1, &DATENA9_2, &DATENA10, &DATENA11})
        g->reset();
}

void clsBERECHNEN::deleteEarlierResults()
{
    // A1 was just made anew by the shell (with BONEU); A2..A11 hold only
    // results.
    m_resultsCleared = false;
    bool cleared = true;
    for (auto* g : {&DATENA2, &DATENA3, &DATENA4, &DATENA5, &DATENA6, &DATENA7, &DATENA8, &DATENA9_1, &DATENA9_2,
                    &DATENA10, &DATENA11}) {
        (*g)->LOESCHEN();
        // A deletion that failed has shown its box and left rows behind:
        // then every row written must find its earlier one.
        try {
            cleared = cleared && (*g)->DT((*g)->ESPID()).recordCount() == 0;
        } catch (const std::exception&) {
            cleared = false;
        }
    }
    m_resultsCleared = cleared;
}

ResultRow clsBERECHNEN::newRow(clsDATEN& table, const QStringList& SPV, const QString& SPI1, const Variant& SPI1W,
                               const QString& SPI2, const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W,
                               const QString& SPI4, const Variant& SPI4W)
{
    return ResultRow(table, SPV, m_resultsCleared ? ResultRow::Row::New : ResultRow::Row::Unknown, SPI1, SPI1W,
                     SPI2, SPI2W, SPI3, SPI3W, SPI4, SPI4W);
}

ResultRow clsBERECHNEN::rowAgain(clsDATEN& table, const QStringList& SPV, const QString& SPI1, const Variant& SPI1W,
                                 const QString& SPI2, const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W,
                                 const QString& SPI4, const Variant& SPI4W)
{
    return ResultRow(table, SPV, m_resultsCleared ? ResultRow::Row::Single : ResultRow::Row::Unknown, SPI1, SPI1W,
                     SPI2, SPI2W, SPI3, SPI3W, SPI4, SPI4W);
}

ResultRow clsBERECHNEN::shellRow(clsDATEN& table, const QStringList& SPV)
{
    return ResultRow(table, SPV, ResultRow::Row::Unknown, {}, {}, {}, {}, {}, {}, {}, {});
}

void clsBERECHNEN::readCommonInput()
{
    step([&] { DATENE2->DTVI(QStringLiteral("BVERF"), BVERF); });
    step([&] { DATENE2->DTVS(QStringLiteral("Z"), Z); });
    step([&] { DATENE2->DTVS(QStringLiteral("L"), LW); });
    step([&] { WL = calc::sng(double(Z) + LW); });
    step([&] { DATENE2->DTVS(QStringLiteral("EPS"), EPS); });
    step([&] {
        float e = 0;
        DATENE2->DTVS(QStringLiteral("E"), e);
        EI = calc::sng(1000.0 * e);
    });
    step([&] { DATENE2->DTVI(QStringLiteral("NMAX"), NMAX); });
}

// ---------------------------------------------------------------- time-step rule

int16_t clsBERECHNEN::LETZTERZEITSCHRITT(int16_t t, clsDATEN& table, const Variant& side)
{
    return ::LETZTERZEITSCHRITT(t, table, side);
}
