// The real-time window: readings from the emulator through the worker, the skipped tick, stop,
// the table, the labels, the pointer readout, hidden channels, colours and the settings dialog.
#include <gtest/gtest.h>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>

#include "app/ui/UiTestSupport.h"
#include "config/DeviceCommands.h"
#include "config/ui/PropertyPanel.h"
#include "device/Commands.h"
#include "e2e/SmallLogger.h"
#include "realtime/RealTimeRequest.h"
#include "realtime/ui/RealChannelTable.h"
#include "realtime/ui/RealTimeChartWidget.h"
#include "realtime/ui/RealTimeWindow.h"
#include "session/DeviceJobs.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "widgets/ControlIds.h"

namespace durarodi {
namespace {

using testing::changeLoggerBlock;
using testing::fault;
using testing::loggerBlock;
using testing::PinnedLogger;
using testing::TestConfiguration;
using testing::waitUntil;
using testing_support::smallLogger;
using Clock = std::chrono::steady_clock;

constexpr uint8_t kReadRealTime = static_cast<uint8_t>(Command::ReadRealTimeValues);

int64_t msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The small logger (channel 1 reads 21.5 ℃, channel 3 has no value) on a pinned port, connected
// as the program connects; a real-time window 1000 x 600 on show, polling every second.
class RealTimeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logger.started);
        config.write(logger.port, 0);
        const ConnectResult connected = sessionClient().session().run<ConnectResult>(connectJob);
        ASSERT_TRUE(connected.connected);
        settings().realTimeInterval = 1;
        window.resize(1000, 600);
        window.show();
        connect();
    }
    void connect() {
        QObject::connect(&window, &RealTimeWindow::recordCountChanged, &window,
                         [this] { ++refreshes; });
    }
    QString cell(int row, int column) const { return window.channelTable()->cellText(row, column); }

    PinnedLogger logger{[](LoggerState& s) { s = smallLogger(); }};
    TestConfiguration config;
    RealTimeWindow window;
    int refreshes = 0;
};

TEST_F(RealTimeWindowTest, TheFirstReadingComesAtOnceWithValuesErrAndTheRecordCount) {
    logger.emulator->modifyState([](LoggerState& s) {
        s.history.push_back(s.history.back());
        s.syncRecordCount();
    });
    window.startRealTime();
    EXPECT_TRUE(window.polling());
    EXPECT_EQ(window.readingTimer()->interval(), 1000);
    ASSERT_EQ(window.channelTable()->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), "通道1");
    EXPECT_EQ(cell(0, 1), "温度");
    EXPECT_EQ(cell(0, 3), "℃");
    EXPECT_EQ(cell(0, 5), "85.0");
    EXPECT_EQ(cell(0, 6), "-40.0");
    EXPECT_EQ(cell(1, 0), "通道3");
    EXPECT_EQ(cell(1, 3), "%RH");
    ASSERT_TRUE(waitUntil([&] { return window.readingsStored() == 1; }, 3000));
    EXPECT_EQ(cell(0, RealChannelTable::kColumnValue), "21.5");
    EXPECT_EQ(cell(1, RealChannelTable::kColumnValue), "ERR");
    EXPECT_FALSE(cell(0, RealChannelTable::kColumnTime).isEmpty());
    EXPECT_EQ(recordCountOf(loggerBlock()), 4);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(window.timeLabel(1042)->text().isEmpty());
    EXPECT_TRUE(window.timeLabel(1045)->isHidden());
    EXPECT_EQ(window.ring().channels[1].values[0], kNoValue);
    // The request is the one frame, sent once per reading.
    const std::vector<LoggedRequest> log = logger.emulator->requestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().frame,
              std::vector<uint8_t>(kRealTimeRequest.begin(), kRealTimeRequest.end()));
    window.stopRealTime();
}

// A logger without channels: nothing is asked, and nothing of the run before stays on show
// (its readings are gone, so its time labels and curves go too).
TEST_F(RealTimeWindowTest, AStartWithoutChannelsAsksNothingAndShowsNoOldReadings) {
    const QColor curve(0xFF & realTimeColour(0), 0xFF & realTimeColour(0) >> 8,
                       0xFF & realTimeColour(0) >> 16);
    const auto curvePixels = [&] {
        const QImage shown = window.chart()->grab().toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += shown.pixelColor(x, y) == curve;
        return count;
    };
    window.startRealTime();
    ASSERT_TRUE(waitUntil([&] { return window.readingsStored() == 1; }, 3000));
    window.stopRealTime();
    ASSERT_FALSE(window.timeLabel(1042)->text().isEmpty());
    ASSERT_GT(curvePixels(), 0);
    changeLoggerBlock([](DeviceParameterBlock& b) {
        b.enabledChannels = 0;
        deriveChannelList(b);
    });
    logger.emulator->clearRequestLog();
    window.startRealTime();
    EXPECT_FALSE(window.polling());
    EXPECT_FALSE(window.readingTimer()->isActive());
    EXPECT_EQ(window.channelTable()->rowCount(), 0);
    EXPECT_EQ(window.ring().realSampleCount, 0);
    for (int id : {1042, 1044, 1046, 1048, 1050, 1052})
        EXPECT_TRUE(window.timeLabel(id)->text().isEmpty()) << id;
    EXPECT_EQ(curvePixels(), 0);
    QTest::qWait(50);
    EXPECT_TRUE(logger.emulator->requestLog().empty());
}

TEST_F(RealTimeWindowTest, ATickDuringASlowReadingIsSkippedAndTheWindowStaysLive) {
    logger.emulator->setPaced(true);
    logger.emulator->addFault(fault(FaultKind::NoAnswer, kReadRealTime));
    // The UI thread's longest pause while the logger stays silent.
    int64_t longestGap = 0;
    auto last = Clock::now();
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, msSince(last));
        last = Clock::now();
    });
    probe.start(5);
    const auto start = Clock::now();
    window.startRealTime();
    // An unanswered reading takes three attempts of 500 ms: the tick at 1 s finds it running.
    ASSERT_TRUE(waitUntil([&] { return window.readingsStored() == 1; }, 4000));
    EXPECT_GE(msSince(start), 1400);
    EXPECT_GE(window.skippedTicks(), 1);
    EXPECT_EQ(cell(0, RealChannelTable::kColumnValue), "ERR");
    EXPECT_EQ(refreshes, 0) << "a failed reading leaves the record count alone";
    EXPECT_LT(longestGap, 150) << "the UI thread was held up";
    window.stopRealTime();
}

TEST_F(RealTimeWindowTest, StoppingEndsTheReadingInFlightPromptlyAndDropsIt) {
    logger.emulator->addFault(fault(FaultKind::NoAnswer, kReadRealTime));
    window.startRealTime();
    ASSERT_TRUE(window.readingInFlight());
    QTest::qWait(300);
    const auto stopped = Clock::now();
    window.stopRealTime();
    EXPECT_FALSE(window.polling());
    EXPECT_FALSE(window.readingTimer()->isActive());
    ASSERT_TRUE(waitUntil([&] { return !window.readingInFlight(); }, 3000));
    EXPECT_LT(msSince(stopped), 600) << "the transaction was not aborted";
    EXPECT_EQ(window.readingsStored(), 0);

    // Stopped and started again while the silent reading still runs: that reading is dropped
    // and the new run's first reading follows as soon as it has ended.
    window.startRealTime();
    window.stopRealTime();
    logger.emulator->clearFaults();
    window.startRealTime();
    ASSERT_TRUE(waitUntil([&] { return window.readingsStored() == 1; }, 3000));
    EXPECT_EQ(cell(0, RealChannelTable::kColumnValue), "21.5");
    EXPECT_EQ(window.ring().realSampleCount, 1);
    window.stopRealTime();
}

}  // namespace
}  // namespace durarodi

namespace durarodi {
namespace {

// In the main window: "开始实时" polls the connected logger and each reading's record count
// reaches the property panel's "记录次数" line.
TEST(RealTimeInMainWindow, TheRecordCountReachesThePropertyPanel) {
    testing::PinnedLogger logger;
    ASSERT_TRUE(logger.started);
    testing::TestConfiguration config(logger.port, 0);
    auto window = testing::startMainWindow();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->titleBar()->connected(), 1);
    settings().realTimeInterval = 1;
    logger.emulator->modifyState([](LoggerState& s) {
        for (int i = 0; i < 7; ++i)
            s.history.push_back(s.history.back());
        s.syncRecordCount();
    });
    const int expected = static_cast<int>(logger.emulator->state().history.size());
    RealTimeWindow* realTime = window->realTimeWindow();
    testing::buttonOf(*window, ButtonId::StartRealRecord)->click();
    ASSERT_TRUE(testing::waitUntil([&] { return realTime->readingsStored() >= 1; }, 3000));
    const auto lines = window->propertyPanel()->tree()->findItems(
        "记录次数：", Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first()->text(0), QString("记录次数：%1").arg(expected));
    testing::buttonOf(*window, ButtonId::StopRealRecord)->click();
    EXPECT_FALSE(realTime->polling());
}

}  // namespace
}  // namespace durarodi
