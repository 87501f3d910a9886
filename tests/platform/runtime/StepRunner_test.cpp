/*
 * Checks how a StepRunner guards each step: a thrown RuntimeError becomes one message box, titled
 * with the runner's title, whose text is a prefix, the error number and its description. OK goes
 * on with the next step, Cancel leaves the rest and makes steps() return false. The fixture's
 * scripted boxes give the answers and record every box shown. While the MessageService is ending,
 * each box answers itself with a button that lets the routine leave and nothing is shown. Without
 * any installed service, a box takes its default button.
 */
#include "RuntimeError.h"
#include "ScriptedDialogs.h"
#include "StepRunner.h"

#include <gtest/gtest.h>

namespace {

class StepRunnerTest : public ScriptedTest {};

TEST_F(StepRunnerTest, OkGoesOnWithTheNextStepCancelLeaves)
{
    QStringList ran;
    // The one answer queued here serves the single box raised by step 1.
    boxes.answer(vb::OK);
    StepRunner run(QStringLiteral("Bild 23"));
    const bool completed = run.steps({
        [&] { ran << "1"; throw RuntimeError::divisionByZero(); },
        [&] { ran << "2"; },
    });
    EXPECT_TRUE(completed);
    EXPECT_EQ(ran, QStringList({"1", "2"}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 11\nDivision by zero"));
    EXPECT_EQ(title(0), QStringLiteral("Bild 23"));
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);

    boxes.answer(vb::Cancel);
    ran.clear();
    // With Cancel, step "b" never runs.
    EXPECT_FALSE(run.steps({[&] { ran << "a"; throw RuntimeError::overflow(); }, [&] { ran << "b"; }}));
    EXPECT_EQ(ran, QStringList({"a"}));
    // The counter is kept across calls: one failure in each of the two lists gives 2.
    EXPECT_EQ(run.failures(), 2);
}

TEST_F(StepRunnerTest, ShellAndCustomTexts)
{
    boxes.answer(vb::OK);
    // A shell runner takes the given text as its title and uses the English prefix "VB-Error:".
    StepRunner::shell(QStringLiteral("&Speichern")).step([] { throw RuntimeError::typeMismatch(); });
    EXPECT_EQ(text(0), QStringLiteral("VB-Error: 13\nType mismatch"));
    EXPECT_EQ(title(0), QStringLiteral("&Speichern"));

    StepRunner::Style s;
    s.title = QStringLiteral("Auswerten/Neuberechnen");
    s.prefix = QStringLiteral("VB-Fehler:");
    boxes.answer(vb::OK);
    StepRunner(s).step([] { throw RuntimeError::divisionByZero(); });
    // A custom prefix stands before the number exactly as given, so "VB-Fehler:" without a space
    // yields "VB-Fehler:11".
    EXPECT_EQ(text(1), QStringLiteral("VB-Fehler:11\nDivision by zero"));
}

// The program being ended by the system: nobody is there to answer.
TEST_F(StepRunnerTest, WhileTheProgramIsEndingNoBoxIsShown)
{
    // A box of whatever routine still runs is answered so that the routine
    // leaves.
    const struct {
        int buttons;
        int answer;
    } cases[] = {
        {vb::OKOnly, vb::OK},          {vb::OKCancel, vb::Cancel}, {vb::YesNoCancel, vb::Cancel},
        {vb::YesNo, vb::No},           {vb::RetryCancel, vb::Cancel}, {vb::AbortRetryIgnore, vb::Abort},
    };
    // The ending state is global; it is set back at 471 so that later tests see boxes again.
    MessageService::setEnding(true);
    for (const auto& c : cases)
        EXPECT_EQ(msgBox(QStringLiteral("?"), c.buttons | vb::Question, QStringLiteral("t")), c.answer) << c.buttons;
    EXPECT_FALSE(inputBox(QStringLiteral("Name?")).has_value());
    MessageService::setEnding(false);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A quiet routine passes over its failures and goes on.
    QStringList ran;
    // The second argument makes the runner quiet: failures are counted but never shown.
    StepRunner quiet = StepRunner::shell(QStringLiteral("TRAVENNA"), true);
    EXPECT_TRUE(quiet.steps({
        [&] { ran << "1"; throw RuntimeError::fileNotFound(); },
        [&] { ran << "2"; },
    }));
    EXPECT_EQ(ran, QStringList({"1", "2"}));
    EXPECT_EQ(quiet.failures(), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Without a service (code run without a screen and a script) a box takes
// its default answer, the second button where the style says so.
TEST(SilentMessageService, AnswersWithTheDefaultButton)
{
    // This plain test has no scripted fixture, so no service may be installed.
    ASSERT_EQ(MessageService::installed(), nullptr);
    const struct {
        int style;
        int answer;
    } cases[] = {
        {vb::OKOnly, vb::OK},
        {vb::OKCancel, vb::OK},
        {vb::OKCancel | vb::DefaultButton2, vb::Cancel},
        {vb::YesNo | vb::Exclamation, vb::Yes},
        {vb::YesNo | vb::Exclamation | vb::DefaultButton2, vb::No},
        {vb::YesNoCancel | vb::DefaultButton2, vb::No},
    };
    for (const auto& c : cases)
        EXPECT_EQ(msgBox(QStringLiteral("?"), c.style, QStringLiteral("t")), c.answer) << c.style;
}

}  // namespace
