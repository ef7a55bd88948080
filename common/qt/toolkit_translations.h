#pragma once
// The toolkit's own Brazilian Portuguese texts (the standard buttons, the folder browser), as the
// system's Qt translations ship them. Header-only: only the programs' windows link Qt.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quor::qt {

// Installs "qtbase_pt_BR" from Qt's translations folder into `app` (which owns it) and returns
// it; nullptr when the file is missing (the standard dialogs then stay in English).
inline QTranslator* installToolkitTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_pt_BR"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace quor::qt
