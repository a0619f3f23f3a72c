// The command bar's configuration actions on the main window against the emulated logger:
// starting the recording through the wizard, the clock calibration menu item and the alarm
// number button.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include "UiTestSupport.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/DeviceActions.h"
#include "app/ui/StartRecordingPrompt.h"
#include "config/ui/AlarmSmsDialog.h"
#include "config/ui/ClockDialog.h"
#include "config/ui/ConfigWizard.h"
#include "config/ui/PropertyPanel.h"
#include "config/ui/WizardAlarmPage.h"
#include "config/ui/WizardBasicPage.h"
#include "config/ui/WizardMonitoringPage.h"
#include "config/ui/WizardRecordingPage.h"
#include "widgets/ControlIds.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::buttonOf;
using testing::fault;
using testing::PinnedLogger;
using testing::startMainWindow;
using testing::TestConfiguration;
using testing::waitUntil;

// Runs `act` on the modal dialog of type T once it is the active one.
template <typename T>
void whenOpen(std::function<void(T&)> act, bool* seen = nullptr) {
    // The zero-delay timer fires at the next event processing, which happens inside whatever wait
    // or dialog the action under test runs. waitUntil then polls, for up to 5000, until a T is the
    // active modal widget, and act runs inside that dialog's loop. If none appears, act is skipped
    // and seen stays false.
    QTimer::singleShot(0, [act, seen] {
        waitUntil([] { return qobject_cast<T*>(QApplication::activeModalWidget()) != nullptr; },
                  5000);
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            if (seen)
                *seen = true;
            act(*dialog);
        }
    });
}

QStringList panelLines(PropertyPanel& panel) {
    QStringList lines;
    // The iterator walks every item of the tree, nested ones included, and takes each item's
    // column 0 text.
    for (QTreeWidgetItemIterator it(panel.tree()); *it; ++it)
        lines.append((*it)->text(0));
    return lines;
}

class ConfigActions : public ::testing::Test {
protected:
    // Each test starts from a connected window. Clearing the request log drops the connect's own
    // requests, so commands() holds only what the test triggers.
    void SetUp() override {
        ASSERT_TRUE(logger.started);
        config.write(logger.port, 0);
        window = startMainWindow();
        ASSERT_TRUE(window);
        ASSERT_EQ(window->titleBar()->connected(), 1);
        logger.emulator->clearRequestLog();
    }

    // Members are built in declaration order, so the capture exists before SetUp starts the
    // window, and the window is destroyed first.
    PinnedLogger logger;
    TestConfiguration config;
    MessageCapture messages;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ConfigActions, AStoppedLoggerStartsAgainThroughTheWizard) {
    MainWindow& w = *window;
    // Stopping first makes the start button visible again, which the assert confirms before the
    // start path is tried.
    buttonOf(w, ButtonId::DeviceStopRecord)->click();
    ASSERT_EQ(messages.texts(), QStringList{"设备停止记录成功"});
    ASSERT_FALSE(buttonOf(w, ButtonId::DeviceStartRecord)->isHidden());
    messages.clear();
    logger.emulator->clearRequestLog();

    // An hour ahead keeps the timed start in the future, so the logger is not yet recording when
    // the button is checked.
    const QDateTime start = QDateTime::currentDateTime().addSecs(3600);
    bool wizardSeen = false;
    // The wizard's whenOpen is registered from inside the prompt's callback. Accepting the prompt
    // then lets the wizard open, and the second callback fills its pages.
    whenOpen<StartRecordingPrompt>([&](StartRecordingPrompt& prompt) {
        whenOpen<ConfigWizard>(
            [&](ConfigWizard& wizard) {
                wizard.page1()->userNameBox()->setText("三号库");
                wizard.page1()->titleBox()->setText("疫苗冷藏");
                wizard.page2()->intervalPicker()->setTime(QTime(0, 10, 0));
                WizardRecordingPage* p3 = wizard.page3();
                p3->recordModeList()->setCurrentIndex(1);
                p3->startList()->setCurrentIndex(1);
                p3->findChild<QDateEdit*>("startDate")->setDate(start.date());
                p3->findChild<QTimeEdit*>("startTime")->setTime(start.time());
                p3->stopList()->setCurrentIndex(0);
                wizard.page4()->upperBox(1)->setText("8.5");
                wizard.page4()->lowerBox(1)->setText("2");
                for (int i = 0; i < 4; ++i)
                    wizard.nextButton()->click();
            },
            &wizardSeen);
        prompt.accept();
    });
    window->actions().startRecording();

    ASSERT_TRUE(wizardSeen);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    const std::vector<int> codes = logger.commands();
    // Only the first eleven command codes are compared, and std::min keeps the slice inside a
    // shorter log.
    const std::vector<int> head(codes.begin(), codes.begin() + std::min<size_t>(11, codes.size()));
    EXPECT_EQ(head,
              (std::vector<int>{0x11, 0x20, 0x16, 0x21, 0x14, 0x15, 0x1F, 0x13, 0x23, 0x1E, 0x01}));
    // The panel shows what the logger reports after the reconnect.
    const QStringList lines = panelLines(*window->propertyPanel());
    const QString startText = start.toString("yyyy-MM-dd hh:mm:ss");
    for (const QString& expected :
         {QString("用 户 名：三号库"), QString("标    题：疫苗冷藏"), QString("记录间隔：00:10:00"),
          QString("启动方式：定时启动"), QString("定时启动时间：") + startText,
          QString("停止方式：存储器满停止"), QString("通道1报警上限：8.5"),
          QString("通道1报警下限：2.0")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
    // A timed start waits: the logger is not recording yet, so the start button shows.
    EXPECT_FALSE(buttonOf(w, ButtonId::DeviceStartRecord)->isHidden());
}

TEST_F(ConfigActions, ClockCalibrationAppliesAndTellsTheOutcome) {
    // With a 7200-second offset, calibration has a visible effect: afterwards the offset must be
    // within 2 seconds of zero.
    logger.emulator->modifyState([](LoggerState& s) { s.clockOffsetSeconds = 7200; });
    whenOpen<ClockDialog>([](ClockDialog& d) { d.calibrateButton()->click(); });
    window->dispatcher().dispatch(MenuId::ClockCalibration);
    EXPECT_EQ(messages.texts(), QStringList{"时间校准成功"});
    EXPECT_EQ(logger.commands(), (std::vector<int>{0x13, 0x1E}));
    EXPECT_LE(std::llabs(logger.emulator->state().clockOffsetSeconds), 2);

    messages.clear();
    logger.emulator->clearRequestLog();
    // The ErrorBit fault on 0x1E makes that request fail, so the same menu item must now report
    // failure.
    logger.emulator->addFault(fault(FaultKind::ErrorBit, 0x1E));
    whenOpen<ClockDialog>([](ClockDialog& d) { d.calibrateButton()->click(); });
    window->dispatcher().dispatch(MenuId::ClockCalibration);
    EXPECT_EQ(messages.texts(), QStringList{"时间校准失败，请检查通信情况"});

    // Closed without calibrating: nothing is sent.
    messages.clear();
    logger.emulator->clearRequestLog();
    whenOpen<ClockDialog>([](ClockDialog& d) { d.reject(); });
    window->dispatcher().dispatch(MenuId::ClockCalibration);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(logger.commands().empty());
}

TEST_F(ConfigActions, AlarmButtonOpensTheNumberDialog) {
    bool seen = false;
    whenOpen<AlarmSmsDialog>(
        [](AlarmSmsDialog& d) {
            // Reading and then closing must send exactly the two codes checked below and show no
            // message.
            d.readButton()->click();
            d.reject();
        },
        &seen);
    buttonOf(*window, ButtonId::AlarmSMS)->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(logger.commands(), (std::vector<int>{0x26, 0x28}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace durarodi
