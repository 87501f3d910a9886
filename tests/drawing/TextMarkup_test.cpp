#include "TextMarkup.h"

#include "RuntimeError.h"
#include "Variant.h"

#include <gtest/gtest.h>

using markup::Style;

namespace {

// A piece written as style letter + ":" + text, failures as "!" + number.
QString describe(const markup::Parsed& parsed)
{
    QStringList out;
    for (const markup::Piece& p : parsed.pieces) {
        if (p.failed) {
            out << QStringLiteral("!%1").arg(p.errorNumber);
            continue;
        }
        QString s;
        switch (p.style) {
        case Style::Plain: s = QStringLiteral("P"); break;
        case Style::Greek: s = QStringLiteral("G"); break;
        case Style::Sub: s = QStringLiteral("T"); break;
        case Style::Super: s = QStringLiteral("H"); break;
        case Style::GreekSub: s = QStringLiteral("GT"); break;
        case Style::GreekSuper: s = QStringLiteral("GH"); break;
        case Style::Inserted: s = QStringLiteral("C"); break;
        case Style::Marker: s = QStringLiteral("S"); break;
        case Style::Other: s = QStringLiteral("O"); break;
        }
        out << s + QLatin1Char(':') + p.shownText();
    }
    if (parsed.end == markup::End::NoComma)
        out << QStringLiteral("<end>");
    return out.join(QLatin1Char('|'));
}

struct ParseCase {
    const char* text;
    const char* pieces;
};

}  // namespace

TEST(TextMarkup, PiecesOfTheCaptionsInUse)
{
    const ParseCase cases[] = {
        {"abc", "P:abc"},
        {"K{t,1}a{gt,1}g", "P:K|T:a|P:|GT:γ"},
        {"{g,1}DQ{t,3}max", "G:Δ|P:Q|T:max"},
        {"[kN/m{h,1}2]", "P:[kN/m|H:2|P:]"},
        {"{g,1}De{h,1}R l.S.", "G:Δ|P:e|H:R|P: l.S."},
        {"e{t,2}h1", "P:e|T:h1"},
        // The count takes characters, braces included, so groups never nest.
        {"{h,2}{x}", "H:{x|P:}"},
        // A count of 0 styles nothing; a count past the end takes the rest.
        {"{g,0}ab", "G:|P:ab"},
        {"{g,5}ab", "G:αβ"},
        // Inserted characters are Windows-1252 codes.
        {"{c,176}C", "C:°|P:C"},
        {"20{c,176}", "P:20|C:°"},
        // Letter case counts: G is not the Greek code.
        {"{G,1}a", "O:a"},
        {"{s,1}1 Linie", "S:1|P: Linie"},
        // After a group with an empty code the text up to the next group is
        // skipped: the next group is read at once.
        {"ab{,2}cdef{g,1}x", "P:ab|O:cd|G:ξ"},
        // No comma after a "{": the text ends there.
        {"ab{g1}", "P:ab|<end>"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(describe(markup::parse(QString::fromUtf8(c.text))), QString::fromUtf8(c.pieces)) << c.text;
}

TEST(TextMarkup, BadGroupsFailAndTheWalkStillEnds)
{
    const ParseCase cases[] = {
        // No closing brace: plain text first, then the failed group ends it.
        {"abc{g,1", "P:abc|!5"},
        // A count that is not a number.
        {"{g,x}ab", "!13|P:ab"},
        {"{g,-1}ab", "!5|P:ab"},
        // The comma lies after the group's closing brace.
        {"{g}1,2}", "!5|P:1,2}"},
        {"{c,300}x", "!5|P:x"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(describe(markup::parse(QString::fromUtf8(c.text))), QString::fromUtf8(c.pieces)) << c.text;
}

TEST(TextMarkup, MeasureTextDropsWholeGroups)
{
    const std::pair<const char*, const char*> cases[] = {
        {"K{t,1}a{gt,1}g", "Kag"},
        {"[kN/m{h,1}2]", "[kN/m2]"},
        {"abc{g,1", "abc{g,1"},
        {"{h,2}{x}", ""},
        {"a}b{c", "a}b{c"},
    };
    for (const auto& [text, measured] : cases)
        EXPECT_EQ(markup::measureText(QString::fromUtf8(text)), QString::fromUtf8(measured)) << text;
}

// Where mark-up cannot be drawn (a box title) the text stands plain: the
// codes go, Greek letters become their Unicode characters.
TEST(TextMarkup, PlainTextShowsWhatTheReaderSeesWithoutCodes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"K{t,1}a{gt,1}g", "Kaγ"},
        {"{g,1}g{t,1}o", "γo"},
        {"{g,1}j", "φ"},
        {"u'{t,1}a", "u'a"},
        {"K{t,4}u(+)", "Ku(+)"},
        {"[kN/m{h,1}2]", "[kN/m2]"},
        {"20{c,176}C", "20°C"},
        {"{s,1}1 Linie", " Linie"},
        {"{g,x}ab", "ab"},
        {"ab{g1}", "ab"},
        {"Tiefe z", "Tiefe z"},
        {"", ""},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(markup::plainText(QString::fromUtf8(text)), QString::fromUtf8(plain)) << text;
}

TEST(TextMarkup, NumbersInExponentFormBecomePowersOfTen)
{
    VbLocale::setDecimalSeparator(QChar('.'));
    const std::pair<const char*, const char*> cases[] = {
        {"1.5E+03", "1.5*10{h,3}+03"},
        {"2e-5", "2*10{h,2}-5"},
        {"12", "12"},
        {"E5", "E5"},
        {"1.5E+03 kN", "1.5E+03 kN"},
    };
    for (const auto& [text, rewritten] : cases)
        EXPECT_EQ(markup::rewriteExponent(QString::fromUtf8(text)), QString::fromUtf8(rewritten)) << text;
    EXPECT_EQ(describe(markup::parse(markup::rewriteExponent(QStringLiteral("1.5E+03")))),
              QStringLiteral("P:1.5*10|H:+03"));

    // Under a decimal comma "1.5E+03" is no number and stays as it is.
    VbLocale::setDecimalSeparator(QChar(','));
    EXPECT_EQ(markup::rewriteExponent(QStringLiteral("1.5E+03")), QStringLiteral("1.5E+03"));
    EXPECT_EQ(markup::rewriteExponent(QStringLiteral("1,5E+03")), QStringLiteral("1,5*10{h,3}+03"));
    VbLocale::setDecimalSeparator(QChar('.'));
}

TEST(TextMarkup, SmallFontSizesAndMarkerNumbers)
{
    const std::pair<int, int> sizes[] = {{7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 9}, {12, 10}, {16, 14}, {1, 1}};
    for (const auto& [size, small] : sizes)
        EXPECT_EQ(markup::smallFontSize(size), small) << size;

    markup::Piece p;
    p.style = Style::Marker;
    p.text = QStringLiteral("3");
    EXPECT_EQ(p.markerNumber(), 3);
    p.text = QStringLiteral("x");
    EXPECT_EQ(p.markerNumber(), 0);
    p.text = QStringLiteral("1.5");
    EXPECT_EQ(p.markerNumber(), -1);
}
