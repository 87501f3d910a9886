#pragma once

#include "ScriptedMessageService.h"

#include <gtest/gtest.h>

// Fixture mix-in: installs the scripted message service for one test and
// fails the test when a box came that the test did not answer, or an answer
// was queued that no box took.
class ScriptedDialogs {
public:
    ScriptedMessageService boxes;

    // Call at the end of a test (or from TearDown).
    void expectAllAnswered() const;
    // Text of box i, for assertions.
    QString text(int i) const { return boxes.boxes().value(i).text; }
    QString title(int i) const { return boxes.boxes().value(i).title; }
};

class ScriptedTest : public ::testing::Test, public ScriptedDialogs {
protected:
    void TearDown() override { expectAllAnswered(); }
};
