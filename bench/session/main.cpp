// How long the UI thread stays busy in one go while each device action runs: as a job of the
// device session (the program's way) against the same action run on the UI thread itself, side
// by side in the same run, against a paced logger and against a silent one.
//
//   bench_session [REPETITIONS]    repetitions per action, side and logger (default 3)
//
// A 1 ms timer on the UI thread records the largest gap between two of its ticks from just before
// the action starts until just after its outcome is in; the figure is the median of that gap over
// the repetitions. Goal: under 16 ms (one frame) for every action on the session.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/AlarmSmsSettings.h"
#include "config/ClockCalibration.h"
#include "config/ConfigWriteSequence.h"
#include "config/DeviceCommands.h"
#include "config/SettingsRules.h"
#include "device/Clock.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/FaultPlan.h"
#include "emulator/LoggerEmulator.h"
#include "history/HistoryDownload.h"
#include "history/HistoryStore.h"
#include "platform/LocalTime.h"
#include "platform/PortMap.h"
#include "realtime/RealTimeRequest.h"
#include "session/DeviceJobs.h"
#include "session/DownloadJob.h"
#include "session/ui/SessionClient.h"

using namespace durarodi;

namespace {

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The largest gap between two ticks of a 1 ms timer on the UI thread while it runs.
class GapMeter {
public:
    GapMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    double stop() {
        tick();
        timer_.stop();
        return longest_;
    }

private:
    void tick() {
        const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    double last_ = 0;
    double longest_ = 0;
};

void processFor(int milliseconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// A download observer that shows each block on the UI thread before the next block, as the
// progress dialog does; without a client it shows nothing (the action on the UI thread).
class BlockShower : public DownloadObserver {
public:
    explicit BlockShower(SessionClient* client) : client_(client) {}
    void progressTotal(int) override {}
    void blockDone(int done) override {
        if (client_)
            client_->callOnUi([this, done] { shown_ = done; });
    }
    void downloadFailed() override {}

private:
    SessionClient* client_;
    int shown_ = 0;
};

// One device action: what it sends, as a function of the transactor it runs on; `client` is the
// session client when it runs as a job (for the download's per-block progress), null otherwise.
struct Action {
    const char* name;
    std::function<void(Transactor&, SessionClient* client)> run;
};

// The download comes first: apply settings (after the wizard, the clock) empties the logger.
std::vector<Action> actions(const DeviceParameterBlock& connected) {
    WizardPlan plan;
    plan.recordInterval = 60;
    plan.channelsOn = connected.channelCount;
    return {
        {"history download",
         [connected](Transactor& t, SessionClient* client) {
             HistoryStore store;
             store.clearStore(true);
             store.loadChannels(connected);
             DownloadFlags flags;
             flags.downloadRunning.store(1);
             BlockShower shower(client);
             HistoryDownload download(t, store, flags, shower);
             (void)download.downloadHistory(connected, 300);
         }},
        {"connect",
         [](Transactor& t, SessionClient*) {
             DeviceParameterBlock block{};
             (void)connectSequence(t, block);
         }},
        {"stop recording", [](Transactor& t, SessionClient*) { (void)stopRecording(t); }},
        {"start recording (apply + connect)",
         [](Transactor& t, SessionClient*) {
             (void)applySettings(t);
             DeviceParameterBlock block{};
             (void)connectSequence(t, block);
         }},
        {"real-time reading",
         [connected](Transactor& t, SessionClient*) {
             (void)readRealTimeValues(t, connected.channelCount, currentTime());
         }},
        {"wizard write sequence",
         [connected, plan](Transactor& t, SessionClient*) {
             DeviceParameterBlock copy = connected;
             ConfigWriteSequence sequence(t, TemperatureType::Celsius);
             (void)sequence.run(copy, plan);
         }},
        {"clock (set clock + apply)",
         [](Transactor& t, SessionClient*) {
             if (calibrateClock(t, loggerTimeNow()))
                 (void)applyClockCalibration(t);
         }},
        {"SMS read", [](Transactor& t, SessionClient*) { (void)readAlarmSmsSettings(t); }},
        {"SMS write",
         [](Transactor& t, SessionClient*) {
             SmsEntries entries;
             entries.numbers[0] = "13912345678";
             (void)configureAlarmSms(t, entries, 0);
         }},
        {"system settings (temperature type)",
         [](Transactor& t, SessionClient*) {
             (void)sendTemperatureTypeChange(t, TemperatureType::Celsius,
                                             TemperatureType::Fahrenheit);
         }},
    };
}

double onUiThread(const Action& action, Transactor& transactor) {
    GapMeter meter;
    meter.start();
    processFor(10);
    action.run(transactor, nullptr);
    processFor(10);
    return meter.stop();
}

double onSession(const Action& action, SessionClient& client) {
    GapMeter meter;
    meter.start();
    processFor(10);
    bool done = false;
    client.submit<int>(
        &client,
        [&action, &client](JobContext& job) {
            action.run(job.transactor(), &client);
            return 0;
        },
        [&done](int) { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    processFor(10);
    return meter.stop();
}

// A logger with 400 records (a download of some ten blocks), paced at the line rate.
LoggerState benchLogger() {
    LoggerState state = demoLoggerState(currentTime());
    state.accumulate = false;
    while (state.history.size() > 400)
        state.history.pop_front();
    state.syncRecordCount();
    return state;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    EmulatorOptions paced;
    paced.paced = true;
    LoggerEmulator emulator(benchLogger(), paced);
    if (!emulator.start()) {
        std::fprintf(stderr, "bench_session: the emulator did not start\n");
        return 1;
    }
    const int port = portMap().pinForThisRun(emulator.devicePath());
    const auto lines = [port] {
        LineSettings line;
        line.portNumber = port;
        return line;
    };
    SerialPort uiSerial;
    Transactor uiTransactor(uiSerial, steadyClock(), lines);
    SerialPort sessionSerial;
    SessionClient client(std::make_unique<DeviceSession>(sessionSerial, steadyClock(), lines));

    DeviceParameterBlock connected{};
    if (!connectSequence(uiTransactor, connected)) {
        std::fprintf(stderr, "bench_session: the emulator did not answer\n");
        return 1;
    }
    const std::vector<Action> list = actions(connected);
    std::printf(
        "longest stretch the UI thread stayed busy during each device action, median of %d "
        "(goal: under 16 ms on the session)\n",
        repetitions);
    for (const bool silent : {false, true}) {
        emulator.clearFaults();
        if (silent)
            emulator.addFault(*parseFaultRule("no-answer"));
        std::printf("\n%s logger:\n  %-38s %14s %14s\n", silent ? "silent" : "paced", "action",
                    "on the session", "on UI thread");
        for (const Action& action : list) {
            std::vector<double> session, direct;
            for (int r = 0; r < repetitions; ++r) {
                session.push_back(onSession(action, client));
                direct.push_back(onUiThread(action, uiTransactor));
            }
            std::printf("  %-38s %11.1f ms %11.1f ms\n", action.name, median(session),
                        median(direct));
            std::fflush(stdout);
        }
    }
    emulator.stop();
    return 0;
}
