// Number patterns of the axes and tables. Expected texts written by hand:
// the value rounded to the digits shown, halves away from zero on the
// value's 15-digit (single: 7-digit) decimal form.

#include "NumberFormat.h"

#include "ProcessLocale.h"
#include "RuntimeError.h"
#include "Variant.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    double value;
    const char* pattern;
    const char* text;
};

class NumberFormatTest : public ::testing::Test {
protected:
    void TearDown() override { VbLocale::setDecimalSeparator(QChar('.')); }
};

}  // namespace

TEST_F(NumberFormatTest, DigitPatterns)
{
    const Case cases[] = {
        {0, "####0", "0"},
        {12345.6, "####0", "12346"},
        {1234567, "#0", "1234567"},  // more digits than the pattern shows
        {2.5, "0", "3"},             // halves away from zero
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},     // 15 digits: 1.00500000000000
        {2.675, "#0.00", "2.68"},
        {1234.567, "#0.0", "1234.6"},
        {0.05, "#0.0", "0.1"},
        {2.0 / 3.0, "0.000", "0.667"},
        {-0.0001, "0.000", "0.000"},  // no "-0"
        {-0.4, "0", "0"},
        {-0.04, "#0.0", "0.0"},
        {-1.25, "#0.0", "-1.3"},
        {7, "0.00", "7.00"},
        {0.5, "#.##", ".5"},
        {10, "#0.", "10."},
        {99.96, "#0.0", "100.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numfmt::format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;
}

TEST_F(NumberFormatTest, ExponentPatterns)
{
    const Case cases[] = {
        {1500, "0E+0", "2E+3"},
        {1500, "0.00E+0", "1.50E+3"},
        {0.00123, "0.00E+0", "1.23E-3"},
        {9.996, "0.00E+0", "1.00E+1"},  // rounding carries into the next power
        {0, "0E+0", "0E+0"},
        {-250, "0.0E+0", "-2.5E+2"},
        {0.0015, "0E-0", "2E-3"},
        {1500, "0E-0", "2E3"},
        {12, "0.0E+00", "1.2E+01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numfmt::format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;
}

TEST_F(NumberFormatTest, GeneralFormSingleValuesAndTheLocaleSeparator)
{
    // The desktop's own locale (a German one writes a comma in printf's
    // formats) must not change a digit: only the desk's separator does.
    for (const char* processLocale : {"C.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(processLocale);
        ProcessLocale locale(processLocale);
        ASSERT_TRUE(locale.available()) << processLocale << " is not generated; run tools/setup.sh";
        VbLocale::setDecimalSeparator(QChar('.'));
        EXPECT_EQ(numfmt::format(0.00123, QStringLiteral("0.00E+0")), QStringLiteral("1.23E-3"));
        EXPECT_EQ(numfmt::format(2.0 / 3.0, QStringLiteral("0.000")), QStringLiteral("0.667"));
        EXPECT_EQ(numfmt::format(Variant("12.5"), QStringLiteral("#0.0")), QStringLiteral("12.5"));
        VbLocale::setDecimalSeparator(QChar(','));
        EXPECT_EQ(numfmt::format(1234.567, QStringLiteral("#0.0")), QStringLiteral("1234,6"));
        EXPECT_EQ(numfmt::format(Variant("-1,2E-5"), QString()), QStringLiteral("-1,2E-05"));
    }
    VbLocale::setDecimalSeparator(QChar('.'));
    EXPECT_EQ(numfmt::format(1.5, QString()), QStringLiteral("1.5"));
    EXPECT_EQ(numfmt::format(0.1f, QString()), QStringLiteral("0.1"));
    // A single is rounded on the 7 digits it holds: 0.1f is 0.100000001...
    EXPECT_EQ(numfmt::format(0.1f, QStringLiteral("0.0000000000")), QStringLiteral("0.1000000000"));
    EXPECT_EQ(numfmt::format(2.675f, QStringLiteral("0.00")), QStringLiteral("2.68"));

    VbLocale::setDecimalSeparator(QChar(','));
    EXPECT_EQ(numfmt::format(1.25, QStringLiteral("#0.00")), QStringLiteral("1,25"));
    EXPECT_EQ(numfmt::format(1500.0, QStringLiteral("0.00E+0")), QStringLiteral("1,50E+3"));
    EXPECT_EQ(numfmt::format(1.5, QString()), QStringLiteral("1,5"));
}

TEST_F(NumberFormatTest, CellValues)
{
    EXPECT_EQ(numfmt::format(Variant(), QStringLiteral("0.00")), QString());
    EXPECT_EQ(numfmt::format(Variant("-"), QStringLiteral("0.00")), QStringLiteral("-"));
    EXPECT_EQ(numfmt::format(Variant("n.b."), QStringLiteral("0.00")), QStringLiteral("n.b."));
    EXPECT_EQ(numfmt::format(Variant("12.5"), QStringLiteral("#0")), QStringLiteral("13"));
    EXPECT_EQ(numfmt::format(Variant(int32_t(5)), QStringLiteral("0.00")), QStringLiteral("5.00"));
    EXPECT_EQ(numfmt::format(Variant(true), QStringLiteral("0")), QStringLiteral("-1"));
    EXPECT_THROW(numfmt::format(Variant::null(), QStringLiteral("0")), RuntimeError);
}
