// Qt's own translations of its standard dialogs and buttons, in the program's language.
#pragma once

#include <QString>

class QCoreApplication;

namespace durarodi {

// The program speaks Simplified Chinese whatever the system's locale is.
inline constexpr const char* kProgramLanguage = "zh_CN";

// Installs Qt's catalogue for zh_CN ("qt_zh_CN.qm", which pulls in qtbase and the other modules'
// catalogues; "qtbase_zh_CN.qm" when only that one is present) from `directory`, by default
// Qt's translations directory (QLibraryInfo::TranslationsPath), into `application`, which owns
// the translator. Message boxes, file dialogs and the colour chooser then read "确定", "取消",
// "查找范围" and so on. False when no catalogue could be loaded: the dialogs stay in English.
bool loadQtTranslations(QCoreApplication& application, const QString& directory = QString());

// Qt's translations directory.
QString qtTranslationsDirectory();

}  // namespace durarodi
