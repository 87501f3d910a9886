#include "SupportPlaces.h"

#include "InputCheck.h"
#include "ProgramSettings.h"
#include "Variant.h"

#include <cmath>

namespace supportplaces {

int sectionsApart(const std::vector<double>& all, const levels::Sections& sections, double WL, bool fields)
{
    return levels::sectionsSeparating(all, sections.Z, WL, sections.IT, kMostSections, fields, 2, 2);
}

QString levelText(double z, double dz)
{
    const int decimals = dz > 0 && dz < 0.1 ? std::min(6, int(std::ceil(-std::log10(dz))) + 1) : 2;
    return vb::fixedText(z, decimals);
}

QString remedy(int IT, int n, bool two)
{
    const QString depth = two ? inProgramLanguage(QStringLiteral("eine andere Tiefe für eine der beiden Stützen"),
                                                  QStringLiteral("another depth for one of the two supports"))
                              : inProgramLanguage(QStringLiteral("eine andere Tiefe für die Stütze"),
                                                  QStringLiteral("another depth for the support"));
    QString text = inProgramLanguage(QStringLiteral("Abhilfe: "), QStringLiteral("Remedy: "));
    if (n > 0) {
        text += inProgramLanguage(QStringLiteral("auf dem Reiter %1 mehr Abschnitte („Anzahl der Abschnitte“ jetzt "
                                                 "%2; mit %3 liegt jede Stütze in einem Abschnitt, der sie nimmt, für "
                                                 "sich allein), oder "),
                                  QStringLiteral("on the tab %1 more sections (\"Anzahl der Abschnitte\" now %2; with "
                                                 "%3 each support lies alone in a section that takes it), or "))
                    .arg(InputCheck::quoted(InputCheck::tabCaption(0)))
                    .arg(IT)
                    .arg(n);
    }
    return text + depth + QLatin1Char('.');
}

}  // namespace supportplaces
