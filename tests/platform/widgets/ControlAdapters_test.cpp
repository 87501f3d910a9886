/*
 * Tests the adapters that put property-style access (Value, Caption, ListIndex, Text, Style) over
 * Qt check boxes, radio buttons, labels, line edits, list widgets and combo boxes. Each test
 * builds a Form, adds the raw Qt widget and wraps it in an adapter. It then drives the widget two
 * ways, through the adapter's setters and through simulated mouse and key events, and checks that
 * both views agree. A refused value is recognised by the number of the RuntimeError it throws,
 * read through errorNumber. QSignalSpy counts the adapter's click signal to show when the choice
 * handler would run.
 */
#include "CheckBoxAdapter.h"
#include "ComboBoxAdapter.h"
#include "LabelAdapter.h"
#include "ListBoxAdapter.h"
#include "OptionButtonAdapter.h"
#include "RuntimeError.h"
#include "TextBoxAdapter.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs f and returns the number of the RuntimeError it throws, or 0 when f returns normally, so a
// test can compare the result with an expected error code. Exceptions of any other type pass
// through uncaught.
long errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// A visible window holding the controls, so that mouse and key events reach
// them as they reach a form.
struct Form {
    QWidget window;
    // Built with the window as parent, so it becomes the window's layout; addWidget reparents each
    // added control to the window, which then deletes them with itself.
    QVBoxLayout* layout = new QVBoxLayout(&window);
    template <class W>
    W* add(W* w)
    {
        layout->addWidget(w);
        return w;
    }
    void show()
    {
        window.show();
        // Clicks and keys sent before the window is exposed may not reach the controls, so each
        // test that simulates input first waits here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(CheckBoxAdapter, ValuesMapToQtStatesBothWays)
{
    Form f;
    auto* box = f.add(new QCheckBox(QStringLiteral("&Summen")));
    CheckBoxAdapter chk(box);
    // The table covers 0 unchecked, 1 checked and 2 partially checked, and repeats 2 and 1 so that
    // each state is both entered and left; it ends on 1.
    const QList<QPair<int, Qt::CheckState>> table = {
        {1, Qt::Checked}, {2, Qt::PartiallyChecked}, {0, Qt::Unchecked}, {2, Qt::PartiallyChecked}, {1, Qt::Checked}};
    for (const auto& [value, state] : table) {
        chk.setValue(value);
        EXPECT_EQ(box->checkState(), state) << value;
        EXPECT_EQ(chk.Value(), value);
    }
    EXPECT_EQ(chk.Caption(), QStringLiteral("&Summen"));

    // All three lie outside 0..2; the last accepted value was 1 from the table, which is why 1 is
    // still expected after each refusal.
    for (int bad : {3, -1, 255}) {
        EXPECT_EQ(errorNumber([&] { chk.setValue(bad); }), vberr::InvalidPropertyValue) << bad;
        EXPECT_EQ(chk.Value(), 1) << "a refused value leaves the box as it was";
    }
}

TEST(CheckBoxAdapter, UserClicksOnlyTickAndUntickGreyTicks)
{
    Form f;
    auto* box = f.add(new QCheckBox(QStringLiteral("x")));
    CheckBoxAdapter chk(box);
    f.show();

    // From grey (set by the program) a click ticks; from then on clicks
    // toggle and never reach grey again.
    chk.setValue(2);
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(box, Qt::LeftButton);
        seen << chk.Value();
    }
    EXPECT_EQ(seen, QList<int>({1, 0, 1, 0}));

    // The space key the same way.
    chk.setValue(0);
    // Focus is given as a user's Tab would give it, so the space key acts on this box.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(chk.Value(), 1);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(chk.Value(), 0);
}

TEST(OptionButtonAdapter, FalseClearsTheChosenButtonOfAnExclusiveGroup)
{
    Form f;
    auto* a = f.add(new QRadioButton(QStringLiteral("Summe")));
    auto* b = f.add(new QRadioButton(QStringLiteral("Differenz")));
    auto* c = f.add(new QRadioButton(QStringLiteral("grouped")));
    auto* d = f.add(new QRadioButton(QStringLiteral("grouped too")));
    // a and b share no group and rely on auto-exclusivity among siblings of one parent; c and d
    // are held by this explicit group.
    QButtonGroup group;
    group.addButton(c);
    group.addButton(d);
    f.show();

    // Auto-exclusive siblings and an explicit exclusive group alike.
    for (auto [first, second] : {std::pair{a, b}, std::pair{c, d}}) {
        OptionButtonAdapter one(first), two(second);
        one.setValue(true);
        EXPECT_TRUE(one.Value());
        two.setValue(true);
        EXPECT_FALSE(one.Value()) << "choosing one clears the other";
        EXPECT_TRUE(two.Value());

        // A plain exclusive Qt group normally refuses to uncheck its chosen button; the test
        // expects both to read false here.
        two.setValue(false);
        EXPECT_FALSE(one.Value());
        EXPECT_FALSE(two.Value()) << "a stored False leaves the group with none chosen";

        // The group stays exclusive for the user afterwards.
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::mouseClick(second, Qt::LeftButton);
        EXPECT_FALSE(one.Value());
        EXPECT_TRUE(two.Value());
    }
    // Checked after both pairs have been cleared with False, so whatever clearing does,
    // exclusivity is back in force at the end.
    EXPECT_TRUE(group.exclusive());
    EXPECT_TRUE(a->autoExclusive());
}

TEST(LabelAndTextBoxAdapters, CaptionTextAndControlArrayIndex)
{
    Form f;
    auto* single = f.add(new QLabel);
    auto* third = f.add(new QLabel);
    auto* edit = f.add(new QLineEdit);
    LabelAdapter lbl(single);
    // The second argument is the control-array index; the adapter made without one throws
    // NotAnArray when asked for its Index.
    LabelAdapter lbl3(third, 3);
    TextBoxAdapter txt(edit);

    lbl.setCaption(QStringLiteral("O'Brien"));
    EXPECT_EQ(single->text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(lbl.Caption(), QStringLiteral("O'Brien"));
    EXPECT_EQ(lbl3.Index(), 3);
    EXPECT_EQ(errorNumber([&] { (void)lbl.Index(); }), ctlerr::NotAnArray);

    f.show();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("1,5"));
    EXPECT_EQ(txt.Text(), QStringLiteral("1,5"));
    txt.setText(QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

TEST(ListBoxAdapter, SettingThePositionRunsTheChoiceHandlerAlsoWhenUnchanged)
{
    Form f;
    auto* list = f.add(new QListWidget);
    ListBoxAdapter lst(list);
    // Records every emission of the adapter's click signal; count() gives the number of handler
    // runs so far.
    QSignalSpy clicks(&lst, &ListBoxAdapter::click);

    EXPECT_EQ(lst.ListIndex(), -1);
    for (const char* item : {"E1", "E2", "E3"})
        lst.AddItem(QString::fromLatin1(item));
    EXPECT_EQ(clicks.count(), 0) << "adding entries is no choice";
    EXPECT_EQ(lst.ListCount(), 3);
    EXPECT_EQ(lst.List(1), QStringLiteral("E2"));
    // Positions outside 0..ListCount-1 read as an empty string rather than an error.
    EXPECT_EQ(lst.List(-1), QString());
    EXPECT_EQ(lst.List(3), QString());

    lst.setListIndex(2);
    EXPECT_EQ(lst.ListIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);
    lst.setListIndex(2);
    EXPECT_EQ(clicks.count(), 2) << "same position, handler runs again";
    lst.setListIndex(-1);
    EXPECT_EQ(lst.ListIndex(), -1);
    EXPECT_EQ(clicks.count(), 3);

    // 3 equals ListCount and -2 is below the -1 that means no choice, so both are refused while -1
    // itself is accepted.
    EXPECT_EQ(errorNumber([&] { lst.setListIndex(3); }), vberr::InvalidPropertyValue);
    EXPECT_EQ(errorNumber([&] { lst.setListIndex(-2); }), vberr::InvalidPropertyValue);
    EXPECT_EQ(clicks.count(), 3) << "a refused position runs nothing";

    // The user's choice runs the same handler.
    f.show();
    // visualItemRect is in viewport coordinates, which is why the click goes to the viewport at
    // the rectangle's centre.
    const QRect r = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(lst.ListIndex(), 1);
    EXPECT_EQ(clicks.count(), 4);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(lst.ListIndex(), 2);
    EXPECT_EQ(clicks.count(), 5);
}

TEST(ComboBoxAdapter, PickOnlyStyleTwo)
{
    Form f;
    auto* box = f.add(new QComboBox);
    ComboBoxAdapter cbo(box);
    QSignalSpy clicks(&cbo, &ComboBoxAdapter::click);
    // The box was not made editable, so the adapter reports the pick-only style.
    EXPECT_EQ(cbo.Style(), ComboBoxAccess::DropdownList);

    for (const char* item : {"Vorgegebene Belastungen", "Vorgegebene Verschiebungen"})
        cbo.AddItem(QString::fromUtf8(item));
    // A plain QComboBox makes its first added item current; the adapter is expected to leave the
    // position at -1 here.
    EXPECT_EQ(cbo.ListIndex(), -1) << "adding entries chooses none";
    EXPECT_EQ(cbo.Text(), QString());
    EXPECT_EQ(clicks.count(), 0);

    cbo.setListIndex(1);
    EXPECT_EQ(cbo.Text(), QStringLiteral("Vorgegebene Verschiebungen"));
    cbo.setListIndex(1);
    EXPECT_EQ(clicks.count(), 2) << "the handler runs for every position set, changed or not";

    // Text chooses the equal entry; a text that is no entry is refused.
    cbo.setText(QStringLiteral("Vorgegebene Belastungen"));
    EXPECT_EQ(cbo.ListIndex(), 0);
    // The match is case-sensitive: only the letter case differs from entry 0, yet the text is
    // refused and the position stays 0.
    EXPECT_EQ(errorNumber([&] { cbo.setText(QStringLiteral("vorgegebene belastungen")); }), ctlerr::TextReadOnly);
    EXPECT_EQ(cbo.ListIndex(), 0);
    // With two entries, valid positions are 0 and 1, so 2 is out of range.
    EXPECT_EQ(errorNumber([&] { cbo.setListIndex(2); }), vberr::InvalidPropertyValue);

    // A user's pick, also of the entry already shown, runs the handler.
    f.show();
    const int before = clicks.count();
    box->setFocus();
    // Down on the focused, closed box moves from entry 0 to entry 1.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(cbo.ListIndex(), 1);
    EXPECT_EQ(clicks.count(), before + 1);
}

TEST(ComboBoxAdapter, EditableStyleZero)
{
    Form f;
    auto* box = f.add(new QComboBox);
    // The box is made editable before the adapter wraps it, so Style reads DropdownCombo.
    box->setEditable(true);
    ComboBoxAdapter cbo(box);
    QSignalSpy clicks(&cbo, &ComboBoxAdapter::click);
    EXPECT_EQ(cbo.Style(), ComboBoxAccess::DropdownCombo);

    // Text set while there are no entries; the check below shows that later AddItem calls leave it
    // in place.
    cbo.setText(QStringLiteral("typed"));
    cbo.AddItem(QStringLiteral("A"));
    cbo.AddItem(QStringLiteral("B"));
    EXPECT_EQ(cbo.Text(), QStringLiteral("typed")) << "adding entries keeps the typed text";
    EXPECT_EQ(cbo.ListIndex(), -1);

    cbo.setListIndex(1);
    EXPECT_EQ(cbo.Text(), QStringLiteral("B"));
    EXPECT_EQ(clicks.count(), 1);
    cbo.setText(QStringLiteral("free text"));
    EXPECT_EQ(cbo.Text(), QStringLiteral("free text"));
    EXPECT_EQ(cbo.ListIndex(), -1) << "a typed text that is no entry's selects none";
    cbo.setText(QStringLiteral("A"));
    EXPECT_EQ(cbo.ListIndex(), 0);

    f.show();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("neu"));
    EXPECT_EQ(cbo.Text(), QStringLiteral("neu"));
    EXPECT_EQ(cbo.ListIndex(), -1);
    // Position -1 also empties the edit field.
    cbo.setListIndex(-1);
    EXPECT_EQ(cbo.Text(), QString());
}

}  // namespace
