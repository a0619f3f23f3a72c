// Cancelling each long device job at the protocol's own pacing: it ends within 600 ms of the
// cancel and sends nothing more.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

#include "config/ConfigWriteSequence.h"
#include "emulator/DemoLoggerState.h"
#include "e2e/SmallLogger.h"
#include "history/HistoryStore.h"
#include "realtime/RealTimeRequest.h"
#include "session/DeviceJobs.h"
#include "session/DownloadJob.h"
#include "session/SessionFixture.h"

namespace durarodi {
namespace {

using testing_support::kSmallLoggerNow;
using testing_support::millisecondsBetween;
using testing_support::SessionFixture;
using testing_support::smallLogger;
using testing_support::SteadyClock;

constexpr int kCancelLimitMs = 600;

class QuietObserver : public DownloadObserver {
public:
    void progressTotal(int) override {}
    void blockDone(int done) override { blocks = done; }
    void downloadFailed() override { ++failures; }
    std::atomic<int> blocks{0};
    std::atomic<int> failures{0};
};

// One long job: the logger it runs against, the job, how it is cancelled, and what its result
// must say afterwards.
struct CancelCase {
    const char* name;
    std::function<LoggerState()> logger;
    EmulatorOptions options;
    const char* fault;  // nullptr: none
    int cancelAfterMs;
};

class SessionCancelTest : public SessionFixture, public testing::WithParamInterface<CancelCase> {
protected:
    // Runs `work` as a job, cancels it with `cancel` after the case's delay, and checks that its
    // result came within the limit and that no request reached the logger after the cancel.
    void runAndCancel(const std::function<bool(JobContext&)>& work,
                      const std::function<void(DeviceSession::JobId)>& cancel) {
        std::promise<bool> finished;
        std::future<bool> result = finished.get_future();
        const DeviceSession::JobId id =
            session->post([&](JobContext& c) { finished.set_value(work(c)); });
        ASSERT_EQ(result.wait_for(std::chrono::milliseconds(GetParam().cancelAfterMs)),
                  std::future_status::timeout)
            << "the job ended before it could be cancelled";
        const auto cancelled = SteadyClock::now();
        cancel(id);
        ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        const auto ended = SteadyClock::now();
        EXPECT_LT(millisecondsBetween(cancelled, ended), kCancelLimitMs);
        EXPECT_TRUE(result.get()) << "the job's result does not show the cancel";
        // A request already on its way may arrive a moment after the cancel; none later.
        for (const LoggedRequest& r : emulator->requestLog())
            EXPECT_LT(millisecondsBetween(cancelled, r.received), 20)
                << "request 0x" << std::hex << int(r.code()) << " after the cancel";
    }
};

TEST_P(SessionCancelTest, DownloadEndsWithinTheLimit) {
    serve(GetParam().logger(), GetParam().options);
    const ConnectResult connected = session->run<ConnectResult>(connectJob);
    ASSERT_TRUE(connected.connected);
    if (GetParam().fault)
        addFault(GetParam().fault);
    HistoryStore store;
    store.clearStore(true);
    store.loadChannels(connected.block);
    DownloadFlags flags;
    flags.downloadRunning.store(1);
    QuietObserver observer;
    runAndCancel(
        [&](JobContext& c) {
            return downloadJob(c, store, flags, observer, connected.block, 300).result ==
                   DownloadResult::Cancelled;
        },
        [&](DeviceSession::JobId id) { cancelDownload(*session, id, flags); });
    EXPECT_EQ(observer.failures.load(), 0);  // the user's cancel is quiet
    EXPECT_EQ(store.sampleCount, 0);
}

TEST_P(SessionCancelTest, RealTimeReadingEndsWithinTheLimit) {
    serve(GetParam().logger(), GetParam().options);
    addFault("no-answer:0x05");
    runAndCancel([](JobContext& c) { return !readRealTimeValues(c.transactor(), 2, 0).ok; },
                 [&](DeviceSession::JobId id) { session->cancel(id); });
}

TEST_P(SessionCancelTest, WizardWriteEndsWithinTheLimit) {
    serve(GetParam().logger(), GetParam().options);
    const ConnectResult connected = session->run<ConnectResult>(connectJob);
    ASSERT_TRUE(connected.connected);
    if (GetParam().fault)
        addFault(GetParam().fault);
    WizardPlan plan;
    plan.recordInterval = 60;
    plan.channelsOn = 2;
    runAndCancel(
        [&](JobContext& c) {
            return wizardWriteJob(c, connected.block, plan, 17).code != ConfigResult::Ok;
        },
        [&](DeviceSession::JobId id) { session->cancel(id); });
}

EmulatorOptions paced(int thinkMs) {
    EmulatorOptions options;
    options.paced = true;
    options.thinkMs = thinkMs;
    return options;
}

// A healthy logger at the line rate that thinks a while before each answer, so every job runs
// long; and a logger that falls silent after the connect.
INSTANTIATE_TEST_SUITE_P(
    Loggers, SessionCancelTest,
    testing::Values(CancelCase{"paced", [] { return demoLoggerState(kSmallLoggerNow); }, paced(150),
                               nullptr, 900},
                    CancelCase{"silent", [] { return demoLoggerState(kSmallLoggerNow); }, paced(0),
                               "no-answer", 400}),
    [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace durarodi
