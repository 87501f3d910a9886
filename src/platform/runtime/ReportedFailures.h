#pragma once

#include <QString>

class RuntimeError;

// What the program told the user about failures, so that an operation whose
// steps go on after OK can tell at its end whether all of them went through,
// and so that a database that can no longer be used is reported once, not
// once for every value an operation was about to write.
//
//     const long long before = failures::count();
//     ... steps, each failure shown in its box, OK going on ...
//     if (failures::count() != before) ... the result is not sound
namespace failures {

// A failure was shown to the user (or written to the error output while
// the program is being ended) and the work went on or left. The step
// runner's boxes, the gateway's "Datenfehler" boxes and the calculation's
// division messages note themselves.
void note();
// The failures noted since the program started.
long long count();

// True for the database failures after which nothing of the running
// operation can be written: the file is gone, damaged or full, or another
// program holds it locked (dberr::Unusable, dberr::Locked). Their
// description is the message for the user, in the program's language.
bool endsOperation(const RuntimeError& error);
bool endsOperation(long number);
// Shows the message of such a failure (OK only, titled title) and notes
// it, unless the running operation has shown one already: a routine run
// inside another one's step (the page builders inside the road, the
// calculation's writes) counts as the same operation.
void reportDatabase(const RuntimeError& error, const QString& title);
// The database failures of that kind noted since the program started (an
// operation that must stop after the first compares two readings).
long long databaseFailures();

// Marks a running operation while it lives; the step runner opens one for
// every step. Only when the outermost one ends may the next database
// failure be shown again.
class Operation {
public:
    Operation();
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
};

}  // namespace failures
