// The device session against the emulated logger: jobs one at a time on the line, results as
// values, the session's parameter block, cancelled queued jobs, and going away with work queued.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/AlarmSmsSettings.h"
#include "config/DeviceCommands.h"
#include "device/Frame.h"
#include "device/TraceLog.h"
#include "e2e/SmallLogger.h"
#include "realtime/RealTimeRequest.h"
#include "session/DeviceJobs.h"
#include "session/SessionFixture.h"

namespace durarodi {
namespace {

using testing_support::millisecondsBetween;
using testing_support::SessionFixture;
using testing_support::smallLogger;
using testing_support::SteadyClock;
using Codes = std::vector<uint8_t>;

// What each kind of job sends to the small logger (channels 1 and 3 on).
struct JobKind {
    const char* name;
    Codes codes;
    DeviceSession::Work work;
};

std::vector<JobKind> jobKinds() {
    return {
        {"connect", {0x01, 0x02, 0x02, 0x06}, [](JobContext& c) { (void)connectJob(c); }},
        {"reading", {0x05}, [](JobContext& c) { (void)readRealTimeValues(c.transactor(), 2, 0); }},
        {"sms", {0x26, 0x28}, [](JobContext& c) { (void)readAlarmSmsSettings(c.transactor()); }},
        {"stop", {0x1D}, [](JobContext& c) { (void)stopRecordingJob(c); }},
    };
}

using DeviceSessionTest = SessionFixture;

// Jobs posted from three threads at once: each job's requests reach the logger together, in the
// order the jobs ran, never mixed with another job's.
TEST_F(DeviceSessionTest, JobsFromManyThreadsNeverShareTheLine) {
    fastLink = true;
    serve(smallLogger());
    const std::vector<JobKind> kinds = jobKinds();
    std::mutex lock;
    std::vector<size_t> ranKinds;
    std::vector<std::thread> posters;
    for (size_t t = 0; t < 3; ++t)
        posters.emplace_back([&, t] {
            for (size_t j = 0; j < 4; ++j) {
                const size_t kind = (t + j) % kinds.size();
                session->post([&, kind](JobContext& context) {
                    {
                        std::lock_guard guard(lock);
                        ranKinds.push_back(kind);
                    }
                    kinds[kind].work(context);
                });
            }
        });
    for (std::thread& p : posters)
        p.join();
    session->run<int>([](JobContext&) { return 0; });  // every job before it has ended

    ASSERT_EQ(ranKinds.size(), 12u);
    Codes expected;
    for (size_t kind : ranKinds)
        expected.insert(expected.end(), kinds[kind].codes.begin(), kinds[kind].codes.end());
    EXPECT_EQ(requestCodes(), expected);
}

TEST_F(DeviceSessionTest, ConnectReturnsTheBlockAndTheSessionKeepsIt) {
    fastLink = true;
    serve(smallLogger());
    std::promise<ConnectResult> delivered;
    std::thread::id callbackThread;
    session->submit<ConnectResult>(connectJob, [&](ConnectResult result) {
        callbackThread = std::this_thread::get_id();
        delivered.set_value(result);
    });
    const ConnectResult result = delivered.get_future().get();
    ASSERT_TRUE(result.connected);
    EXPECT_NE(callbackThread, std::this_thread::get_id());  // on the session's thread
    EXPECT_EQ(result.block.enabledChannels, 0x05);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.block.serialNumber), 8), "SN123456");
    EXPECT_EQ(session->deviceParams().workState, 1);

    const StopRecordingResult stopped = session->run<StopRecordingResult>(stopRecordingJob);
    ASSERT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.block.workState, 0);
    EXPECT_EQ(session->deviceParams().workState, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(session->deviceParams().serialNumber), 8),
              "SN123456");
}

// Start recording: apply settings, then the connect sequence whether apply worked or not.
TEST_F(DeviceSessionTest, StartRecordingReadsTheLoggerAgainAfterAFailedApply) {
    fastLink = true;
    serve(smallLogger());
    addFault("error-bit:0x1E");
    const StartRecordingResult result = session->run<StartRecordingResult>(startRecordingJob);
    EXPECT_FALSE(result.applied);
    EXPECT_TRUE(result.connect.connected);
    // Apply is tried as often as the attempt limit allows, then the connect sequence follows.
    EXPECT_EQ(requestCodes(), (Codes{0x1E, 0x1E, 0x1E, 0x01, 0x02, 0x02, 0x06}));
}

// The search tries the found ports in order and stops at the first that answers; the session's
// configured port is untouched afterwards.
TEST_F(DeviceSessionTest, PortSearchStopsAtTheFirstAnsweringPort) {
    fastLink = true;
    serve(smallLogger());
    const int answering = portNumber;
    portNumber = 0;  // configured: none
    const PortSearchResult found = session->run<PortSearchResult>([&](JobContext& c) {
        return portSearchJob(c, 0, {answering, answering + 1});
    });
    EXPECT_TRUE(found.connected);
    EXPECT_TRUE(found.searched);
    EXPECT_EQ(found.port, answering);
    EXPECT_EQ(requestCodes(), (Codes{0x01, 0x02, 0x02, 0x06}));

    // No port answers: nothing connected, port 0, and a job after it goes to the configured port.
    const PortSearchResult none =
        session->run<PortSearchResult>([&](JobContext& c) { return portSearchJob(c, 0, {250}); });
    EXPECT_FALSE(none.connected);
    EXPECT_EQ(none.port, 0);
    const bool sent =
        session->run<bool>([](JobContext& c) { return applySettings(c.transactor()); });
    EXPECT_FALSE(sent);  // port 0 cannot be opened
}

// A job cancelled while it waits its turn still runs and reports, exactly once, without sending.
TEST_F(DeviceSessionTest, AQueuedJobCancelledSendsNothingAndStillReports) {
    serve(smallLogger());
    addFault("no-answer:0x05");
    std::promise<void> firstStarted;
    const DeviceSession::JobId first = session->post([&](JobContext& c) {
        firstStarted.set_value();
        (void)readRealTimeValues(c.transactor(), 2, 0);  // a silent logger: up to 1.5 s
    });
    std::atomic<int> reports{0};
    std::promise<ConnectResult> second;
    const DeviceSession::JobId queued =
        session->submit<ConnectResult>(connectJob, [&](ConnectResult r) {
            ++reports;
            second.set_value(r);
        });
    firstStarted.get_future().wait();
    session->cancel(queued);
    const ConnectResult result = second.get_future().get();
    EXPECT_FALSE(result.connected);
    EXPECT_EQ(reports.load(), 1);
    EXPECT_EQ(requestCodes(), (Codes{0x05, 0x05, 0x05}));  // the connect sent nothing
    EXPECT_NE(first, queued);
    session->run<int>([](JobContext&) { return 0; });
    EXPECT_EQ(reports.load(), 1);
}

// A cancel aimed at a job that has ended does not touch the next one.
TEST_F(DeviceSessionTest, CancellingAFinishedJobLeavesTheNextAlone) {
    fastLink = true;
    serve(smallLogger());
    DeviceSession::JobId done = 0;
    done = session->post([](JobContext& c) { (void)applySettings(c.transactor()); });
    session->run<int>([](JobContext&) { return 0; });
    session->cancel(done);
    EXPECT_TRUE(session->run<ConnectResult>(connectJob).connected);
}

// Going away with a slow job running and others queued: everything ends promptly and every
// callback runs once.
TEST_F(DeviceSessionTest, DestroyingTheSessionCancelsAndReportsEveryJob) {
    serve(smallLogger());
    addFault("no-answer");
    std::atomic<int> reports{0};
    std::promise<void> started;
    session->post([&](JobContext& c) {
        started.set_value();
        (void)connectJob(c);
        ++reports;
    });
    for (int i = 0; i < 3; ++i)
        session->submit<ConnectResult>(connectJob, [&](ConnectResult) { ++reports; });
    started.get_future().wait();
    const auto before = SteadyClock::now();
    session.reset();
    EXPECT_LT(millisecondsBetween(before, SteadyClock::now()), 600);
    EXPECT_EQ(reports.load(), 4);
    EXPECT_LE(requestCodes().size(), 1u);  // the first read, before the cancel
}

// With a trace, every frame and every transaction's outcome of the session's jobs is written,
// and a job cancelled before its turn leaves no line in it.
TEST(DeviceSessionTrace, SeesEveryFrameAndOutcomeOfItsJobs) {
    const std::string path = ::testing::TempDir() + "/session-trace.log";
    {
        TraceLog trace;
        std::string error;
        ASSERT_TRUE(trace.open(path, error)) << error;
        SerialPort port;
        DeviceSession session(
            port, steadyClock(), [] { return LineSettings{}; }, &trace);
        const bool sent =
            session.run<bool>([](JobContext& c) { return stopRecording(c.transactor()); });
        EXPECT_FALSE(sent);  // COM0 cannot be opened
    }
    std::ifstream in(path);
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);)
        events.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(events,
              (std::vector<std::string>{"open COM0 failed", "outcome 0x1D attempts 1 result -2"}));
}

}  // namespace
}  // namespace durarodi
