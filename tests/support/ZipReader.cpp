#include "ZipReader.h"

#include <QFile>
#include <zlib.h>

namespace {

// A little-endian number of `bytes` bytes at `at`, read byte by byte
// within the archive: bytes beyond its end read as 0. (A read through a
// pointer cannot show the compiler that the callers checked the lengths;
// for an empty archive the pointer is Qt's one shared byte.)
quint32 little(const QByteArray& a, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        const qsizetype k = at + i;
        value = (value << 8) | quint8(k >= 0 && k < a.size() ? a.at(k) : 0);
    }
    return value;
}
quint16 u16(const QByteArray& a, qsizetype at) { return quint16(little(a, at, 2)); }
quint32 u32(const QByteArray& a, qsizetype at) { return little(a, at, 4); }

// A raw deflate stream (no zlib header), as zip stores it.
bool inflateRaw(const QByteArray& in, qsizetype size, QByteArray& out)
{
    out.resize(size);
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return false;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int rc = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    return rc == Z_STREAM_END && s.total_out == uLong(size);
}

}  // namespace

ZipReader::ZipReader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray a = f.readAll();
    // The central directory lists every file with its sizes (the local
    // headers may leave them to a trailing descriptor).
    const qsizetype end = a.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > a.size())
        return;
    const int count = u16(a, end + 10);
    qsizetype at = u32(a, end + 16);
    for (int i = 0; i < count; ++i) {
        if (at + 46 > a.size() || u32(a, at) != 0x02014b50)
            return;
        const int method = u16(a, at + 10);
        const qsizetype packed = u32(a, at + 20);
        const qsizetype size = u32(a, at + 24);
        const int nameLength = u16(a, at + 28);
        const int extraLength = u16(a, at + 30);
        const int commentLength = u16(a, at + 32);
        const qsizetype local = u32(a, at + 42);
        const QString name = QString::fromUtf8(a.mid(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;

        if (local + 30 > a.size() || u32(a, local) != 0x04034b50)
            return;
        const qsizetype data = local + 30 + u16(a, local + 26) + u16(a, local + 28);
        const QByteArray raw = a.mid(data, packed);
        QByteArray contents;
        if (method == 0)
            contents = raw;
        else if (method != 8 || !inflateRaw(raw, size, contents))
            return;
        m_names << name;
        m_files.insert(name, contents);
    }
    m_valid = true;
}
