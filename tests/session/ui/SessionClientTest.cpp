// The Qt side of the device session: results on the UI thread only while their receiver lives,
// the busy signal, event-loop waits, and windows closed while their job runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "config/DeviceCommands.h"
#include "config/ui/ConfigWizard.h"
#include "e2e/SmallLogger.h"
#include "history/ui/HistoryWindow.h"
#include "realtime/RealTimeRequest.h"
#include "realtime/ui/RealTimeWindow.h"
#include "session/DeviceJobs.h"
#include "session/SessionFixture.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing_support::smallLogger;

bool processUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A session client over the emulated logger's pty.
class SessionClientTest : public testing_support::SessionFixture {
protected:
    void start(const LoggerState& state, EmulatorOptions options = {}) {
        serve(state, options);
        client = std::make_unique<SessionClient>(std::move(session));
    }
    void TearDown() override {
        client.reset();
        SessionFixture::TearDown();
    }
    std::unique_ptr<SessionClient> client;
};

TEST_F(SessionClientTest, ResultsComeOnTheUiThreadAndBusyFollowsTheActions) {
    fastLink = true;
    start(smallLogger());
    std::vector<bool> busy;
    QObject::connect(client.get(), &SessionClient::busyChanged, [&](bool b) { busy.push_back(b); });
    QObject receiver;
    bool connected = false;
    std::thread::id thread;
    client->submit<ConnectResult>(&receiver, connectJob, [&](const ConnectResult& r) {
        connected = r.connected;
        thread = std::this_thread::get_id();
    });
    EXPECT_TRUE(client->busy());
    ASSERT_TRUE(processUntil([&] { return !client->busy(); }));
    EXPECT_TRUE(connected);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));

    // A quiet job (a real-time reading) does not show as busy.
    bool read = false;
    client->submit<RealTimeReading>(
        &receiver, [](JobContext& c) { return readRealTimeValues(c.transactor(), 2, 0); },
        [&](const RealTimeReading& r) { read = r.ok; }, SessionClient::Busy::Quiet);
    EXPECT_FALSE(client->busy());
    ASSERT_TRUE(processUntil([&] { return read; }));
    EXPECT_EQ(busy.size(), 2u);
}

TEST_F(SessionClientTest, AResultForAReceiverThatHasGoneIsDropped) {
    start(smallLogger());
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto receiver = std::make_unique<QObject>();
    bool delivered = false;
    client->submit<int>(
        receiver.get(),
        [released](JobContext&) {
            released.wait();
            return 1;
        },
        [&](int) { delivered = true; });
    receiver.reset();
    release.set_value();
    ASSERT_TRUE(processUntil([&] { return !client->busy(); }));
    EXPECT_FALSE(delivered);
}

// The wait of a modal dialog: the UI thread's timers keep running while the job runs.
TEST_F(SessionClientTest, AwaitKeepsTheUiThreadRunning) {
    start(smallLogger());
    addFault("no-answer:0x1D");  // a silent command: about 1.5 s of protocol waits
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    const bool stopped =
        client->await<bool>([](JobContext& c) { return stopRecording(c.transactor()); });
    EXPECT_FALSE(stopped);
    EXPECT_GT(ticks, 50);
}

// A client that goes away while a job waits for the UI thread lets the job go and ends.
TEST_F(SessionClientTest, DestroyingTheClientReleasesAJobWaitingForTheUiThread) {
    start(smallLogger());
    std::promise<bool> called;
    std::promise<void> waiting;
    client->session().post([&](JobContext&) {
        waiting.set_value();
        called.set_value(client->callOnUi([] {}));
    });
    waiting.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    client.reset();  // no event is processed meanwhile: the call cannot have run
    EXPECT_FALSE(called.get_future().get());
}

// Windows closed while their job runs against a silent logger: the job is cancelled, its result
// dropped, and nothing crashes; the session is free again at once.
class WindowClosedTest : public SessionClientTest {
protected:
    void SetUp() override {
        start(smallLogger());
        ASSERT_TRUE(client->session().run<ConnectResult>(connectJob).connected);
        block = client->session().deviceParams();
        addFault("no-answer");
    }
    // The session runs a quick job to its end within the cancel's limit.
    void expectSessionFreeSoon() {
        QElapsedTimer t;
        t.start();
        bool ran = false;
        QObject receiver;
        client->submit<int>(
            &receiver, [](JobContext&) { return 0; }, [&](int) { ran = true; });
        ASSERT_TRUE(processUntil([&] { return ran; }, 5000));
        EXPECT_LT(t.elapsed(), 600);
    }
    DeviceParameterBlock block{};
    MessageCapture messages;  // a stopped download says so; no box may wait for a click
};

TEST_F(WindowClosedTest, RealTimeWindow) {
    settings().realTimeInterval = 1;  // the channels are those of the client's session's block
    auto window = std::make_unique<RealTimeWindow>();
    window->setSession(client.get());
    window->startRealTime();
    processUntil([] { return false; }, 100);  // the reading is on the line
    window.reset();
    expectSessionFreeSoon();
}

TEST_F(WindowClosedTest, ConfigWizard) {
    auto wizard = std::make_unique<ConfigWizard>(block, *client, TemperatureType::Celsius);
    wizard->show();
    for (int i = 0; i < 4; ++i)
        wizard->nextButton()->click();
    ASSERT_EQ(wizard->configRunning(), 1);
    processUntil([] { return false; }, 100);
    wizard.reset();
    expectSessionFreeSoon();
}

TEST_F(WindowClosedTest, HistoryWindowDuringADownload) {
    settings().downloadFirstWaitMs = 300;
    auto window = std::make_unique<HistoryWindow>();
    window->setSession(client.get());
    window->startDownload(block);
    processUntil([] { return false; }, 100);
    QElapsedTimer t;
    t.start();
    window.reset();  // stops the download and waits for its result
    EXPECT_LT(t.elapsed(), 600);
    expectSessionFreeSoon();
}

}  // namespace
}  // namespace durarodi
