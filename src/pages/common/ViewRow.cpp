#include "ViewRow.h"

#include "clsDATEN.h"

namespace viewrow {

void write(clsDATEN& G0, int figure, std::initializer_list<QPair<const char*, Variant>> fields)
{
    const QString IDOBJEKT = QStringLiteral("IDOBJEKT");
    const Variant row{int16_t(figure)};
    for (const auto& f : fields) {
        const QString column = QString::fromLatin1(f.first);
        if (f.second.type() == Variant::Type::Integer)
            G0.DVTI(column, f.second.toInt16(), IDOBJEKT, row);
        else
            G0.DVTS(column, f.second.toSingle(), IDOBJEKT, row);
    }
}

}  // namespace viewrow
