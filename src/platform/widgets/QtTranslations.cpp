/*
 * Keeps at most one Qt translator installed, held in g_installed, and replaces it on each call to
 * install(); with SPRACHE 1 none stays installed.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {
std::unique_ptr<QTranslator> g_installed;
}

namespace qttranslations {

bool install(int16_t SPRACHE)
{
    // The previous translator is removed before the new one loads, so a failed load leaves no
    // translator installed at all.
    if (g_installed) {
        QCoreApplication::removeTranslator(g_installed.get());
        g_installed.reset();
    }
    if (SPRACHE == 1)
        return true;
    // Any SPRACHE other than 1 loads the German qtbase file from Qt's translations folder.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    g_installed = std::move(translator);
    return true;
}

}  // namespace qttranslations
