/*
 * Holds the two fixed lists of x minima as text, and finds the entry that matches a stored
 * minimum. valueOf turns an entry's text into a Single. entryFor makes two passes: first an exact
 * match by text or by value, then, only if nothing matched, the entry nearest in value.
 */
#include "XMinList.h"

#include "Variant.h"

#include <cmath>

namespace xmin {

const QStringList& standard()
{
    static const QStringList list = {
        QStringLiteral("-5000"), QStringLiteral("-4000"), QStringLiteral("-3000"), QStringLiteral("-2000"),
        QStringLiteral("-1000"), QStringLiteral("-900"),  QStringLiteral("-800"),  QStringLiteral("-700"),
        QStringLiteral("-600"),  QStringLiteral("-500"),  QStringLiteral("-400"),  QStringLiteral("-300"),
        QStringLiteral("-250"),  QStringLiteral("-200"),  QStringLiteral("-150"),  QStringLiteral("-100"),
        QStringLiteral("-90"),   QStringLiteral("-80"),   QStringLiteral("-70"),   QStringLiteral("-60"),
        QStringLiteral("-50"),   QStringLiteral("-40"),   QStringLiteral("-30"),   QStringLiteral("-20"),
        QStringLiteral("-10"),   QStringLiteral("-5"),    QStringLiteral("-1"),
    };
    return list;
}

const QStringList& wide()
{
    // -1E7 stands before -5E7, as the list has always shown them.
    static const QStringList list = {
        QStringLiteral("-10000000000"), QStringLiteral("-5000000000"), QStringLiteral("-1000000000"),
        QStringLiteral("-500000000"),   QStringLiteral("-100000000"),  QStringLiteral("-10000000"),
        QStringLiteral("-50000000"),    QStringLiteral("-5000000"),    QStringLiteral("-1000000"),
        QStringLiteral("-500000"),      QStringLiteral("-100000"),     QStringLiteral("-50000"),
        QStringLiteral("-10000"),       QStringLiteral("-5000"),       QStringLiteral("-1000"),
        QStringLiteral("-500"),         QStringLiteral("-200"),        QStringLiteral("-100"),
        QStringLiteral("-90"),          QStringLiteral("-80"),         QStringLiteral("-70"),
        QStringLiteral("-60"),          QStringLiteral("-50"),         QStringLiteral("-40"),
        QStringLiteral("-30"),          QStringLiteral("-20"),         QStringLiteral("-10"),
        QStringLiteral("-5"),           QStringLiteral("-1"),
    };
    return list;
}

float valueOf(const QString& entry)
{
    // Empty text or text that does not read as a number counts as 0.
    if (entry.isEmpty() || !vb::isNumber(entry))
        return 0;
    return vb::toSingle(vb::parseNumber(entry));
}

int entryFor(const QStringList& entries, float stored, Match match)
{
    const QString text = vb::singleText(stored);
    for (int i = 0; i < entries.size(); ++i) {
        // ByText compares against the stored value's singleText form. ByValue compares each
        // entry's parsed value exactly.
        const bool equal = match == Match::ByText ? entries[i] == text : valueOf(entries[i]) == stored;
        if (equal)
            return i;
    }
    int nearest = -1;
    double distance = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const double d = std::fabs(double(valueOf(entries[i])) - double(stored));
        // The strict < keeps the first of two equally near entries. Example: -450 in the standard
        // list lies 50 from both -500 and -400, so index 9 (-500) wins.
        if (nearest < 0 || d < distance) {
            nearest = i;
            distance = d;
        }
    }
    // For an empty list the loop never runs, so the result stays -1.
    return nearest;
}

}  // namespace xmin
