// Entry point of the widget test programs: a QApplication on the offscreen platform with Qt's
// Chinese translations, then GoogleTest.
#include <gtest/gtest.h>
#include <QApplication>

#include "app/ui/QtTranslations.h"

int main(int argc, char** argv) {
    // Test discovery runs the program at build time, outside CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // As the program does at start: standard buttons and dialogs in Chinese.
    durarodi::loadQtTranslations(app);
    return RUN_ALL_TESTS();
}
