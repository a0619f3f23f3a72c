// The fast link against the emulated logger over a pty, with the real waits: the same requests,
// rows and record file as the protocol's pacing; a logger that thinks longer than the first wait
// is still heard; a silent one still costs three whole attempts.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/DeviceCommands.h"
#include "device/Clock.h"
#include "device/Commands.h"
#include "device/Frame.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "e2e/SmallLogger.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/FaultPlan.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerResponder.h"
#include "emulator/LoggerState.h"
#include "history/ByteSink.h"
#include "history/HistoryDownload.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"
#include "platform/PortMap.h"

namespace durarodi {
namespace {

using SteadyClock = std::chrono::steady_clock;
using testing_support::kSmallLoggerNow;
using testing_support::smallLogger;

class NoReports : public DownloadObserver {
public:
    void progressTotal(int) override {}
    void blockDone(int) override {}
    void downloadFailed() override {}
};

// The small logger with four full history blocks of minute records.
LoggerState fourBlockLogger() {
    LoggerState state = smallLogger();
    state.channels[0].curve = ChannelCurve{4.5, 3.0, 14.0, 0.4};
    state.channels[2].curve = ChannelCurve{62.0, 9.0, 5.0, 1.5};
    const int perBlock = static_cast<int>(recordsPerHistoryBlock(state));
    generateHistory(state, kSmallLoggerNow - 60, 60, 4 * perBlock, 30, 3);
    putBe32(state.params.capacity, static_cast<uint32_t>(state.history.size()));
    return state;
}

class FastLinkOverPty : public testing::Test {
protected:
    void serve(const LoggerState& state, EmulatorOptions options) {
        emulator = std::make_unique<LoggerEmulator>(state, options);
        ASSERT_TRUE(emulator->start());
        portNumber = portMap().pinForThisRun(emulator->devicePath());
        ASSERT_GT(portNumber, 0);
    }

    std::vector<std::vector<uint8_t>> requests() const {
        std::vector<std::vector<uint8_t>> frames;
        for (const LoggedRequest& r : emulator->requestLog())
            frames.push_back(r.frame);
        return frames;
    }

    // Connect, then the whole download; the record file's bytes, or "" on a failure.
    std::string connectAndDownload() {
        DeviceParameterBlock params{};
        if (!connectSequence(transactor, params))
            return {};
        HistoryStore store;
        store.loadChannels(params);
        DownloadFlags flags;
        flags.downloadRunning.store(1);
        NoReports reports;
        HistoryDownload download(transactor, store, flags, reports);
        if (download.downloadHistory(params, 300) != DownloadResult::Succeeded)
            return {};
        StringSink file;
        return writeRecordFile(file, store, params) ? file.bytes : std::string();
    }

    std::unique_ptr<LoggerEmulator> emulator;
    int portNumber = 0;
    bool fast = true;
    SerialPort port;
    Transactor transactor{port, steadyClock(), [this] {
                              LineSettings line;
                              line.portNumber = portNumber;
                              line.fastLink = fast;
                              return line;
                          }};
};

TEST_F(FastLinkOverPty, SameRequestsAndRecordFileAsThePacedLink) {
    EmulatorOptions options;
    options.paced = true;
    options.thinkMs = 20;
    serve(fourBlockLogger(), options);

    fast = false;
    const std::string paced = connectAndDownload();
    const auto pacedRequests = requests();
    emulator->clearRequestLog();

    fast = true;
    const std::string quick = connectAndDownload();

    ASSERT_FALSE(paced.empty());
    EXPECT_EQ(quick, paced);
    EXPECT_EQ(requests(), pacedRequests);  // no request repeated, none left out
}

TEST_F(FastLinkOverPty, ALoggerThinkingLongerThanTheFirstWaitIsHeardAtTheFirstAttempt) {
    EmulatorOptions options;
    options.thinkMs = 280;  // beyond the 200 ms first wait, within the paced attempt's 500 ms
    serve(smallLogger(), options);
    DeviceParameterBlock params{};
    ASSERT_TRUE(connectSequence(transactor, params));
    std::vector<uint8_t> codes;
    for (const auto& frame : requests())
        codes.push_back(frame[2]);
    EXPECT_EQ(codes, (std::vector<uint8_t>{0x01, 0x02, 0x02, 0x06}));
}

TEST_F(FastLinkOverPty, ASilentLoggerStillCostsThreeWholeAttempts) {
    EmulatorOptions options;
    options.faults.push_back(*parseFaultRule("no-answer"));
    serve(smallLogger(), options);
    const std::vector<uint8_t> request = buildRequest(0x01);
    std::vector<uint8_t> response(113);
    const auto start = SteadyClock::now();
    EXPECT_EQ(transactor.transaction(request, response), kNoValidResponse);
    const auto took = SteadyClock::now() - start;
    EXPECT_EQ(requests().size(), 3u);
    EXPECT_GE(took, std::chrono::milliseconds(1500));  // 3 x (200 + 3 x 100), as paced
}

// The fast attempt waits on the line and on the transfer flag together: clearing the flag while it
// waits for a silent logger ends the attempt at once. A block with a 30 s first wait makes the
// fault (a wait that only the line or its deadline ends) cost 30 s; the bound is generous.
TEST_F(FastLinkOverPty, AnAbortWhileWaitingForTheLineEndsTheAttemptAtOnce) {
    EmulatorOptions options;
    options.faults.push_back(*parseFaultRule("no-answer"));
    serve(smallLogger(), options);
    const std::vector<uint8_t> request = buildRequest(0x1A, std::vector<uint8_t>{0x00, 0x01});
    std::vector<uint8_t> buffer(600);
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        transactor.abort();
    });
    const auto start = SteadyClock::now();
    const int result = transactor.blockTransaction(30'000, request, buffer);
    const auto took = SteadyClock::now() - start;
    stopper.join();
    EXPECT_EQ(result, kNoValidResponse);
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_GE(took, std::chrono::milliseconds(90));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_FALSE(port.isOpen());
}

}  // namespace
}  // namespace durarodi
