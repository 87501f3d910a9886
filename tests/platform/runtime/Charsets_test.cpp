/*
 * Checks two character mappings: letters in the Symbol encoding become Greek letters while digits
 * and commas pass through, and Windows-1252 codes become Unicode, with U+FFFD for a code beyond a
 * byte.
 */
#include "Charsets.h"

#include <gtest/gtest.h>

TEST(Charsets, SymbolLettersBecomeGreek)
{
    EXPECT_EQ(charsets::symbolToUnicode(QStringLiteral("D")), QStringLiteral("Δ"));
    EXPECT_EQ(charsets::symbolToUnicode(QStringLiteral("ejkgs")), QStringLiteral("εφκγσ"));
    EXPECT_EQ(charsets::symbolToUnicode(QStringLiteral("1,5")), QStringLiteral("1,5"));
}

TEST(Charsets, Windows1252Codes)
{
    EXPECT_EQ(charsets::windows1252ToUnicode(176), QChar(0x00B0));  // degree
    EXPECT_EQ(charsets::windows1252ToUnicode(128), QChar(0x20AC));  // euro
    EXPECT_EQ(charsets::windows1252ToUnicode(65), QChar('A'));
    EXPECT_EQ(charsets::windows1252ToUnicode(300), QChar(0xFFFD));
}
