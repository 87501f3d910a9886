#include "CharacterLimit.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// The nearest boundary between characters (grapheme clusters) at or before
// `pos`.
qsizetype boundaryAtOrBefore(const QString& text, qsizetype pos)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    if (finder.isAtBoundary())
        return pos;
    const qsizetype before = finder.toPreviousBoundary();
    return before < 0 ? 0 : before;
}

}  // namespace

CharacterLimit::CharacterLimit(int units, QObject* parent) : QValidator(parent), m_units(units) {}

QValidator::State CharacterLimit::validate(QString& input, int& pos) const
{
    input = cut(input, m_units, pos);
    return Acceptable;
}

QString CharacterLimit::cut(const QString& text, int units, int& pos)
{
    const qsizetype excess = text.size() - units;
    if (excess <= 0)
        return text;
    const qsizetype end = std::clamp<qsizetype>(pos, 0, text.size());
    if (end - excess < 0) {
        // More than was inserted before the cursor (a text set as a whole):
        // the end goes.
        const qsizetype keep = boundaryAtOrBefore(text, units);
        pos = static_cast<int>(std::min<qsizetype>(pos, keep));
        return text.left(keep);
    }
    const qsizetype start = boundaryAtOrBefore(text, end - excess);
    pos = static_cast<int>(start);
    return text.left(start) + text.mid(end);
}
