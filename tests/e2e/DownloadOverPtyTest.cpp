// The history download against the emulated logger over a pty, through the real serial port and
// transaction with the real waits: the whole record set, a cancel in flight, an oversized block.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "config/DeviceCommands.h"
#include "device/Clock.h"
#include "device/Commands.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "e2e/SmallLogger.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerResponder.h"
#include "emulator/LoggerState.h"
#include "history/HistoryDownload.h"
#include "history/HistoryStore.h"
#include "platform/PortMap.h"

namespace durarodi {
namespace {

using namespace std::chrono_literals;
using testing_support::kSmallLoggerNow;
using testing_support::smallLogger;

constexpr int kFirstWaitMs = 300;  // the configuration's default first wait of a block

class RecordingObserver : public DownloadObserver {
public:
    void progressTotal(int blockCount) override { totals.push_back(blockCount); }
    void blockDone(int done) override { blocksDone.push_back(done); }
    void downloadFailed() override { ++failures; }

    std::vector<int> totals;
    std::vector<int> blocksDone;
    int failures = 0;
};

// The small logger with `blocks` full history blocks of minute records ending at 07:59, a gap
// of 7 missing minutes after record 100 and ERR readings on both channels.
LoggerState loggerWithBlocks(int blocks) {
    LoggerState state = smallLogger();
    state.channels[0].curve = ChannelCurve{4.5, 3.0, 14.0, 0.4};
    state.channels[2].curve = ChannelCurve{62.0, 9.0, 5.0, 1.5};
    const int perBlock = static_cast<int>(recordsPerHistoryBlock(state));
    generateHistory(state, kSmallLoggerNow - 60, 60, blocks * perBlock, 100, 7);
    for (const auto& [record, channel] :
         {std::pair{5, 0}, {101, 2}, {200, 0}, {201, 0}, {202, 0}}) {
        if (static_cast<size_t>(record) < state.history.size())
            state.history[static_cast<size_t>(record)].raw[static_cast<size_t>(channel)] =
                kErrReading;
    }
    putBe32(state.params.capacity, static_cast<uint32_t>(state.history.size() + 50));
    return state;
}

// The real serial port on the emulator's pty; the parameter block read by the connect
// sequence, as the program has it before its download button is enabled.
class DownloadOverPty : public testing::Test {
protected:
    void serve(const LoggerState& state, const EmulatorOptions& options = {}) {
        emulator = std::make_unique<LoggerEmulator>(state, options);
        ASSERT_TRUE(emulator->start());
        portNumber = portMap().pinForThisRun(emulator->devicePath());
        ASSERT_GT(portNumber, 0);
        DeviceParameterBlock params{};
        ASSERT_TRUE(connectSequence(transactor, params));
        store.startRecordSet(params);
        emulator->clearRequestLog();
    }

    // Runs the download on a thread of its own, as the window's worker does; fails the test
    // (instead of hanging) when it does not end.
    DownloadResult download(const std::function<void()>& beside = {}) {
        flags.downloadRunning.store(1);
        std::packaged_task<DownloadResult()> task([this] {
            HistoryDownload worker(transactor, store, flags, observer);
            return worker.downloadHistory(store.params, kFirstWaitMs);
        });
        std::future<DownloadResult> result = task.get_future();
        std::thread worker(std::move(task));
        if (beside)
            beside();
        const bool ended = result.wait_for(60s) == std::future_status::ready;
        if (!ended) {
            ADD_FAILURE() << "the download did not end";
            requestCancel(flags, transactor);
        }
        worker.join();
        return result.get();
    }

    // Block numbers of the history block requests the emulator received, in order.
    std::vector<int> blockRequests() const {
        std::vector<int> numbers;
        for (const LoggedRequest& r : emulator->requestLog()) {
            if (r.frame[2] == static_cast<uint8_t>(Command::ReadHistoryBlock))
                numbers.push_back(r.frame[5] * 256 + r.frame[6]);
        }
        return numbers;
    }

    std::unique_ptr<LoggerEmulator> emulator;
    int portNumber = 0;
    SerialPort port;
    Transactor transactor{port, steadyClock(), [this] {
                              LineSettings line;
                              line.portNumber = portNumber;
                              return line;
                          }};
    HistoryStore store;
    DownloadFlags flags;
    RecordingObserver observer;
};

TEST_F(DownloadOverPty, TheWholeHistoryArrivesAsTheLoggerHoldsIt) {
    const LoggerState state = loggerWithBlocks(4);
    serve(state);
    ASSERT_EQ(download(), DownloadResult::Succeeded);

    EXPECT_EQ(observer.totals, std::vector<int>{4});
    EXPECT_EQ(observer.blocksDone, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(observer.failures, 0);
    EXPECT_EQ(blockRequests(), (std::vector<int>{1, 2, 3, 4}));

    const std::vector<int> on = state.channelsOn();
    ASSERT_EQ(store.sampleCount, static_cast<int>(state.history.size()));
    ASSERT_EQ(store.channels.size(), on.size());
    for (size_t r = 0; r < state.history.size(); ++r) {
        const HistoryRecord& record = state.history[r];
        ASSERT_EQ(store.sampleTimes[r], loggerTimeToTime(record.time)) << "row " << r;
        for (size_t j = 0; j < on.size(); ++j) {
            const uint16_t raw = record.raw[static_cast<size_t>(on[j])];
            const double expected =
                raw == kErrReading ? kErrValue : static_cast<int16_t>(raw) / 10.0;
            ASSERT_EQ(store.channels[j].samples[r], expected) << "row " << r << " channel " << j;
        }
    }
    EXPECT_EQ(store.breakpoints, std::vector<int>{101});
    EXPECT_EQ(store.channels[0].samples[5], kErrValue);
    EXPECT_EQ(store.channels[1].samples[101], kErrValue);

    // Statistics over the valid samples of every row.
    for (size_t j = 0; j < on.size(); ++j) {
        double sum = 0, high = -1e9, low = 1e9;
        int valid = 0;
        for (const HistoryRecord& record : state.history) {
            const uint16_t raw = record.raw[static_cast<size_t>(on[j])];
            if (raw == kErrReading)
                continue;
            const double v = static_cast<int16_t>(raw) / 10.0;
            sum += v;
            high = std::max(high, v);
            low = std::min(low, v);
            ++valid;
        }
        const ChannelRecord& c = store.channels[j];
        EXPECT_EQ(c.validCount, valid) << j;
        EXPECT_EQ(c.maxValue, high) << j;
        EXPECT_EQ(c.minValue, low) << j;
        EXPECT_DOUBLE_EQ(c.avgValue, sum / valid) << j;
    }
}

// The cancel button pressed while the logger is still sending block 3 of 10: the transaction in
// flight gives up, no failure is reported, the store is emptied and no further block is asked for.
TEST_F(DownloadOverPty, CancelDuringBlockThreeOfTenEndsQuietlyWithAnEmptyStore) {
    EmulatorOptions paced;
    paced.paced = true;
    serve(loggerWithBlocks(10), paced);
    const DownloadResult result = download([this] {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (blockRequests().size() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        // Block 3's request has arrived: its transaction is in its first wait.
        requestCancel(flags, transactor);
    });

    EXPECT_EQ(result, DownloadResult::Cancelled);
    EXPECT_EQ(observer.failures, 0);
    EXPECT_EQ(observer.totals, std::vector<int>{10});
    EXPECT_EQ(observer.blocksDone, (std::vector<int>{1, 2}));
    EXPECT_EQ(blockRequests(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(flags.userCancelled.load(), 1);
    EXPECT_EQ(store.sampleCount, 0);
    EXPECT_TRUE(store.channels.empty());
    EXPECT_TRUE(store.sampleTimes.empty());
    EXPECT_TRUE(store.breakpoints.empty());
}

// A block header announcing 700 bytes is refused before its body is read: each of the three
// attempts fails, the download fails once and keeps nothing, and no later block is asked for.
TEST_F(DownloadOverPty, AnOversizedBlockFailsTheDownloadWithoutReadingPastTheBuffer) {
    EmulatorOptions options;
    options.faults.push_back(*parseFaultRule("oversized-length:0x1A:2+"));
    serve(loggerWithBlocks(3), options);
    EXPECT_EQ(download(), DownloadResult::Failed);

    EXPECT_EQ(observer.failures, 1);
    EXPECT_EQ(observer.blocksDone, std::vector<int>{1});
    EXPECT_EQ(blockRequests(), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(store.sampleCount, 0);
    EXPECT_TRUE(store.channels.empty());
}

}  // namespace
}  // namespace durarodi
