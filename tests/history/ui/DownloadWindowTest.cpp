// Downloading the history of the emulated logger into the history window over a pseudo-terminal:
// the views afterwards, the progress dialog, cancel, failures and their one message.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "HistoryWindowSupport.h"
#include "app/ui/MainWindow.h"
#include "config/DeviceCommands.h"
#include "device/Commands.h"
#include "emulator/DemoLoggerState.h"
#include "history/ChannelTexts.h"
#include "session/DeviceJobs.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "views/ui/ChannelTableWidget.h"
#include "views/ui/DataListModel.h"
#include "views/ui/SummaryTableWidget.h"

namespace durarodi::testing {
namespace {

// Drives the history window's download from an emulated logger on a pinned port, then checks what
// the store, summary, data list and progress dialog hold afterwards. SetUp writes the logger's
// port into the configuration, connects through the session and clears the emulator's request log,
// so request counts cover only the download. Fault rules added before startDownload make chosen
// requests go unanswered or come back wrong. downloaded() waits until dataReady is 1 and no worker
// is busy, which holds after a success, a cancel or a failure alike. TearDown restores the static
// downloadMessagesAllowed flag, which one test clears.
constexpr int kRecords = 200;
// Command codes as the emulator logs them, so requests() can count the block-count query and the
// block reads apart.
constexpr uint8_t kBlockCountCode = static_cast<uint8_t>(Command::ReadHistoryBlockCount);
constexpr uint8_t kBlockCode = static_cast<uint8_t>(Command::ReadHistoryBlock);

// 2024-05-01 08:00:00, the last record of the test logger.
int64_t lastRecordTime() {
    return makeLocalTime(2024, 5, 1, 8, 0, 0);
}

// The demo logger with 200 records a minute apart and a gap of five minutes after record 100,
// connected (the logger's block read); each download starts from that block as the command bar's
// does.
class DownloadWindowTest : public HistoryWindowTest {
protected:
    void SetUp() override {
        HistoryWindowTest::SetUp();
        // Without a started emulator there is no port to write into the configuration, so nothing
        // after this line could work.
        ASSERT_TRUE(logger.started);
        config.write(logger.port, 0);
        // Keeps each block's first wait short so downloads finish quickly; two tests raise it to
        // 20 s to have a block still waiting when the worker is stopped.
        settings().downloadFirstWaitMs = 10;
        // Connects through the session's job runner before any test, as every download here
        // expects a connected logger.
        const ConnectResult connected = sessionClient().session().run<ConnectResult>(connectJob);
        ASSERT_TRUE(connected.connected);
        // Drops the requests of the connect job, so requests() counts only those of the download.
        logger.emulator->clearRequestLog();
    }
    void TearDown() override {
        HistoryWindowTest::TearDown();
        // The flag is static and would otherwise carry over into later tests after the test that
        // sets it to 0.
        HistoryWindow::downloadMessagesAllowed = 1;
    }

    bool downloaded() {
        // 30 s bounds the wait.
        return waitUntil([&] { return window->dataReady() == 1 && !window->workerBusy(); }, 30000);
    }
    QStringList summary() {
        QStringList texts;
        for (int c = 0; c < kSummaryColumnCount; ++c)
            texts << window->summaryTable()->cellText(c);
        return texts;
    }
    int requests(uint8_t code) {
        int n = 0;
        // Adding the bool counts 1 for each logged request with this code.
        for (int c : logger.commands())
            n += c == code;
        return n;
    }

    PinnedLogger logger{[](LoggerState& s) {
        // 199 steps of one minute plus the five-minute gap put the first record at 04:36:00, four
        // hours before lastRecordTime(), as the summary check expects.
        generateHistory(s, lastRecordTime(), 60, kRecords, 99, 5);
        // Marks record 1's first raw reading as an error, so the list shows ERR in row 1, column
        // 2.
        s.history[1].raw[0] = kErrReading;
    }};
    TestConfiguration config;
};

TEST_F(DownloadWindowTest, DownloadFillsTheSummaryTablesAndList) {
    window->startDownload(loggerBlock());
    // Set up at once for the new channels, before any block arrives.
    EXPECT_EQ(window->dataReady(), 0);
    EXPECT_EQ(window->channelTable()->rowCount(), 5);
    EXPECT_EQ(window->dataList()->columnCount(), 7);
    EXPECT_EQ(window->dataList()->rowCount(), 0);
    ASSERT_TRUE(downloaded());

    EXPECT_TRUE(messages.texts().isEmpty());
    // A successful download leaves listPending at 1, while the cancel and failure tests expect 0.
    EXPECT_EQ(window->listPending(), 1);
    // The device number is taken from the record set parameters, so the check does not depend on
    // the logger's serial.
    const QString device = QString::fromStdString(deviceNumberText(window->recordSetParams()));
    EXPECT_EQ(summary(), (QStringList{device, "下载", "5", "60", "200", "2024-05-01 04:36:00",
                                      "2024-05-01 08:00:00"}));
    HistoryStore& store = window->store();
    EXPECT_EQ(store.sampleCount, kRecords);
    // The only breakpoint is at index 100, where the gap of five minutes comes after record 100.
    EXPECT_EQ(store.breakpoints, std::vector<int>{100});

    DataListModel* list = window->dataList();
    ASSERT_EQ(list->rowCount(), kRecords);
    EXPECT_EQ(list->cellText(0, 0), "1");
    EXPECT_EQ(list->cellText(0, 1), "2024-05-01 04:36:00");
    EXPECT_EQ(list->cellText(1, 2), "ERR");
    EXPECT_EQ(list->cellText(199, 1), "2024-05-01 08:00:00");
    EXPECT_EQ(window->channelTable()->cellText(0, kColumnChannel), "通道1");
    EXPECT_FALSE(window->channelTable()->cellText(0, kColumnAverage).isEmpty());

    // More than two blocks are needed so the cancel and fault tests can hit block 2 or 3 while the
    // download is still running.
    const int blocks = window->blockCount();
    EXPECT_GT(blocks, 2);
    // One block-count query and exactly one read per block: a clean download sends no repeats.
    EXPECT_EQ(requests(kBlockCountCode), 1);
    EXPECT_EQ(requests(kBlockCode), blocks);
    EXPECT_EQ(progress->blockTotal(), blocks);
    EXPECT_EQ(progress->blocksDone(), blocks);
    EXPECT_EQ(progress->progressBar()->maximum(), blocks);
    EXPECT_TRUE(progress->isHidden());
}

TEST_F(DownloadWindowTest, ProgressDialogCountsTheBlocks) {
    // One sample of the dialog per change, so the intermediate progress texts survive polling.
    struct Seen {
        int done;
        QString text;
    };
    std::vector<Seen> seen;
    window->startDownload(loggerBlock());
    ASSERT_TRUE(waitUntil(
        [&] {
            // Records a sample only when the count or the text differs from the last one; polling
            // can still miss steps, so the checks below need only one percentage text.
            if (seen.empty() || seen.back().done != progress->blocksDone() ||
                seen.back().text != progress->text())
                seen.push_back({progress->blocksDone(), progress->text()});
            return window->dataReady() == 1 && !window->workerBusy();
        },
        30000));
    const int total = window->blockCount();
    ASSERT_GT(total, 2);
    int percentages = 0;
    for (const Seen& s : seen) {
        if (!s.text.startsWith("数据下载进度："))
            continue;
        ++percentages;
        char expected[64];
        // Each percentage text must be the share of blocks done with one decimal; for example 3 of
        // 8 blocks gives 数据下载进度：37.5%.
        std::snprintf(expected, sizeof expected, "数据下载进度：%.1f%%", 100.0 * s.done / total);
        EXPECT_EQ(s.text, QString::fromUtf8(expected));
    }
    EXPECT_GT(percentages, 0);
    // After the last block the text leaves the percentages and keeps this final text once the
    // dialog hides.
    EXPECT_EQ(progress->text(), "下载完毕，初始化中");
    // The dialog was shown centred, started from "数据开始下载", and is hidden at the end.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](const Seen& s) { return s.text == "数据开始下载"; }));
    EXPECT_TRUE(progress->isHidden());
}

TEST_F(DownloadWindowTest, CancelDuringABlockShowsNoMessageAndEmptiesTheStore) {
    // From the third block on the logger stays silent; the user cancels while block 3 waits.
    FaultRule silent = fault(FaultKind::NoAnswer, kBlockCode);
    // first counts block reads from 1, so reads 1 and 2 are answered and read 3 gets no answer.
    silent.first = 3;
    logger.emulator->addFault(silent);
    window->startDownload(loggerBlock());
    // Two answered blocks mean read 3 is outstanding when the cancel comes.
    ASSERT_TRUE(waitUntil([&] { return progress->blocksDone() == 2; }, 20000));
    EXPECT_TRUE(progress->isVisible());
    // The cancel button is found by its object name, the decimal form of kCancelButton.
    progress->findChild<QPushButton*>(QString::number(DownloadProgressDialog::kCancelButton))
        ->click();
    // The dialog hides and both flags change during the click itself, before the worker has given
    // up.
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(window->userCancelled(), 1);
    EXPECT_EQ(window->downloadRunning(), 0);
    // The worker still has to leave the waiting block 3 before dataReady returns to 1.
    ASSERT_TRUE(downloaded());

    EXPECT_TRUE(messages.texts().isEmpty());
    // A cancel empties the store of its rows and its channels and shows no failure message.
    EXPECT_EQ(window->store().sampleCount, 0);
    EXPECT_EQ(window->store().channelCount, 0);
    EXPECT_EQ(window->listPending(), 0);
    EXPECT_EQ(window->dataList()->rowCount(), 0);
    EXPECT_EQ(summary().value(kSummaryRows), "0");
    // Exactly three block reads, so nothing is sent after the cancel.
    EXPECT_EQ(requests(kBlockCode), 3);
}

// Failures: the one message (or none), and what the record set holds afterwards.
struct FailureCase {
    const char* name;
    FaultKind kind;
    uint8_t command;
    int first;          // first request the fault hits
    bool emptyHistory;  // the logger holds no record: a block count of 0
    int messages;       // "数据下载失败" shown this often
    // Channels left in the store: 5 in the cases below whose failure comes before any block is
    // read, 0 once blocks were read.
    int channelsAfter;
};

class DownloadFailureTest : public DownloadWindowTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailureTest, ReportsOnceAndLeavesNoRows) {
    const FailureCase& c = GetParam();
    // An empty history needs no fault rule: the block count comes back 0.
    if (c.emptyHistory)
        logger.emulator->modifyState([](LoggerState& s) {
            s.history.clear();
            s.syncRecordCount();
        });
    else {
        FaultRule rule = fault(c.kind, c.command);
        rule.first = c.first;
        logger.emulator->addFault(rule);
    }
    window->startDownload(loggerBlock());
    ASSERT_TRUE(downloaded());
    // The message can arrive after the worker finishes, so the test waits for the expected count;
    // with 0 expected this returns at once.
    ASSERT_TRUE(waitUntil([&] { return messages.texts().size() >= c.messages; }, 5000));
    // Lets queued events run so a second message would be captured before the exact comparison.
    QCoreApplication::processEvents();
    // QStringList(n, text) holds n copies, so this requires exactly one message, or none for
    // NoBlocks.
    EXPECT_EQ(messages.texts(), QStringList(c.messages, QStringLiteral("数据下载失败")));
    EXPECT_EQ(window->store().sampleCount, 0);
    EXPECT_EQ(window->store().channelCount, c.channelsAfter);
    EXPECT_EQ(window->dataReady(), 1);
    EXPECT_EQ(window->listPending(), 0);
    EXPECT_EQ(window->dataList()->rowCount(), 0);
    // After a failure the summary still names the download as the source.
    EXPECT_EQ(summary().value(kSummarySource), "下载");
    EXPECT_TRUE(progress->isHidden());
}

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadFailureTest,
    ::testing::Values(
        FailureCase{"SilentFromBlock3", FaultKind::NoAnswer, kBlockCode, 3, false, 1, 0},
        FailureCase{"BadChecksumFromBlock2", FaultKind::WrongChecksum, kBlockCode, 2, false, 1, 0},
        FailureCase{"BlockCountErrorBit", FaultKind::ErrorBit, kBlockCountCode, 1, false, 1, 5},
        FailureCase{"NoBlocks", FaultKind::NoAnswer, 0, 0, true, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadWindowTest, NoFailureMessageOnceTheProgramIsClosing) {
    FaultRule silent = fault(FaultKind::NoAnswer, kBlockCode);
    silent.first = 2;
    logger.emulator->addFault(silent);
    window->startDownload(loggerBlock());
    ASSERT_TRUE(waitUntil([&] { return progress->blocksDone() == 1; }, 20000));
    // Cleared after block 1 arrived, while read 2 waits without an answer, so the failure that
    // follows shows no message.
    HistoryWindow::downloadMessagesAllowed = 0;
    ASSERT_TRUE(downloaded());
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(window->store().sampleCount, 0);
}

// Stopping the worker while a block waits out a first wait of 20 s: the wait ends at once. The
// download was not cancelled by the user, so it is reported as failed.
TEST_F(DownloadWindowTest, StoppingTheWorkerEndsALongFirstWaitAndReportsTheFailure) {
    settings().downloadFirstWaitMs = 20'000;
    window->startDownload(loggerBlock());
    // The first block request is now sitting in its 20 s first wait.
    ASSERT_TRUE(waitUntil([&] { return requests(kBlockCode) > 0; }, 20000));
    const auto started = std::chrono::steady_clock::now();
    window->stopWorker();
    // stopWorker must return long before the 20 s wait would end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(window->workerBusy());
    // Unlike a cancel by the user, a stopped worker is reported as a failed download.
    ASSERT_TRUE(waitUntil([&] { return !messages.texts().isEmpty(); }, 5000));
    EXPECT_EQ(messages.texts(), QStringList{"数据下载失败"});
    EXPECT_EQ(window->dataReady(), 1);
    EXPECT_EQ(window->store().sampleCount, 0);
}

// "打开" during a download stops it: the failure is reported, and the file, not the half
// download, is what the window shows.
TEST_F(DownloadWindowTest, OpeningAFileDuringADownloadShowsTheFileAndReportsTheDownloadFailed) {
    settings().downloadFirstWaitMs = 20'000;
    window->startDownload(loggerBlock());
    ASSERT_TRUE(waitUntil([&] { return requests(kBlockCode) > 0; }, 20000));
    const auto started = std::chrono::steady_clock::now();
    // Opening the file stops the download and must not wait out the 20 s block wait either.
    ASSERT_TRUE(openRows(37));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    ASSERT_TRUE(waitUntil([&] { return !messages.texts().isEmpty(); }, 5000));
    EXPECT_EQ(messages.texts(), QStringList{"数据下载失败"});
    EXPECT_EQ(window->dataReady(), 1);
    // 37 rows show that the file, not the partial download, is in the store.
    EXPECT_EQ(window->store().sampleCount, 37);
    EXPECT_EQ(window->dataList()->rowCount(), 37);
    EXPECT_EQ(summary().value(kSummaryRows), "37");
}

TEST_F(DownloadWindowTest, ASecondDownloadReplacesTheFirst) {
    window->startDownload(loggerBlock());
    ASSERT_TRUE(downloaded());
    logger.emulator->modifyState(
        [](LoggerState& s) { generateHistory(s, lastRecordTime(), 60, 40, 0, 0); });
    window->startDownload(loggerBlock());
    ASSERT_TRUE(downloaded());
    EXPECT_EQ(window->store().sampleCount, 40);
    EXPECT_TRUE(window->store().breakpoints.empty());
    EXPECT_EQ(window->dataList()->rowCount(), 40);
    EXPECT_EQ(summary().value(kSummaryRows), "40");
}

}  // namespace
}  // namespace durarodi::testing
