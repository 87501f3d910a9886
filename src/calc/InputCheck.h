#pragma once

// What keeps the current data set from being calculated at all, looked for
// before anything is calculated, deleted or written:
//
//  - a value the method reads that is no finite number (a text such as
//    "NaN" in a number column, an infinity) or too large for its column;
//  - a value the method calculates with that is empty (Null, or no row),
//    which would be taken as 0 (what may be left empty, see needed() in
//    the source);
//  - a key by which the method picks its rows (time step, side, running
//    number, soil number) that is empty or no number: the row would be
//    dropped without a word, or the reading would fail;
//  - an empty method, which would be taken as given loads, or one other
//    than 0, 1 or 2, which would calculate nothing;
//  - a wall length of 0 or less;
//  - fewer wall sections than the input form's 3 (given loads only with
//    sections of equal height);
//  - no soil parameters at all, or no soil layer on a side, where the
//    method needs soil (given displacements and the displacement-dependent
//    method take the pressure of each side from its layers; given loads
//    take entered pressures and need none), or a layer whose soil number
//    has no soil parameters;
//  - a friction angle of 90 degrees or more (the at-rest pressure
//    1 - sin(phi) would vanish or turn negative);
//  - more wall sections than the input form takes (10000);
//  - a support of the displacement-dependent method of no kind of the
//    list, or given a displacement or a load that its kind does not take
//    (a prestress in a row of kind "nur K"), which would act nowhere;
//  - a second row of a support of that method in one time step, which
//    would act nowhere (the first row of a support in a step is read), and
//    a later row of a support at another depth than its first row
//    (SupportDepths.h, the rules OK applies too).
//
// Each finding says where the engineer mends it: the tab of the input form
// and the field, or the column and row of its grid, named as the form shows
// them (the tab captions in the program's language, field labels and grid
// headers as they stand, German in both languages). The calculation shows
// all findings in one message and calculates nothing.
//
//     const QString refusal = InputCheck().message();
//     if (!refusal.isEmpty()) ... refuse

#include <QString>
#include <QStringList>

// Every text is in the program's language (inProgramLanguage).
class InputCheck {
public:
    // The findings of the current data set, in the order of the form's tabs
    // (empty: it can be calculated). An empty method, or one other than 0, 1
    // or 2, is the only finding: what else is needed depends on the method.
    // Database failures are thrown.
    QStringList findings() const;
    // The one message for the findings; empty when there are none.
    QString message() const;

    // The caption of tab 0..9 of the input form.
    static QString tabCaption(int tab);
    // The name of a calculation method (0..2) as the form's list shows it.
    static QString methodName(int method);
    // A caption or field name as the messages quote it: „…“ in German,
    // "…" in English.
    static QString quoted(const QString& name);
};
