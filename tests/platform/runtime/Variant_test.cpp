/*
 * Unit tests for Variant's numeric, text, Boolean, Empty and Null conversions. Each error check
 * compares the code that errorOf reports for a lambda that makes one conversion. Tests that depend
 * on the decimal separator install it with SeparatorGuard, which restores the previous separator
 * when it leaves scope. This keeps one test's separator from reaching the next.
 */
#include "ErrorOf.h"
#include "ProcessLocale.h"
#include "RuntimeError.h"
#include "Variant.h"

#include <gtest/gtest.h>

namespace {

struct SeparatorGuard {
    // The member initializer runs before the constructor body, so saved captures the old separator
    // before it is replaced.
    QChar saved = VbLocale::decimalSeparator();
    explicit SeparatorGuard(QChar c) { VbLocale::setDecimalSeparator(c); }
    ~SeparatorGuard() { VbLocale::setDecimalSeparator(saved); }
};

TEST(Variant, IntegerConversionRoundsHalfToEvenAndOverflows)
{
    // An error of 0 means the conversion must succeed with expected. 32767.5 rounds to the even
    // 32768, past the Int16 maximum, while -32768.5 rounds to the even -32768, which is still in
    // range.
    struct Case { double in; long expected; long error; };
    const Case cases[] = {
        {2.5, 2, 0}, {3.5, 4, 0}, {-2.5, -2, 0}, {-3.5, -4, 0}, {2.4999, 2, 0}, {0.5, 0, 0}, {1.5, 2, 0},
        {32767.0, 32767, 0}, {32767.5, 0, 6}, {-32768.0, -32768, 0}, {-32768.5, -32768, 0},
        {-32769.0, 0, 6}, {40000.0, 0, 6},
    };
    for (const Case& c : cases) {
        // Labels any failure in this iteration with its input.
        SCOPED_TRACE(c.in);
        if (c.error) {
            EXPECT_EQ(errorOf([&] { Variant(c.in).toInt16(); }), c.error);
        } else {
            EXPECT_EQ(Variant(c.in).toInt16(), c.expected);
        }
    }
    // 2147483648.0 is one above the Int32 maximum, while 2147483647.4 rounds down to it.
    EXPECT_EQ(errorOf([] { Variant(2147483648.0).toInt32(); }), vberr::Overflow);
    EXPECT_EQ(Variant(2147483647.4).toInt32(), 2147483647);
}

TEST(Variant, TextToNumberFollowsTheLocaleSeparator)
{
    {
        // The inner block makes this guard restore the separator before the dot guard below
        // installs its own.
        SeparatorGuard g(QLatin1Char(','));
        EXPECT_DOUBLE_EQ(Variant(" 1,5 ").toDouble(), 1.5);
        EXPECT_DOUBLE_EQ(Variant("-2,5E+3").toDouble(), -2500.0);
        EXPECT_EQ(errorOf([] { Variant("1.5").toDouble(); }), vberr::TypeMismatch);
        EXPECT_EQ(Variant(1.25).toString(), QStringLiteral("1,25"));
    }
    SeparatorGuard g(QLatin1Char('.'));
    EXPECT_DOUBLE_EQ(Variant("1.5").toDouble(), 1.5);
    // Empty, blank and trailing-junk text, a bare exponent, a doubled sign and a lone separator
    // must all raise TypeMismatch.
    for (const char* bad : {"", "  ", "abc", "1.5x", "1e", "--1", "."})
        EXPECT_EQ(errorOf([&] { Variant(bad).toDouble(); }), vberr::TypeMismatch) << bad;
    // The text parses to 2.5, then rounds half to even to 2.
    EXPECT_EQ(Variant("2.5").toInt16(), 2);
}

TEST(Variant, NumberTextHasSevenOrFifteenSignificantDigits)
{
    SeparatorGuard g(QLatin1Char('.'));
    // Singles print 7 significant digits and Doubles print 15. 0.1 + 0.2 rounds to 0.3 at 15
    // digits, and 1e15 needs 16 digits, so it switches to exponent form.
    EXPECT_EQ(Variant(0.1f).toString(), QStringLiteral("0.1"));
    EXPECT_EQ(Variant(1.0f / 3.0f).toString(), QStringLiteral("0.3333333"));
    EXPECT_EQ(Variant(1.0 / 3.0).toString(), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(Variant(0.1 + 0.2).toString(), QStringLiteral("0.3"));
    EXPECT_EQ(Variant(1e15).toString(), QStringLiteral("1E+15"));
    EXPECT_EQ(Variant(123456789012345.0).toString(), QStringLiteral("123456789012345"));
    EXPECT_EQ(Variant(0.00001).toString(), QStringLiteral("1E-05"));
    EXPECT_EQ(Variant(-0.0).toString(), QStringLiteral("0"));
    EXPECT_EQ(Variant(int16_t(-7)).toString(), QStringLiteral("-7"));
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
}

// A German desktop sets the C library's numeric locale to the comma; the
// conversions of stored values read and write the same text under it as
// under C, with the desk's own separator.
TEST(Variant, TheDesktopsLocaleChangesNoConversion)
{
    struct Case { const char* processLocale; char separator; const char* text; double value; const char* written; };
    const Case cases[] = {
        {"de_DE.UTF-8", ',', "9,3", 9.3, "9,3"},          {"de_DE.UTF-8", ',', " 0,01 ", 0.01, "0,01"},
        {"de_DE.UTF-8", '.', "79.4", 79.4, "79.4"},       {"de_DE.UTF-8", ',', "-1,2E-5", -1.2e-5, "-1,2E-05"},
        {"de_DE.UTF-8", ',', "32,5", 32.5, "32,5"},       {"C.UTF-8", ',', "9,3", 9.3, "9,3"},
        {"C.UTF-8", '.', "0.26", 0.26, "0.26"},           {"en_GB.UTF-8", ',', "1234,5", 1234.5, "1234,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.processLocale) + " " + c.text);
        // Each iteration builds its own process locale and fails at once if the system lacks it.
        ProcessLocale locale(c.processLocale);
        ASSERT_TRUE(locale.available()) << c.processLocale << " is not generated; run tools/setup.sh";
        SeparatorGuard g{QLatin1Char(c.separator)};
        EXPECT_DOUBLE_EQ(Variant(c.text).toDouble(), c.value);
        EXPECT_FLOAT_EQ(Variant(c.text).toSingle(), static_cast<float>(c.value));
        EXPECT_EQ(Variant(c.value).toString().toStdString(), c.written);
        EXPECT_EQ(Variant(static_cast<float>(c.value)).toString().toStdString(), c.written);
        // The other separator is no number on this desk.
        QString other = QString::fromLatin1(c.text);
        // For example, "9,3" becomes "9.3", which must not count as a number under the comma.
        other.replace(QLatin1Char(c.separator), QLatin1Char(c.separator == ',' ? '.' : ','));
        EXPECT_FALSE(vb::isNumber(other)) << other.toStdString();
    }
    ProcessLocale german("de_DE.UTF-8");
    SeparatorGuard g{QLatin1Char('.')};
    // Text beyond the double range raises Overflow, while text below the smallest double reads as
    // 0.
    EXPECT_EQ(errorOf([] { Variant("1e400").toDouble(); }), vberr::Overflow);
    EXPECT_EQ(Variant("1e-400").toDouble(), 0.0);
}

TEST(Variant, EmptyAndNull)
{
    // Empty reads as 0, an empty string and False, while Null refuses numeric conversion yet still
    // displays as empty text.
    const Variant empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.toInt16(), 0);
    EXPECT_EQ(empty.toString(), QString());
    EXPECT_FALSE(empty.toBool());
    const Variant null = Variant::null();
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(errorOf([&] { null.toDouble(); }), vberr::InvalidUseOfNull);
    EXPECT_EQ(null.displayText(), QString());
    EXPECT_NE(empty, null);
}

TEST(Variant, SingleOverflowAndBooleans)
{
    // 1e39 exceeds the float maximum of about 3.4e38, and True converts to -1.
    EXPECT_EQ(errorOf([] { Variant(1e39).toSingle(); }), vberr::Overflow);
    EXPECT_EQ(Variant(true).toInt16(), -1);
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_FALSE(Variant(int16_t(0)).toBool());
}

}  // namespace
