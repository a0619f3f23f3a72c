// The command bar's device actions against the logger emulator over a pseudo-terminal: connect,
// stop and start recording, download, real-time buttons, with the exact message texts.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "UiTestSupport.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/DeviceActions.h"
#include "app/ui/StartRecordingPrompt.h"
#include "config/PropertyLines.h"
#include "config/ui/PropertyPanel.h"
#include "device/Commands.h"
#include "history/ui/HistoryWindow.h"
#include "realtime/ui/RealTimeWindow.h"
#include "widgets/ControlIds.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::buttonOf;
using testing::changeLoggerBlock;
using testing::deviceActionsDone;
using testing::fault;
using testing::loggerBlock;
using testing::PinnedLogger;
using testing::startMainWindow;
using testing::TestConfiguration;
using testing::waitUntil;

// Drives the command bar's device buttons of a MainWindow against a PinnedLogger emulator and
// checks each action three ways: the exact texts MessageCapture collected, the command codes the
// emulator logged, and the buttons, panel source and tree lines that result. ConnectedWindowTest
// builds a connected window for every test and then clears the emulator's request log, so each
// logger.commands() check sees only the action under test. StartRecordingTest adds a stub wizard
// runner and a helper that acts on the modal prompt from inside its own event loop. These
// constants turn Command enumerators into the byte values that logger.commands() reports.
constexpr uint8_t kStopRecording = static_cast<uint8_t>(Command::StopRecording);
constexpr uint8_t kApplySettings = static_cast<uint8_t>(Command::ApplySettings);
constexpr uint8_t kReadParameterBlock = static_cast<uint8_t>(Command::ReadParameterBlock);

// The tree item whose text starts with `prefix` (null when there is none).
QTreeWidgetItem* lineStartingWith(PropertyPanel& panel, const QString& prefix) {
    // MatchRecursive also searches nested items, not only top-level lines. MatchStartsWith lets a
    // fixed prefix find a line whose value part changes. When two lines share a prefix, the first
    // in tree order is returned.
    const auto found = panel.tree()->findItems(prefix, Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A linear search, used where a command may come anywhere among several codes rather than at a
// fixed index.
bool contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A main window started on a recording demo logger; the automatic connect has succeeded.
class ConnectedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs, so every test can rely on a
        // running emulator.
        ASSERT_TRUE(logger.started);
        config.write(logger.port, 0);
        window = startMainWindow();
        ASSERT_TRUE(window);
        // The automatic connect must already have set the connected flag, so each test starts with
        // the logger's block shown.
        ASSERT_EQ(window->titleBar()->connected(), 1);
        // Drops the connect's own requests from the log, so commands() holds only what the test
        // itself triggers.
        logger.emulator->clearRequestLog();
    }

    PropertyPanel& panel() { return *window->propertyPanel(); }

    PinnedLogger logger;
    TestConfiguration config;
    MessageCapture messages;
    // Declared last, so it is destroyed first, while the message capture and the emulator it talks
    // to still exist.
    std::unique_ptr<MainWindow> window;
};

TEST_F(ConnectedWindowTest, ConnectShowsTheLoggerAndAFailedOneDisablesTheSix) {
    MainWindow& w = *window;
    buttonOf(w, ButtonId::DeviceConnect)->click();
    // Waits for the action the click started, since the click returns before the logger answers
    // (see the next test).
    ASSERT_TRUE(deviceActionsDone());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(panel().source(), PanelSource::Device);
    // A connect starts by reading the parameter block.
    EXPECT_EQ(logger.commands().front(), kReadParameterBlock);
    const std::vector<int> six{ButtonId::StartRealRecord,  ButtonId::StopRealRecord,
                               ButtonId::HisdataDownload,  ButtonId::DeviceStartRecord,
                               ButtonId::DeviceStopRecord, ButtonId::AlarmSMS};
    for (int id : six)
        EXPECT_TRUE(buttonOf(w, id)->isEnabled()) << id;

    // The next request gets no answer, so the second connect fails.
    logger.emulator->addFault(fault(FaultKind::NoAnswer));
    buttonOf(w, ButtonId::DeviceConnect)->click();
    ASSERT_TRUE(deviceActionsDone());
    EXPECT_EQ(messages.texts(), QStringList{"设备联机失败，请检查通信情况"});
    // A failed connect clears both the connected flag and the SMS flag, and together they turn off
    // all six buttons.
    EXPECT_EQ(w.titleBar()->connected(), 0);
    EXPECT_EQ(w.titleBar()->alarmSmsAvailable(), 0);
    for (int id : six)
        EXPECT_FALSE(buttonOf(w, id)->isEnabled()) << id;
    // Connect itself stays enabled, so the user can try again.
    EXPECT_TRUE(buttonOf(w, ButtonId::DeviceConnect)->isEnabled());
}

// A silent logger keeps a connect busy for about 1.5 s: the button returns at once, the window's
// timers go on ticking, the busy cursor shows over the main window until the outcome is in.
TEST_F(ConnectedWindowTest, TheWindowKeepsRunningWhileTheLoggerIsSilent) {
    MainWindow& w = *window;
    logger.emulator->addFault(fault(FaultKind::NoAnswer));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A 10 ms timer counts turns of the event loop. More than 50 ticks during a wait of over one
    // second show that the UI thread kept handling events during the connect.
    timer.start(10);
    QElapsedTimer clicked;
    clicked.start();
    buttonOf(w, ButtonId::DeviceConnect)->click();
    // Under 100 ms, so the click only starts the action and does not wait for the logger.
    EXPECT_LT(clicked.elapsed(), 100);
    EXPECT_EQ(w.cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(deviceActionsDone());
    // The silent logger keeps the action busy for more than a second before it reports failure.
    EXPECT_GT(clicked.elapsed(), 1000);
    EXPECT_GT(ticks, 50);
    EXPECT_EQ(messages.texts(), QStringList{"设备联机失败，请检查通信情况"});
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ConnectedWindowTest, StopRecordingRefreshesOnlyTheWorkingStateLine) {
    MainWindow& w = *window;
    // The demo logger is recording, so the stop button is the visible one of the pair.
    ASSERT_FALSE(buttonOf(w, ButtonId::DeviceStopRecord)->isHidden());
    QTreeWidgetItem* state = lineStartingWith(panel(), "工作状态：");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text(0), QStringLiteral("工作状态：正在记录"));
    // Kept so the test can show later that the stop leaves this line alone, even though the
    // block's count changes below.
    const QString countBefore = lineStartingWith(panel(), "记录次数：")->text(0);
    // A changed count in the block shows only on a record-count refresh.
    changeLoggerBlock([](DeviceParameterBlock& b) { putBe32(b.recordCount, 1); });

    buttonOf(w, ButtonId::DeviceStopRecord)->click();
    ASSERT_TRUE(deviceActionsDone());

    EXPECT_EQ(messages.texts(), QStringList{"设备停止记录成功"});
    // The stop sends exactly one command and does not read the block again.
    EXPECT_EQ(logger.commands(), std::vector<int>{kStopRecording});
    // Both the emulator's state and the program's copy of the block must show the stopped state.
    EXPECT_EQ(logger.emulator->state().params.workState, 0);
    EXPECT_EQ(loggerBlock().workState, 0);
    EXPECT_FALSE(buttonOf(w, ButtonId::DeviceStartRecord)->isHidden());
    EXPECT_TRUE(buttonOf(w, ButtonId::DeviceStopRecord)->isHidden());
    // Refreshed in place (the work-state refresh), not rebuilt.
    EXPECT_EQ(lineStartingWith(panel(), "工作状态："), state);
    EXPECT_EQ(state->text(0), QStringLiteral("工作状态：停止状态"));
    EXPECT_EQ(lineStartingWith(panel(), "记录次数：")->text(0), countBefore);
    // The logger records why it stopped: the next connect shows the reason a stop by the
    // program gives.
    EXPECT_EQ(logger.emulator->state().params.stopReason, 4);
    // A reconnect reads the block again, and that read brings the stop reason line into the panel.
    buttonOf(w, ButtonId::DeviceConnect)->click();
    ASSERT_TRUE(deviceActionsDone());
    ASSERT_NE(lineStartingWith(panel(), "停机原因："), nullptr);
    EXPECT_EQ(lineStartingWith(panel(), "停机原因：")->text(0), QStringLiteral("停机原因：PC停机"));
}

TEST_F(ConnectedWindowTest, StopRecordingFailureChangesNothing) {
    MainWindow& w = *window;
    // Only the stop command gets the error reply.
    logger.emulator->addFault(fault(FaultKind::ErrorBit, kStopRecording));
    buttonOf(w, ButtonId::DeviceStopRecord)->click();
    ASSERT_TRUE(deviceActionsDone());
    EXPECT_EQ(messages.texts(), QStringList{"设备停止记录失败"});
    EXPECT_FALSE(buttonOf(w, ButtonId::DeviceStopRecord)->isHidden());
    // On failure the stored block keeps its recording state, and the tree line is not touched.
    EXPECT_EQ(loggerBlock().workState, 1);
    EXPECT_EQ(lineStartingWith(panel(), "工作状态：")->text(0),
              QStringLiteral("工作状态：正在记录"));
}

// Starting the recording: prompt, then the wizard's hook, then apply settings and a reconnect.
class StartRecordingTest : public ConnectedWindowTest {
protected:
    void SetUp() override {
        ConnectedWindowTest::SetUp();
        // The stub counts its runs and returns whatever wizardResult holds, so a test sets
        // wizardResult before it calls startRecording.
        window->actions().setWizardRunner([this](QWidget*) {
            ++wizardRuns;
            return wizardResult;
        });
    }

    // Acts on the prompt once it is open.
    void onPrompt(std::function<void(StartRecordingPrompt&)> act) {
        // A zero-delay timer fires once the event loop turns, and by then startRecording is inside
        // the prompt's modal loop. The wait allows up to 5 s for the prompt to become the active
        // modal widget.
        QTimer::singleShot(0, [this, act] {
            waitUntil(
                [] {
                    return qobject_cast<StartRecordingPrompt*>(QApplication::activeModalWidget());
                },
                5000);
            // When no prompt opens, act is skipped and promptSeen stays false, so tests that
            // assert promptSeen fail.
            if (auto* p = qobject_cast<StartRecordingPrompt*>(QApplication::activeModalWidget())) {
                promptSeen = true;
                act(*p);
            }
        });
    }

    int wizardRuns = 0;
    bool wizardResult = true;
    // Set only when the prompt was found and acted on.
    bool promptSeen = false;
};

TEST_F(StartRecordingTest, PromptRunningOutCancelsWithoutTheWizard) {
    // A 1 ms interval makes the countdown run out almost at once, and running out counts as a
    // cancel.
    onPrompt([](StartRecordingPrompt& p) { p.countdownTimer()->setInterval(1); });
    window->actions().startRecording();
    ASSERT_TRUE(deviceActionsDone());
    EXPECT_TRUE(promptSeen);
    EXPECT_EQ(wizardRuns, 0);
    // Cancelling at the prompt sends nothing to the logger.
    EXPECT_TRUE(logger.commands().empty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(StartRecordingTest, WizardNotFinishedEndsTheAction) {
    // The wizard reports it did not finish, so nothing after it runs.
    wizardResult = false;
    onPrompt([](StartRecordingPrompt& p) { p.accept(); });
    window->actions().startRecording();
    ASSERT_TRUE(deviceActionsDone());
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_TRUE(logger.commands().empty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(StartRecordingTest, WithoutAWizardTheActionEndsAfterThePrompt) {
    // An empty runner means there is no wizard. The action then ends after the prompt and sends
    // nothing.
    window->actions().setWizardRunner({});
    onPrompt([](StartRecordingPrompt& p) { p.accept(); });
    window->actions().startRecording();
    ASSERT_TRUE(deviceActionsDone());
    EXPECT_TRUE(promptSeen);
    EXPECT_TRUE(logger.commands().empty());
}

TEST_F(StartRecordingTest, WizardOkAppliesSwapsAndReconnects) {
    // The emulator stops recording and a reconnect shows it, so the start button is visible before
    // the action.
    logger.emulator->modifyState([](LoggerState& s) { s.params.workState = 0; });
    buttonOf(*window, ButtonId::DeviceConnect)->click();
    ASSERT_TRUE(deviceActionsDone());
    ASSERT_FALSE(buttonOf(*window, ButtonId::DeviceStartRecord)->isHidden());
    // Clears the reconnect's read, so the log starts with the action's own commands.
    logger.emulator->clearRequestLog();

    onPrompt([](StartRecordingPrompt& p) { p.accept(); });
    window->actions().startRecording();
    ASSERT_TRUE(deviceActionsDone());
    EXPECT_EQ(wizardRuns, 1);
    const std::vector<int> codes = logger.commands();
    // Apply settings comes first, then the reconnect's block read.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], kApplySettings);
    EXPECT_EQ(codes[1], kReadParameterBlock);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(window->titleBar()->connected(), 1);
    // The logger records again after applying its settings.
    EXPECT_TRUE(buttonOf(*window, ButtonId::DeviceStartRecord)->isHidden());
    EXPECT_FALSE(buttonOf(*window, ButtonId::DeviceStopRecord)->isHidden());
}

TEST_F(StartRecordingTest, FailedApplyIsToldAndTheActionGoesOn) {
    // A bad checksum on the apply reply only, so the reconnect that follows still succeeds.
    logger.emulator->addFault(fault(FaultKind::WrongChecksum, kApplySettings));
    onPrompt([](StartRecordingPrompt& p) { p.accept(); });
    window->actions().startRecording();
    ASSERT_TRUE(deviceActionsDone());
    EXPECT_EQ(messages.texts(), QStringList{"参数配置失败，请检查通信情况"});
    // Even after the failed apply, the action still goes on to reconnect.
    EXPECT_TRUE(contains(logger.commands(), kReadParameterBlock));
    EXPECT_EQ(window->titleBar()->connected(), 1);
    // The emulator is still recording, so the reconnect shows the stop button.
    EXPECT_TRUE(buttonOf(*window, ButtonId::DeviceStartRecord)->isHidden());
}

TEST_F(ConnectedWindowTest, DownloadCopiesTheBlockAndBringsUpTheHistory) {
    MainWindow& w = *window;
    // The real-time window is on show and a record file's block is in the panel, so the download
    // has a state to replace.
    w.dispatcher().dispatch(MenuId::RealTimeWindow);
    w.setRecordFileShown(1);
    w.showRecordSetBlock();
    // Cleared, so the check below proves the download copied the block.
    w.historyWindow()->store().params = {};

    // No deviceActionsDone here: every effect checked below has already happened by the time the
    // click returns.
    buttonOf(w, ButtonId::HisdataDownload)->click();

    // This local shadows the fixture's logger member for the rest of the test.
    const DeviceParameterBlock logger = loggerBlock();
    // A byte-for-byte comparison: every field and any padding of the history's copy must match the
    // logger's block.
    EXPECT_EQ(
        std::memcmp(&w.historyWindow()->recordSetParams(), &logger, sizeof(DeviceParameterBlock)),
        0);
    EXPECT_EQ(w.recordFileShown(), 0);
    EXPECT_TRUE(w.realTimeWindow()->isHidden());
    EXPECT_FALSE(w.historyWindow()->isHidden());
    EXPECT_EQ(panel().source(), PanelSource::Device);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ConnectedWindowTest, RealTimeButtonsSwapAndHoldTheOtherActions) {
    MainWindow& w = *window;
    w.dispatcher().dispatch(MenuId::HistoryWindow);
    w.showRecordSetBlock();

    // Starting real-time recording hides the history window and shows the logger's block in the
    // panel.
    buttonOf(w, ButtonId::StartRealRecord)->click();
    EXPECT_EQ(w.titleBar()->realTimeIdle(), 0);
    EXPECT_TRUE(buttonOf(w, ButtonId::StartRealRecord)->isHidden());
    EXPECT_FALSE(buttonOf(w, ButtonId::StopRealRecord)->isHidden());
    EXPECT_FALSE(w.realTimeWindow()->isHidden());
    EXPECT_TRUE(w.historyWindow()->isHidden());
    EXPECT_EQ(panel().source(), PanelSource::Device);
    // While real-time recording runs, the download, connect, parameter and device record buttons
    // are held off.
    for (int id : {ButtonId::HisdataDownload, ButtonId::DeviceConnect, ButtonId::ParameterConfig,
                   ButtonId::DeviceStartRecord, ButtonId::DeviceStopRecord})
        EXPECT_FALSE(buttonOf(w, id)->isEnabled()) << id;
    EXPECT_TRUE(buttonOf(w, ButtonId::StopRealRecord)->isEnabled());

    // Stopping sets the idle flag again, which re-enables the held buttons.
    buttonOf(w, ButtonId::StopRealRecord)->click();
    EXPECT_EQ(w.titleBar()->realTimeIdle(), 1);
    EXPECT_FALSE(buttonOf(w, ButtonId::StartRealRecord)->isHidden());
    EXPECT_TRUE(buttonOf(w, ButtonId::StopRealRecord)->isHidden());
    EXPECT_TRUE(buttonOf(w, ButtonId::HisdataDownload)->isEnabled());
    // Stopping keeps the real-time window on show.
    EXPECT_FALSE(w.realTimeWindow()->isHidden());
}

}  // namespace
}  // namespace durarodi
