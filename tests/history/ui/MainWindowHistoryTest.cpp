// The history window inside the main window: the command bar's download and open-file buttons,
// the save menu's command through the dispatcher, and closing during a download.
#include <QPushButton>

#include "HistoryWindowSupport.h"
#include "config/PropertyLines.h"
#include "config/ui/PropertyPanel.h"
#include "device/Commands.h"
#include "emulator/DemoLoggerState.h"
#include "history/ChannelTexts.h"
#include "history/TextExport.h"
#include "views/ui/ChartPanel.h"
#include "views/ui/DataListModel.h"
#include "views/ui/SummaryTableWidget.h"
#include "widgets/ControlIds.h"

namespace durarodi::testing {
namespace {

// Starts the full main window against an emulated logger with 150 records and drives the history
// window through the command bar's buttons, found by ButtonId. SetUp writes the logger's port into
// the configuration and requires the title bar to report a connection before any test runs.
// downloaded() waits for three things at once: the history window's data is ready, no worker is
// busy, and the title bar reports it is no longer downloading. TearDown destroys the main window,
// then restores the user's answers and the static message flag for the next test.
class MainWindowHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUserChoices();
        ASSERT_TRUE(logger.started);
        ASSERT_TRUE(dir.isValid());
        config.write(logger.port, 0);
        window = startMainWindow();
        ASSERT_TRUE(window);
        ASSERT_EQ(window->titleBar()->connected(), 1);
        // Short first waits per block keep the downloads of every test quick.
        settings().downloadFirstWaitMs = 10;
    }
    void TearDown() override {
        window.reset();
        resetUserChoices();
        HistoryWindow::downloadMessagesAllowed = 1;
    }

    HistoryWindow& history() { return *window->historyWindow(); }
    bool downloaded() {
        return waitUntil(
            [&] {
                return history().dataReady() == 1 && !history().workerBusy() &&
                       window->titleBar()->notDownloading() == 1;
            },
            30000);
    }

    PinnedLogger logger{[](LoggerState& s) {
        generateHistory(s, makeLocalTime(2024, 5, 1, 8, 0, 0), 60, 150, 0, 0);
    }};
    TestConfiguration config;
    QTemporaryDir dir;
    MessageCapture messages;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowHistoryTest, DownloadThenSaveAndOpenTheRecordFile) {
    buttonOf(*window, ButtonId::HisdataDownload)->click();
    // The click enters the downloading state at once, and the connect button stays disabled until
    // the download ends.
    EXPECT_EQ(window->titleBar()->notDownloading(), 0);
    EXPECT_FALSE(buttonOf(*window, ButtonId::DeviceConnect)->isEnabled());
    EXPECT_FALSE(history().isHidden());
    ASSERT_TRUE(downloaded());
    EXPECT_TRUE(buttonOf(*window, ButtonId::DeviceConnect)->isEnabled());
    EXPECT_EQ(history().summaryTable()->cellText(kSummarySource), "下载");
    EXPECT_EQ(history().dataList()->rowCount(), 150);
    // A download does not count as a shown record file; only the open-file button below sets
    // recordFileShown.
    EXPECT_EQ(window->recordFileShown(), 0);
    EXPECT_TRUE(window->progressDialog()->isHidden());

    // "保存" -> "保存文本" goes through the main window's command 1013.
    const QString typed = QDir(dir.path()).filePath("kept");
    userChoices().popupMenu = [](QMenu&, const QPoint&) { return kSaveTextCommand; };
    // The answer gives a name without an extension; the file written is that name plus .qd.
    userChoices().saveText = [&](QWidget*) { return SaveChoice{typed, 3}; };
    history().findChild<QPushButton*>(QString::number(ChartControlId::Save))->click();
    ASSERT_TRUE(QFile::exists(typed + ".qd"));

    // Emptied here, so the rows seen afterwards can only have come from the file.
    window->historyWindow()->store().clearStore(true);
    userChoices().openRecordFile = [&](QWidget*) { return typed + ".qd"; };
    buttonOf(*window, ButtonId::FileHandle)->click();
    // The file is read by a worker, so the checks wait until it is idle.
    ASSERT_TRUE(waitUntil([&] { return !history().workerBusy(); }));
    EXPECT_EQ(window->recordFileShown(), 1);
    // Opening a record file switches the property panel to the history source.
    EXPECT_EQ(window->propertyPanel()->source(), PanelSource::History);
    EXPECT_EQ(history().summaryTable()->cellText(kSummarySource), "文件");
    EXPECT_EQ(history().summaryTable()->cellText(kSummaryRows), "150");
    EXPECT_EQ(history().dataList()->rowCount(), 150);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(MainWindowHistoryTest, RefusedFileLeavesTheRecordFileFlagAlone) {
    // A file whose extension is not qd is refused with a hint before anything is read.
    userChoices().openRecordFile = [&](QWidget*) { return QDir(dir.path()).filePath("x.txt"); };
    buttonOf(*window, ButtonId::FileHandle)->click();
    EXPECT_EQ(messages.texts(), QStringList{"请选择扩展名为qd的文件"});
    EXPECT_EQ(messages.captions(), QStringList{"提示"});
    EXPECT_EQ(window->recordFileShown(), 0);
    // Nothing was opened, so the history window stays hidden.
    EXPECT_TRUE(history().isHidden());
}

TEST_F(MainWindowHistoryTest, ClosingDuringADownloadStopsTheWorkerWithoutAMessage) {
    FaultRule silent = fault(FaultKind::NoAnswer, static_cast<uint8_t>(Command::ReadHistoryBlock));
    // Block read 2 gets no answer, so the close happens while it waits.
    silent.first = 2;
    logger.emulator->addFault(silent);
    buttonOf(*window, ButtonId::HisdataDownload)->click();
    ASSERT_TRUE(waitUntil([&] { return window->progressDialog()->blocksDone() == 1; }, 20000));
    EXPECT_TRUE(window->progressDialog()->isVisible());
    window->close();
    // The worker is stopped by the time close returns.
    EXPECT_FALSE(history().workerBusy());
    // Runs queued events so a late failure message would still be captured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace durarodi::testing
