/*
 * Builds the texts that refusals of a support's place print, in the program's language through
 * inProgramLanguage. placesTakingNone() lists the end places that take no support, and
 * placesTakingNoneText() phrases that list as a sentence. remedy() proposes more sections where a
 * count n > 0 exists, otherwise another depth. sectionsApart() hands the search for such a count
 * to levels::sectionsSeparating, capped at kMostSections.
 */
#include "SupportPlaces.h"

#include "InputCheck.h"
#include "ProgramSettings.h"
#include "Variant.h"

#include <QStringList>
#include <cmath>
#include <set>

namespace supportplaces {

int sectionsApart(const std::vector<double>& all, const levels::Sections& sections, double WL, bool fields)
{
    return levels::sectionsSeparating(all, sections.Z, WL, sections.IT, kMostSections, fields, 2, 2);
}

QString levelText(double z, double dz)
{
    // For dz = 0.05, ceil(1.30) + 1 gives 3 decimals, and dz = 0.001 gives 4, at most 6. A dz of
    // 0.1 or more, or one that is not positive, keeps 2.
    const int decimals = dz > 0 && dz < 0.1 ? std::min(6, int(std::ceil(-std::log10(dz))) + 1) : 2;
    return vb::fixedText(z, decimals);
}

std::vector<int> placesTakingNone(int IT, bool fields)
{
    // Places 0 .. IT - 1, or fields 1 .. IT - 1: the first two and the last
    // two of them, those of a short wall each once.
    const int first = fields ? 1 : 0;
    // The set drops duplicates and sorts. On 3 sections the candidates {0, 1, 1, 2} give 0, 1, 2.
    // On 2 fields the candidates {1, 1, 0, 1} give just 1, since 0 is below first. On 1 field no
    // candidate lies in range.
    std::set<int> places;
    for (int p : {first, 1, IT - 2, IT - 1})
        if (p >= first && p <= IT - 1)
            places.insert(p);
    return {places.begin(), places.end()};
}

QString placesTakingNoneText(int IT, bool fields)
{
    QStringList numbers;
    for (int p : placesTakingNone(IT, fields))
        numbers << QString::number(p);
    if (numbers.isEmpty())
        return QString();
    if (numbers.size() == 1) {
        return fields ? inProgramLanguage(QStringLiteral("das Feld %1 nimmt keine Stütze"),
                                          QStringLiteral("field %1 takes no support"))
                            .arg(numbers.first())
                      : inProgramLanguage(QStringLiteral("der Abschnitt %1 nimmt keine Stütze"),
                                          QStringLiteral("section %1 takes no support"))
                            .arg(numbers.first());
    }
    // With "0", "1", "2" the list is "0, 1" and the last is "2", joined by "and".
    const QString last = numbers.takeLast();
    const QString list = numbers.join(QStringLiteral(", "));
    return fields ? inProgramLanguage(QStringLiteral("die Felder %1 und %2 nehmen keine Stütze"),
                                      QStringLiteral("fields %1 and %2 take no support"))
                        .arg(list, last)
                  : inProgramLanguage(QStringLiteral("die Abschnitte %1 und %2 nehmen keine Stütze"),
                                      QStringLiteral("sections %1 and %2 take no support"))
                        .arg(list, last);
}

QString remedy(int IT, int n, bool two)
{
    const QString depth = two ? inProgramLanguage(QStringLiteral("eine andere Tiefe für eine der beiden Stützen"),
                                                  QStringLiteral("another depth for one of the two supports"))
                              : inProgramLanguage(QStringLiteral("eine andere Tiefe für die Stütze"),
                                                  QStringLiteral("another depth for the support"));
    QString text = inProgramLanguage(QStringLiteral("Abhilfe: "), QStringLiteral("Remedy: "));
    // The more-sections option appears only where some count n was found.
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
