/*
 * Builds loosely typed values as kind-tagged objects: factories make missing elements and lists,
 * element access checks kind and bounds before use, and conversions accept only a single value.
 * Errors are thrown as the run-time's subscript or type-mismatch errors.
 */
#include "LooseValue.h"

#include "RuntimeError.h"

LooseValue LooseValue::missing()
{
    LooseValue v;
    v.m_kind = Kind::Missing;
    return v;
}

LooseValue LooseValue::list(QList<LooseValue> elements)
{
    LooseValue v;
    v.m_kind = Kind::List;
    v.m_list = std::move(elements);
    return v;
}

LooseValue LooseValue::list(std::initializer_list<LooseValue> elements)
{
    return list(QList<LooseValue>(elements));
}

LooseValue LooseValue::texts(const QStringList& elements)
{
    QList<LooseValue> list;
    list.reserve(elements.size());
    for (const QString& s : elements)
        list.append(LooseValue(s));
    return LooseValue::list(std::move(list));
}

// Each element is a default-constructed empty single value, not a missing one: emptyList(3) has
// count 3 and upperBound 2.
LooseValue LooseValue::emptyList(int n)
{
    return list(QList<LooseValue>(n, LooseValue()));
}

// Throws for a non-list, a negative index or one past the end: a three-element list accepts 0 to
// 2.
const LooseValue& LooseValue::at(int index) const
{
    if (m_kind != Kind::List || index < 0 || index >= m_list.size())
        throw RuntimeError::subscriptOutOfRange();
    return m_list[index];
}

void LooseValue::set(int index, const LooseValue& element)
{
    if (m_kind != Kind::List || index < 0 || index >= m_list.size())
        throw RuntimeError::subscriptOutOfRange();
    m_list[index] = element;
}

// A missing element or a list throws a type mismatch; only single values reach the Variant
// conversion.
QString LooseValue::toString() const
{
    if (m_kind != Kind::Value)
        throw RuntimeError::typeMismatch();
    return m_value.toString();
}

int16_t LooseValue::toInt16() const
{
    if (m_kind != Kind::Value)
        throw RuntimeError::typeMismatch();
    return m_value.toInt16();
}

float LooseValue::toSingle() const
{
    if (m_kind != Kind::Value)
        throw RuntimeError::typeMismatch();
    return m_value.toSingle();
}

double LooseValue::toDouble() const
{
    if (m_kind != Kind::Value)
        throw RuntimeError::typeMismatch();
    return m_value.toDouble();
}

// Two missing elements are equal; lists compare element by element, which recurses into this
// operator for nested lists.
bool LooseValue::operator==(const LooseValue& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Missing: return true;
    case Kind::Value: return m_value == other.m_value;
    case Kind::List: return m_list == other.m_list;
    }
    return false;
}
