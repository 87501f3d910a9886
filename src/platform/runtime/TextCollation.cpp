#include "TextCollation.h"

#include <QString>
#include <array>
#include <memory>

namespace textcollation {

namespace {

// Per UTF-16 unit: the case-folded character (secondary key) and the same
// without its marks (primary key). Built once; 256 KiB.
struct Keys {
    std::array<char16_t, 65536> primary;
    std::array<char16_t, 65536> secondary;

    Keys()
    {
        for (int u = 0; u < 65536; ++u) {
            const QChar c(static_cast<char16_t>(u));
            if (c.isSurrogate()) {
                primary[u] = secondary[u] = static_cast<char16_t>(u);
                continue;
            }
            const QChar folded = c.toCaseFolded();
            QChar base = folded;
            // Strip canonical marks step by step (ǖ -> ü -> u).
            for (int guard = 0; guard < 4 && base.decompositionTag() == QChar::Canonical; ++guard) {
                const QString d = base.decomposition();
                if (d.isEmpty())
                    break;
                base = d.at(0).toCaseFolded();
            }
            secondary[u] = folded.unicode();
            primary[u] = base.unicode();
        }
    }
};

const Keys& keys()
{
    static const std::unique_ptr<Keys> k = std::make_unique<Keys>();
    return *k;
}

int compareBy(const std::array<char16_t, 65536>& table, QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = table[a[i].unicode()];
        const char16_t y = table[b[i].unicode()];
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

inline unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

}  // namespace

int compare(QStringView a, QStringView b)
{
    const Keys& k = keys();
    const int p = compareBy(k.primary, a, b);
    if (p != 0)
        return p;
    return compareBy(k.secondary, a, b);
}

int compareUtf8(const char* a, int aBytes, const char* b, int bBytes)
{
    // Plain ASCII, by far the common case: folding to lower case is all the
    // keys do there, and an ASCII prefix lines up with the UTF-16 form.
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    int i = 0;
    for (;; ++i) {
        if (i == aBytes || i == bBytes) {
            if (aBytes == bBytes)
                return 0;
            return i == aBytes ? -1 : 1;
        }
        if (x[i] >= 0x80 || y[i] >= 0x80)
            break;
        const unsigned char cx = lowerAscii(x[i]);
        const unsigned char cy = lowerAscii(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    const QString sa = QString::fromUtf8(a, aBytes);
    const QString sb = QString::fromUtf8(b, bBytes);
    return compare(sa, sb);
}

}  // namespace textcollation
