/*
 * Finds the qtbase_ja catalogue in Qt's own translations directory and installs it.
 */
#include "toolkit/widgets/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tavolan {

bool install_translations() {
    // The translator must outlive this call, so the application object owns it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace tavolan
