// The start-up notice of a configuration file that was refused.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace durarodi {

// The notice's text for ProgramSettings::configProblem ("<path>: <reason>"): says that the
// configuration file was not read and that the defaults apply, then names the file and reason.
QString configProblemText(const std::string& problem);

// Once the event loop runs (so after the main window has appeared), shows configProblemText in a
// message box over `mainWindow`. Nothing when `problem` is empty. UI thread only.
void noticeConfigProblem(QWidget* mainWindow, const std::string& problem);

}  // namespace durarodi
