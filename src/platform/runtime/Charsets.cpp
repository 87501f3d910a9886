#include "Charsets.h"

namespace charsets {

QChar symbolToUnicode(QChar c)
{
    // Upper case, in the order of the Latin alphabet: A B C D E F G H I J K L M
    // N O P Q R S T U V W X Y Z.
    static const char16_t upper[26] = {
        0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C,
        0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396,
    };
    // Lower case. 'f' is the stroked phi and 'j' the open one, as the face
    // draws them; friction angles are written with 'j'.
    static const char16_t lower[26] = {
        0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03D5, 0x03B3, 0x03B7, 0x03B9, 0x03C6, 0x03BA, 0x03BB, 0x03BC,
        0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
    };
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return QChar(upper[u - 'A']);
    if (u >= 'a' && u <= 'z')
        return QChar(lower[u - 'a']);
    switch (u) {
    case '@': return QChar(0x2245);  // approximately equal
    case '"': return QChar(0x2200);  // for all
    case '$': return QChar(0x2203);  // there exists
    case '\'': return QChar(0x220B);
    case '*': return QChar(0x2217);
    case '-': return QChar(0x2212);  // minus
    case '^': return QChar(0x22A5);
    case '~': return QChar(0x223C);
    case 0xA3: return QChar(0x2264);  // less or equal
    case 0xA5: return QChar(0x221E);  // infinity
    case 0xB3: return QChar(0x2265);  // greater or equal
    case 0xB4: return QChar(0x00D7);  // multiplication
    case 0xB8: return QChar(0x00F7);  // division
    case 0xD6: return QChar(0x221A);  // square root
    case 0xE5: return QChar(0x2211);  // sum
    default: return c;
    }
}

QString symbolToUnicode(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = symbolToUnicode(c);
    return out;
}

QChar windows1252ToUnicode(int code)
{
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    };
    if (code < 0 || code > 255)
        return QChar(0xFFFD);
    if (code >= 0x80 && code <= 0x9F)
        return QChar(high[code - 0x80]);
    return QChar(static_cast<char16_t>(code));
}

}  // namespace charsets
