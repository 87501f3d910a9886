/*
 * Splits brace mark-up into styled pieces and derives plain, measured and exponent forms of a
 * text. parse scans forward with indexOf for the next "{", then its "," and "}", and turns each
 * step into a plain, styled or failed piece. Errors from a count are caught per group, so one bad
 * group does not end the walk. plainText builds on parse, while measureText strips groups by its
 * own simpler rule.
 */
#include "TextMarkup.h"

#include "Charsets.h"
#include "RuntimeError.h"
#include "Variant.h"

#include <cmath>

namespace markup {

namespace {

// Exact, case-sensitive match: "G" or "H" give Other, as does the empty code.
Style styleOf(const QString& code)
{
    if (code == QLatin1String("g"))
        return Style::Greek;
    if (code == QLatin1String("t"))
        return Style::Sub;
    if (code == QLatin1String("h"))
        return Style::Super;
    if (code == QLatin1String("gt"))
        return Style::GreekSub;
    if (code == QLatin1String("gh"))
        return Style::GreekSuper;
    if (code == QLatin1String("c"))
        return Style::Inserted;
    if (code == QLatin1String("s"))
        return Style::Marker;
    return Style::Other;
}

Piece plainPiece(const QString& text)
{
    Piece p;
    p.style = Style::Plain;
    p.text = text;
    return p;
}

Piece failedPiece(const RuntimeError& e, const QString& code)
{
    Piece p;
    p.style = Style::Other;
    p.code = code;
    p.failed = true;
    p.errorNumber = e.number();
    p.errorText = e.description();
    return p;
}

}  // namespace

// Worked: "3" gives 3, "2.5" gives -1, and "2000000" gives -1 as it is above 1e6; text that is not
// a number gives 0.
int Piece::markerNumber() const
{
    if (!vb::isNumber(text))
        return 0;
    const double v = vb::parseNumber(text);
    if (v != std::floor(v) || std::fabs(v) > 1e6)
        return -1;
    return static_cast<int>(v);
}

QString Piece::shownText() const
{
    return isGreek() ? charsets::symbolToUnicode(text) : text;
}

bool isGreekFace(const QString& face)
{
    return face.compare(greekFace(), Qt::CaseInsensitive) == 0;
}

Parsed parse(const QString& text)
{
    Parsed out;
    const qsizetype n = text.size();
    // Positions are indexes into text; p is the number of characters consumed.
    qsizetype p = 0;
    // The code of the last step. The start counts as a code, so that a text
    // that does not begin with a group begins with a plain piece.
    bool lastCodeEmpty = false;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), p);
        if (open < 0) {
            out.pieces.append(plainPiece(text.mid(p)));
            break;
        }
        // Taken at the start when the text does not open with "{", after a group with a non-empty
        // code, or after a failed group; after a plain piece the flag makes the next pass read the
        // group at open.
        if (!lastCodeEmpty && open != 0) {
            // The characters up to the group are a plain piece (possibly empty).
            out.pieces.append(plainPiece(text.mid(p, open - p)));
            lastCodeEmpty = true;
            p = open;
            continue;
        }
        const qsizetype comma = text.indexOf(QLatin1Char(','), open);
        if (comma < 0) {
            out.end = End::NoComma;
            break;
        }
        // Searched from open, so a "}" before the comma makes close < comma and the group fails
        // below.
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        const QString code = text.mid(open + 1, comma - open - 1);
        Piece piece;
        piece.code = code;
        piece.style = styleOf(code);
        try {
            if (close < 0 || close < comma)
                throw RuntimeError::invalidCall();  // the count's length would be negative
            const QString countText = text.mid(comma + 1, close - comma - 1);
            const int16_t count = Variant(countText).toInt16();
            if (piece.style == Style::Inserted) {
                if (count < 0 || count > 255)
                    throw RuntimeError::invalidCall();
                piece.text = count == 0 ? QString() : QString(charsets::windows1252ToUnicode(count));
                p = close + 1;
            } else {
                if (count < 0)
                    throw RuntimeError::invalidCall();
                // Worked: in "{h,5}ab" close is 4 and n is 7, so end = min(10, 7) = 7 and the
                // piece holds "ab".
                const qsizetype end = std::min<qsizetype>(close + 1 + count, n);
                piece.text = text.mid(close + 1, end - close - 1);
                p = end;
            }
            lastCodeEmpty = code.isEmpty();
            out.pieces.append(piece);
        } catch (const RuntimeError& e) {
            out.pieces.append(failedPiece(e, code));
            if (close < 0)
                break;  // nothing after this group can be read
            // Go on after the group; what follows is plain text.
            p = close + 1;
            // Cleared so the characters after the failed group form a plain piece.
            lastCodeEmpty = false;
            if (p >= n)
                break;
            continue;
        }
        if (p >= n)
            break;
    }
    return out;
}

QString plainText(const QString& text)
{
    QString out;
    for (const Piece& p : parse(text).pieces) {
        if (p.failed || p.style == Style::Marker)
            continue;
        out += p.shownText();
    }
    return out;
}

// Worked: "a{h,1}2b" becomes "a2b"; the counted characters stay, unlike in parse.
QString measureText(const QString& text)
{
    QString t = text;
    while (true) {
        const qsizetype open = t.indexOf(QLatin1Char('{'));
        if (open < 0)
            break;
        const qsizetype close = t.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            break;
        t.remove(open, close - open + 1);
    }
    return t;
}

QString rewriteExponent(const QString& text)
{
    if (!vb::isNumber(text))
        return text;
    qsizetype e = text.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return text;
    const QString after = text.mid(e + 1);
    // Worked: "4e7" has e = 1 and after = "7", giving "4*10{h,1}7"; the count is the whole
    // remainder, sign included.
    return text.left(e) + QStringLiteral("*10{h,") + QString::number(after.size()) + QLatin1Char('}') + after;
}

int smallFontSize(double size)
{
    // Worked: 14 / 1.175 = 11.91, rounded to 12.
    return static_cast<int>(vb::roundHalfEven(size / 1.175));
}

}  // namespace markup
