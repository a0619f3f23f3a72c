// The start-up notice of a refused configuration file, shown once after the main window.
#include "app/ui/ConfigProblemNotice.h"

#include <QFile>
#include <QTimer>
#include <QWidget>

#include "widgets/MessageBox.h"

namespace durarodi {

QString configProblemText(const std::string& problem) {
    return QStringLiteral("配置文件未能读取，本次运行使用默认设置。\n") +
           QFile::decodeName(QByteArray::fromStdString(problem));
}

void noticeConfigProblem(QWidget* mainWindow, const std::string& problem) {
    if (problem.empty())
        return;
    // Queued behind the main window's first show, so the box has a window to stand over.
    QTimer::singleShot(0, mainWindow, [mainWindow, text = configProblemText(problem)] {
        showMessage(mainWindow, text);
    });
}

}  // namespace durarodi
