/*
 * Loads Qt's Russian base translation and hands it to the application object, which therefore has
 * to exist before the call. A translator that fails to load or install is deleted at once.
 */
#include "core/platform/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool QtTranslations::install(const QString &folder)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // The application keeps the translator for as long as it runs.
    auto *translator = new QTranslator(application);
    if (!translator->load(QStringLiteral("qtbase_ru"), from) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
