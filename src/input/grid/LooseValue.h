#pragma once

#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

// A loosely typed value as the grid layer's list properties take and return
// it: empty, missing (an element left out of a list), a single value
// (Boolean, Integer, Long, real number, text: a Variant) or a list of such
// values indexed from 0.
//
// Some properties act by the kind of value they are given (ELINDEXMIN and
// ELINDEXMAX tell an Integer from a Long), so the kinds are kept apart:
// LooseValue(int16_t(1)) is an Integer, LooseValue(1) a Long.
//
//     flx.ELSB(LooseValue::list({12.5, 15.0, 15.0}));
//     flx.ELINDEXMAX(LooseValue::integer(1));
class LooseValue {
public:
    enum class Kind { Value, Missing, List };

    LooseValue() = default;  // empty
    LooseValue(const Variant& v) : m_value(v) {}
    LooseValue(bool v) : m_value(v) {}
    LooseValue(int16_t v) : m_value(v) {}
    LooseValue(int32_t v) : m_value(v) {}
    LooseValue(float v) : m_value(v) {}
    LooseValue(double v) : m_value(v) {}
    LooseValue(const QString& v) : m_value(v) {}
    LooseValue(const char* v) : m_value(v) {}

    static LooseValue missing();
    static LooseValue integer(int16_t v) { return LooseValue(v); }
    static LooseValue list(QList<LooseValue> elements);
    static LooseValue list(std::initializer_list<LooseValue> elements);
    // A list of texts (item lists, captions, tooltips).
    static LooseValue texts(const QStringList& elements);
    // A list of n empty elements.
    static LooseValue emptyList(int n);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Value && m_value.isEmpty(); }
    bool isMissing() const { return m_kind == Kind::Missing; }
    bool isList() const { return m_kind == Kind::List; }
    // A single value that is a 16-bit whole number.
    bool isInteger() const { return m_kind == Kind::Value && m_value.type() == Variant::Type::Integer; }

    // The single value (Empty for a list or a missing element).
    const Variant& value() const { return m_value; }

    // Elements of a list. count() is 0 for anything else; upperBound() is
    // count() - 1. at() of a non-list or outside the list throws the
    // run-time's "Subscript out of range" (9).
    int count() const { return m_kind == Kind::List ? static_cast<int>(m_list.size()) : 0; }
    int upperBound() const { return count() - 1; }
    const LooseValue& at(int index) const;
    void set(int index, const LooseValue& element);  // a list element (9 outside)
    const QList<LooseValue>& elements() const { return m_list; }

    // Conversions of a single value as the run-time converts a Variant; a
    // missing element converts like an empty one would not: it is a type
    // mismatch (13), a list too.
    QString toString() const;
    int16_t toInt16() const;
    float toSingle() const;
    double toDouble() const;

    bool operator==(const LooseValue& other) const;
    bool operator!=(const LooseValue& other) const { return !(*this == other); }

private:
    Kind m_kind = Kind::Value;
    Variant m_value;
    QList<LooseValue> m_list;
};
