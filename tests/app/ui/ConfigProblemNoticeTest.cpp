// A refused configuration file is announced once, in a box over the shown main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <fstream>
#include <string>

#include "app/ui/ConfigProblemNotice.h"
#include "settings/ProgramSettings.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

TEST(ConfigProblemNotice, AnOversizedFileIsNamedOnceAfterTheWindowAppears) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("durarodi.ini").toStdString();
    {
        std::ofstream big(path);
        // The 2 MiB line of filler makes readConfiguration refuse the file. The ASSERT checks that
        // configProblem got set.
        big << "[Config]\n" << std::string(2 * 1024 * 1024, '#') << '\n';
    }
    ProgramSettings s;
    s.readConfiguration(path);
    ASSERT_FALSE(s.configProblem.empty());

    MessageCapture capture;
    QWidget window;
    window.show();
    noticeConfigProblem(&window, s.configProblem);
    // The notice is deferred: right after the call nothing is recorded. A few rounds of
    // processEvents must then deliver exactly one message that contains the file's path.
    EXPECT_TRUE(capture.texts().isEmpty()) << "not before the event loop has shown the window";
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(capture.texts().size(), 1);
    const QString text = capture.texts().front();
    EXPECT_TRUE(text.contains(QStringLiteral("默认设置"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(path))) << text.toStdString();
}

TEST(ConfigProblemNotice, AConfigurationReadWithoutProblemShowsNothing) {
    MessageCapture capture;
    QWidget window;
    window.show();
    // An empty problem string must lead to no notice, even after events run.
    noticeConfigProblem(&window, std::string());
    QApplication::processEvents();
    EXPECT_TRUE(capture.texts().isEmpty());
}

}  // namespace
}  // namespace durarodi
