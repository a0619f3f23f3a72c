// Loading Qt's own translations at start-up.
#include "app/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace durarodi {

QString qtTranslationsDirectory() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool loadQtTranslations(QCoreApplication& application, const QString& directory) {
    // An empty directory means Qt's own translations directory.
    const QString from = directory.isEmpty() ? qtTranslationsDirectory() : directory;
    const QString language = QString::fromLatin1(kProgramLanguage);
    // qt_ is tried first, then qtbase_; the first catalogue that both loads and installs ends the
    // search.
    for (const QString& catalogue : {QStringLiteral("qt_"), QStringLiteral("qtbase_")}) {
        // The translator is parented to the application so an installed one lives as long as it
        // does. A translator that fails is deleted at once.
        auto* translator = new QTranslator(&application);
        if (translator->load(catalogue + language, from) &&
            QCoreApplication::installTranslator(translator)) {
            return true;
        }
        delete translator;
    }
    return false;
}

}  // namespace durarodi
