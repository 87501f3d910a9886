/*
 * Writes a figure's G0 view row field by field, and copies the depth range of one figure's row
 * into another's. The row is always selected by IDOBJEKT = figure number.
 */
#include "ViewRow.h"

#include "clsDATEN.h"

namespace viewrow {

void write(clsDATEN& G0, int figure, std::initializer_list<QPair<const char*, Variant>> fields)
{
    const QString IDOBJEKT = QStringLiteral("IDOBJEKT");
    const Variant row{int16_t(figure)};
    for (const auto& f : fields) {
        const QString column = QString::fromLatin1(f.first);
        // Only a Variant of type Integer is written as 16-bit. Any other type is written through
        // toSingle.
        if (f.second.type() == Variant::Type::Integer)
            G0.DVTI(column, f.second.toInt16(), IDOBJEKT, row);
        else
            G0.DVTS(column, f.second.toSingle(), IDOBJEKT, row);
    }
}

void copyDepthRange(clsDATEN& G0, int from, int to)
{
    const QString IDOBJEKT = QStringLiteral("IDOBJEKT");
    for (const char* end : {"YMIN", "YMAX"}) {
        const QString column = QString::fromLatin1(end);
        float depth = 0;
        G0.DTVS(column, depth, IDOBJEKT, Variant(int16_t(from)));
        G0.DVTS(column, depth, IDOBJEKT, Variant(int16_t(to)));
    }
}

}  // namespace viewrow
