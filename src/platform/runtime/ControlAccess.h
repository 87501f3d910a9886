#pragma once

#include <QString>

// What the gateway needs of a form control, without a widget. The Qt side
// (src/platform/widgets) wraps real widgets in these; tests may use plain
// objects. Getters carry the control's property names, setters put "set" in
// front, as GridAccess does.
//
// A control that refuses a value throws RuntimeError with the control's own
// error number (below); the control then stays as it was.

// Error numbers of the controls; a value refused is vberr::InvalidPropertyValue
// (380, RuntimeError.h).
namespace ctlerr {
constexpr long NotAnArray = 343;            // Index of a control outside a control array
constexpr long TextReadOnly = 383;          // Text of a pick-only combo box set to no entry's text
}  // namespace ctlerr

// Check box: Value 0 not ticked, 1 ticked, 2 grey (set by the program only).
class CheckBoxAccess {
public:
    virtual ~CheckBoxAccess() = default;
    virtual int Value() const = 0;
    virtual void setValue(int value) = 0;  // 0, 1 or 2; anything else: 380
    virtual QString Caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
};

// Option button of a group. Value False may leave the group with no button
// chosen (the stored setting says "none").
class OptionButtonAccess {
public:
    virtual ~OptionButtonAccess() = default;
    virtual bool Value() const = 0;
    virtual void setValue(bool value) = 0;
    virtual QString Caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
};

// Label, possibly one of a control array.
class LabelAccess {
public:
    virtual ~LabelAccess() = default;
    virtual QString Caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    // The label's number within its control array; 343 when it is in none.
    virtual int Index() const = 0;
};

// Text box.
class TextBoxAccess {
public:
    virtual ~TextBoxAccess() = default;
    virtual QString Text() const = 0;
    virtual void setText(const QString& text) = 0;
};

// The list part shared by list boxes and combo boxes.
class ListControlAccess {
public:
    virtual ~ListControlAccess() = default;
    virtual int ListCount() const = 0;
    // Text of entry `index`; "" for an index outside the list (-1 included),
    // as the controls answer for "no entry selected".
    virtual QString List(int index) const = 0;
    // -1 when no entry is selected.
    virtual int ListIndex() const = 0;
    // -1 clears the selection; outside -1..ListCount()-1: 380. Runs the
    // control's click handling as a user's choice does, also when the
    // position does not change: forms rely on that to refresh what depends
    // on the choice.
    virtual void setListIndex(int index) = 0;
    virtual void AddItem(const QString& item) = 0;
};

class ListBoxAccess : public ListControlAccess {};

class ComboBoxAccess : public ListControlAccess {
public:
    enum Style { DropdownCombo = 0, SimpleCombo = 1, DropdownList = 2 };

    // Style 2 (DropdownList) has no edit field: the text is always an entry's.
    virtual int Style() const = 0;
    virtual QString Text() const = 0;
    // In style 2 the text selects the entry that equals it; a text that no
    // entry has is refused with 383.
    virtual void setText(const QString& text) = 0;
};
