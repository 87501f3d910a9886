#include "ReportedFailures.h"

#include "MessageService.h"
#include "DatabaseErrors.h"
#include "RuntimeError.h"

namespace failures {

namespace {
long long g_count = 0;
long long g_database = 0;
int g_depth = 0;
// The running operation has shown its database message.
bool g_told = false;
}  // namespace

void note() { ++g_count; }

long long count() { return g_count; }

bool endsOperation(long number) { return number == dberr::Unusable || number == dberr::Locked; }

bool endsOperation(const RuntimeError& error) { return endsOperation(error.number()); }

void reportDatabase(const RuntimeError& error, const QString& title)
{
    note();
    ++g_database;
    if (g_told)
        return;
    // Outside every operation there is nothing to hold the mark: each
    // report is shown.
    g_told = g_depth > 0;
    msgBox(error.description(), vb::OKOnly | vb::Exclamation, title);
}

long long databaseFailures() { return g_database; }

Operation::Operation() { ++g_depth; }

Operation::~Operation()
{
    if (--g_depth == 0)
        g_told = false;
}

}  // namespace failures
