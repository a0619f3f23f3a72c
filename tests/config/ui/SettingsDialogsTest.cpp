// The communication and system settings dialogs: lists, the port stored, the interval and the
// temperature type with their messages, and what reaches the configuration file.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>

#include "app/ui/BottomBar.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/UiTestSupport.h"
#include "config/ui/SerialSettingsDialog.h"
#include "config/ui/SystemSettingsDialog.h"
#include "device/Commands.h"
#include "platform/PortMap.h"
#include "settings/ProgramSettings.h"
#include "widgets/ControlIds.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::PinnedLogger;
using testing::startMainWindow;
using testing::TestConfiguration;

// Returns a combo box's texts in order for whole-list comparison.
QStringList entries(QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// Finds a dialog button by object name; findChild gives null when nothing matches.
QPushButton* button(QWidget* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(name);
}

TEST(SerialSettingsDialog, WithoutPortsItListsSixteenAndStoresTheChosenNumber) {
    // Port 0 with no detected ports: the list falls back to COM1..COM16, and no entry stands for
    // port 0, so nothing is selected.
    TestConfiguration config(0);
    settings().foundPorts.clear();
    SerialSettingsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "通信配置");
    QStringList sixteen;
    for (int n = 1; n <= 16; ++n)
        sixteen << QString("COM%1").arg(n);
    EXPECT_EQ(entries(dialog.portList()), sixteen);
    EXPECT_EQ(dialog.portList()->currentIndex(), -1) << "port 0 has no entry";
    // The line-setting lists are built with their defaults and entry counts but kept hidden.
    const struct {
        const char* name;
        const char* selected;
        int count;
    } lines[] = {{"baudList", "115200", 15},
                 {"dataBitsList", "8", 4},
                 {"stopBitsList", "1", 2},
                 {"parityList", "n", 5},
                 {"attemptsList", "3", 5}};
    for (const auto& l : lines) {
        QComboBox* list = dialog.lineList(l.name);
        ASSERT_NE(list, nullptr) << l.name;
        EXPECT_EQ(list->currentText(), l.selected) << l.name;
        EXPECT_EQ(list->count(), l.count) << l.name;
        EXPECT_TRUE(list->isHidden()) << l.name;
    }
    // Index 4 is COM5, so accepting stores port 5.
    dialog.portList()->setCurrentIndex(4);
    button(&dialog, "ok")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings().portNumber, 5);
}

TEST(SerialSettingsDialog, DetectedPortsKeepTheirOrderAndShowTheirDevice) {
    // The empty files stand in the temporary directory as device nodes; pinning ports 3 and 7 to
    // them lets the label show each port's path, and the stored port 3 picks COM3.
    TestConfiguration config(3);
    QTemporaryDir devices;
    const QString third = devices.filePath("ttyUSB3"), seventh = devices.filePath("ttyACM7");
    QFile(third).open(QIODevice::WriteOnly);
    QFile(seventh).open(QIODevice::WriteOnly);
    portMap().setConfigurationPins({{3, third.toStdString()}, {7, seventh.toStdString()}});
    settings().foundPorts = {3, 7};

    SerialSettingsDialog dialog;
    EXPECT_EQ(entries(dialog.portList()), (QStringList{"COM3", "COM7"}));
    EXPECT_EQ(dialog.portList()->currentText(), "COM3");
    EXPECT_EQ(dialog.devicePathLabel()->text(), third);
    dialog.portList()->setCurrentIndex(1);
    EXPECT_EQ(dialog.devicePathLabel()->text(), seventh);
    button(&dialog, "ok")->click();
    EXPECT_EQ(settings().portNumber, 7);

    // Cancel stores nothing.
    SerialSettingsDialog again;
    again.portList()->setCurrentIndex(0);
    button(&again, "cancel")->click();
    EXPECT_EQ(settings().portNumber, 7);
    // The pins live in the global port map, so they are cleared before later tests run.
    portMap().setConfigurationPins({});
}

TEST(SerialSettingsDialog, RefreshEnumeratesThePortsAfresh) {
    TestConfiguration config(0);
    settings().foundPorts.clear();
    QTemporaryDir root;
    QDir(root.path()).mkpath("dev");
    QDir(root.path()).mkpath("sys");
    // Enumeration now looks at the temporary dev and sys trees; dev is empty at first, so the
    // dialog still lists the 16 defaults.
    portMap().setRoots(root.filePath("dev").toStdString(), root.filePath("sys").toStdString());
    SerialSettingsDialog dialog;
    EXPECT_EQ(dialog.portList()->count(), 16);
    QFile(root.filePath("dev/ttyUSB0")).open(QIODevice::WriteOnly);
    QFile(root.filePath("dev/ttyACM0")).open(QIODevice::WriteOnly);
    button(&dialog, "refresh")->click();
    // Refresh numbers the nodes it finds from 1, ttyUSB0 as COM1 and ttyACM0 as COM2, and stores
    // that list as the detected ports.
    EXPECT_EQ(entries(dialog.portList()), (QStringList{"COM1", "COM2"}));
    EXPECT_EQ(settings().foundPorts, (std::vector<int>{1, 2}));
    dialog.portList()->setCurrentIndex(1);
    EXPECT_EQ(dialog.devicePathLabel()->text(), root.filePath("dev/ttyACM0"));
}

TEST(SerialSettingsDialog, TheMenuItemSavesComPortAndRefreshesTheBottomBar) {
    TestConfiguration config(0);
    settings().foundPorts = {3, 7};
    auto window = startMainWindow();
    ASSERT_TRUE(window);
    // A zero-delay timer runs once the modal dialog's event loop starts inside dispatch, so the
    // lambda finds the dialog as the active modal widget and accepts COM7.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<SerialSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->portList()->setCurrentIndex(1);
        button(dialog, "ok")->click();
    });
    window->dispatcher().dispatch(MenuId::CommSettings);
    EXPECT_EQ(settings().portNumber, 7);
    // Accepting writes Com_Port to the configuration file and updates the bottom bar's port label.
    EXPECT_NE(config.text().find("Com_Port=7"), std::string::npos) << config.text();
    EXPECT_EQ(window->bottomBar()->portLabel()->text(), "串口号:7");
}

// The expected save-failure message: a fixed prefix, the path, a newline and the reason.
QString saveFailedText(const QString& path, const char* reason) {
    return QStringLiteral("配置文件保存失败：") + path + "\n" + reason;
}

// A configuration that cannot be saved (below a regular file, which stops root too; or a directory
// refused when it was read): the chosen port is used for this run and shown, and a message names
// the file and the reason.
TEST(SerialSettingsDialog, TheMenuItemSaysWhenComPortCannotBeSaved) {
    TestConfiguration config(0);
    QTemporaryDir scratch;
    QFile blocker(scratch.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QDir(scratch.path()).mkpath("folder");
    struct Case {
        QString path;
        const char* reason;
        bool readFirst;  // read at start-up, as the program does
    };
    // A file path below a regular file fails with "Not a directory"; a directory read as the
    // configuration at start-up fails with "not a regular file".
    const Case cases[] = {
        {scratch.filePath("blocker/") + kConfigFileName, "Not a directory", false},
        {scratch.filePath("folder"), "not a regular file", true},
    };
    settings().foundPorts = {3, 7};
    auto window = startMainWindow();
    ASSERT_TRUE(window);
    for (const Case& c : cases) {
        if (c.readFirst)
            settings().readConfiguration(c.path.toStdString());
        else
            settings().configPath = c.path.toStdString();
        // Both values are reset on each pass so each case starts from port 3 and the choice of
        // index 1 moves it to 7.
        settings().foundPorts = {3, 7};
        settings().portNumber = 3;
        MessageCapture messages;
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<SerialSettingsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->portList()->setCurrentIndex(1);
            button(dialog, "ok")->click();
        });
        window->dispatcher().dispatch(MenuId::CommSettings);
        EXPECT_EQ(messages.texts(), QStringList{saveFailedText(c.path, c.reason)});
        EXPECT_EQ(settings().portNumber, 7) << "used for this run all the same";
        EXPECT_EQ(window->bottomBar()->portLabel()->text(), "串口号:7");
    }
    // Neither failed save wrote anything: the blocker file is still empty and the folder holds no
    // file.
    EXPECT_EQ(blocker.size(), 0);
    EXPECT_TRUE(QDir(scratch.filePath("folder")).isEmpty());
}

// The system settings dialog against the small demo logger, or against no logger at all.
class SystemDialogTest : public ::testing::Test {
protected:
    // Points the configuration at the pinned logger's port, then clears the request log so
    // commands() shows only what the dialog sends.
    void useLogger() {
        config.write(logger.port, 0);
        logger.emulator->clearRequestLog();
    }
    PinnedLogger logger;
    // Port 0 unless useLogger() is called, so without it no logger answers.
    TestConfiguration config{0};
    MessageCapture messages;
};

TEST_F(SystemDialogTest, OpensWithTheStoredValues) {
    settings().realTimeInterval = 3725;
    // 3725 seconds shows as 1:02:05, and type 170 selects Fahrenheit; 17 selects Celsius.
    settings().temperatureType = 170;
    SystemSettingsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "系统配置");
    EXPECT_EQ(dialog.intervalPicker()->time(), QTime(1, 2, 5));
    EXPECT_EQ(dialog.temperatureList()->currentText(), "华氏温度");
    // 100000 seconds exceeds the picker's 86399-second day, so it shows 23:59:59.
    settings().realTimeInterval = 100000;  // beyond the picker: its largest time
    settings().temperatureType = 17;
    SystemSettingsDialog far;
    EXPECT_EQ(far.intervalPicker()->time(), QTime(23, 59, 59));
    EXPECT_EQ(far.temperatureList()->currentText(), "摄氏温度");
}

TEST_F(SystemDialogTest, AZeroIntervalIsRefusedAndTheStoredOneShownAgain) {
    useLogger();
    settings().realTimeInterval = 30;
    SystemSettingsDialog dialog;
    // A zero interval is refused before anything is sent; the dialog then restores the stored 30
    // seconds and the stored Celsius type, and stays unaccepted.
    dialog.intervalPicker()->setTime(QTime(0, 0, 0));
    dialog.temperatureList()->setCurrentIndex(1);
    button(&dialog, "ok")->click();
    EXPECT_EQ(messages.texts(), QStringList{"记录间隔应大于0"});
    EXPECT_EQ(dialog.intervalPicker()->time(), QTime(0, 0, 30));
    EXPECT_EQ(dialog.temperatureList()->currentText(), "摄氏温度");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(logger.commands().empty());
}

TEST_F(SystemDialogTest, AnUnchangedTypeSendsNothingAndSavesTheInterval) {
    useLogger();
    SystemSettingsDialog dialog;
    // 1:30 is stored as 90 seconds; the type stays Celsius, so no command is sent, yet both keys
    // are written to the file.
    dialog.intervalPicker()->setTime(QTime(0, 1, 30));
    button(&dialog, "ok")->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(logger.commands().empty());
    EXPECT_EQ(settings().realTimeInterval, 90);
    EXPECT_NE(config.text().find("Real_Interval=90"), std::string::npos) << config.text();
    EXPECT_NE(config.text().find("Temperature_Type=17"), std::string::npos) << config.text();
}

TEST_F(SystemDialogTest, FahrenheitReachesTheLoggerAndTheFile) {
    useLogger();
    SystemSettingsDialog dialog;
    // Choosing Fahrenheit sends 0x23 then 0x1E, and the logger, the settings and the file all end
    // up with 170.
    dialog.temperatureList()->setCurrentIndex(1);
    button(&dialog, "ok")->click();
    EXPECT_EQ(messages.texts(), QStringList{"温度类型配置成功，请重新进行设备联机"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(logger.commands(), (std::vector<int>{0x23, 0x1E}));
    EXPECT_EQ(logger.emulator->state().temperatureType, 170);
    EXPECT_EQ(settings().temperatureType, 170);
    EXPECT_NE(config.text().find("Temperature_Type=170"), std::string::npos) << config.text();
}

TEST_F(SystemDialogTest, WithoutALoggerTheTypeStaysAndTheDialogStaysOpen) {
    // Port 0: nothing answers.
    SystemSettingsDialog dialog;
    dialog.show();
    dialog.intervalPicker()->setTime(QTime(0, 0, 5));
    dialog.temperatureList()->setCurrentIndex(1);
    button(&dialog, "ok")->click();
    EXPECT_EQ(messages.texts(), QStringList{"温度类型配置失败，请检查通信情况"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(settings().temperatureType, 17);
    EXPECT_EQ(settings().realTimeInterval, 60);
    EXPECT_EQ(config.text().find("Temperature_Type"), std::string::npos) << config.text();
}

// Saving fails after the logger took the type: the dialog's own message first, then the file and
// the reason; the settings are in force, and the dialog closes.
TEST_F(SystemDialogTest, ASaveThatFailsIsToldAfterTheDialogsOwnMessage) {
    useLogger();
    QTemporaryDir scratch;
    QFile(scratch.filePath("blocker")).open(QIODevice::WriteOnly);
    // A path below a regular file, so every save fails with "Not a directory" whatever the dialog
    // does first.
    const QString path = scratch.filePath("blocker/") + kConfigFileName;
    settings().configPath = path.toStdString();
    struct Case {
        int typeEntry;
        QStringList shown;
        std::vector<int> sent;
    };
    // Celsius sends nothing and shows only the save failure; Fahrenheit is sent and confirmed
    // first, then the save failure follows.
    const Case cases[] = {
        {0, {saveFailedText(path, "Not a directory")}, {}},
        {1,
         {"温度类型配置成功，请重新进行设备联机", saveFailedText(path, "Not a directory")},
         {0x23, 0x1E}},
    };
    for (const Case& c : cases) {
        messages.clear();
        logger.emulator->clearRequestLog();
        SystemSettingsDialog dialog;
        dialog.intervalPicker()->setTime(QTime(0, 2, 0));
        dialog.temperatureList()->setCurrentIndex(c.typeEntry);
        button(&dialog, "ok")->click();
        EXPECT_EQ(messages.texts(), c.shown) << c.typeEntry;
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(logger.commands(), c.sent) << c.typeEntry;
        EXPECT_EQ(settings().realTimeInterval, 120);
    }
    // The settings stay in force after the failed saves (type 170 from the second case, interval
    // 120), while the file never gets a Real_Interval key.
    EXPECT_EQ(settings().temperatureType, 170);
    EXPECT_EQ(config.text().find("Real_Interval"), std::string::npos) << config.text();
}

}  // namespace
}  // namespace durarodi
