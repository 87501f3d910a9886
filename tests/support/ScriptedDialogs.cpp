/*
 * Turns unanswered boxes and unused queued answers into failures of the current test.
 */
#include "ScriptedDialogs.h"

void ScriptedDialogs::expectAllAnswered() const
{
    for (const MessageRequest& r : boxes.unexpected())
        ADD_FAILURE() << "unexpected box \"" << r.title.toStdString() << "\": " << r.text.toStdString();
    EXPECT_EQ(boxes.pendingAnswers(), 0) << "answers queued for boxes that never came";
}
