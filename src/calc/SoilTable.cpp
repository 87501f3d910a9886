/*
 * Sizes all sixteen soil-parameter lists to 0 .. maxi, then reads each column's value for every
 * soil number n through DTVS on E5, with BNR = n.
 */
#include "SoilTable.h"

#include "clsDATEN.h"

#include <utility>

void SoilTable::read(clsDATEN& E5, int16_t maxi)
{
    const QString BNR = QStringLiteral("BNR");
    const std::pair<const char*, calc::Array1<float>*> columns[] = {
        {"GAO", &GAO}, {"GAU", &GAU}, {"C", &C},   {"PH", &PH}, {"KAGA", &KAGA}, {"KAV", &KAV},   {"KAC", &KAC},   {"KPGA", &KPGA},
        {"KPV", &KPV}, {"KPC", &KPC}, {"BA", &BA}, {"CA", &CA}, {"BP", &BP},     {"CP", &CP},     {"USAF", &USAF}, {"USPF", &USPF}};
    // The lists are sized first so that element n exists for every read below.
    for (const auto& c : columns)
        c.second->redim(0, maxi);
    for (int16_t n = 0; n <= maxi; ++n)
        for (const auto& c : columns)
            E5.DTVS(QString::fromLatin1(c.first), (*c.second)(n), BNR, Variant(n));
}
