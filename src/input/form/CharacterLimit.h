#pragma once

#include <QString>
#include <QValidator>

// The length limit of a text box whose text goes into a text column of a
// fixed size. The size counts UTF-16 code units, as the column does; what
// does not fit is cut at whole characters: never between the two halves of
// a surrogate pair (an emoji, a rare CJK character) nor inside a combining
// sequence (a letter with its accents), which the box's own length limit
// would do, leaving half a character that the table stores as "?".
//
// Like the box's own limit, an insertion that does not fit is shortened
// from its end, so that the text around it stays as it was.
class CharacterLimit final : public QValidator {
public:
    CharacterLimit(int units, QObject* parent);

    State validate(QString& input, int& pos) const override;

    // `text` after an insertion that ended at `pos`, cut to `units`; `pos`
    // moves with the cut.
    static QString cut(const QString& text, int units, int& pos);

private:
    int m_units;
};
