// Real-time figures: redrawing a full ring, and how long the UI thread is held up per reading
// when the reading runs on a worker against when it runs on the UI thread itself.
//
//   bench_realtime [READINGS]     READINGS per polling side (default 30), one a second
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

#include "config/DeviceCommands.h"
#include "device/Clock.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerEmulator.h"
#include "platform/LocalTime.h"
#include "platform/PortMap.h"
#include "realtime/RealTimeChart.h"
#include "realtime/RealTimeRequest.h"
#include "realtime/ui/RealTimeWindow.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"
#include "views/ui/QtCanvas.h"

using namespace durarodi;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 800;

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Eight channels, 500 readings of random walks with a reading without value now and then.
void fillFullRing(RealTimeRing& ring) {
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    ring.clear();
    for (int c = 0; c < kMaxChannels; ++c) {
        RealTimeChannel ch;
        ch.channelNumber = c;
        ch.unitCode = 1;
        ch.rangeLower = -20;
        ch.rangeUpper = 120;
        ch.colour = realTimeColour(c);
        ch.values.fill(kNoValue);
        ring.channels.push_back(ch);
    }
    std::vector<double> level(kMaxChannels);
    for (int c = 0; c < kMaxChannels; ++c)
        level[static_cast<size_t>(c)] = 10 + 12 * c;
    for (int i = 0; i < kRingSize + 37; ++i) {
        RealTimeReading r;
        r.time = 1700000000 + i;
        r.ok = true;
        for (size_t c = 0; c < kMaxChannels; ++c) {
            level[c] = std::clamp(level[c] + (unit(rng) - 0.5) * 3, -20.0, 120.0);
            r.values[c] = unit(rng) < 0.01 ? kNoValue : std::trunc(level[c] * 10) / 10;
        }
        ring.storeReading(r);
    }
}

void drawingFigures() {
    RealTimeRing ring;
    fillFullRing(ring);
    UnitTable units;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const auto draw = [&](bool directPixels) {
        QPainter painter(&image);
        QtCanvas canvas(painter, directPixels);
        std::lock_guard guard(ring.realTimeLock);
        drawRealChart(canvas, kWidth, kHeight, ring, units);
    };
    constexpr int kRuns = 101;
    std::vector<double> direct, painter;
    for (int i = 0; i < kRuns; ++i) {  // interleaved, so both see the same machine
        direct.push_back(millisecondsOf([&] { draw(true); }));
        painter.push_back(millisecondsOf([&] { draw(false); }));
    }
    std::printf("redraw of a full ring (8 channels x 500 readings) on %d x %d, median of %d:\n",
                kWidth, kHeight, kRuns);
    std::printf("  the chart's canvas (lines into the image)   %8.3f ms\n", median(direct));
    std::printf("  the same drawing through QPainter lines     %8.3f ms\n", median(painter));
}

// The application, timing every event it delivers from the event loop (nested deliveries count
// with the outer one): the longest delivery of each reading is how long the UI thread was busy
// in one go, unable to repaint or take input.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        longest_ = std::max(longest_, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        --depth_;
        return handled;
    }

    // Closes the stretch of one reading: its longest delivery.
    void endReading() {
        perReading_.push_back(longest_);
        longest_ = 0;
    }
    std::vector<double> takeReadings() {
        std::vector<double> out;
        out.swap(perReading_);
        longest_ = 0;
        return out;
    }

private:
    int depth_ = 0;
    double longest_ = 0;
    std::vector<double> perReading_;
};

TimingApplication* timing() {
    return static_cast<TimingApplication*>(QCoreApplication::instance());
}

void report(const char* name, const std::vector<double>& gaps) {
    const double longest = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    std::printf("  %-44s median %8.1f ms   longest %8.1f ms   (%zu readings)\n", name, median(gaps),
                longest, gaps.size());
}

// The window's way: RealTimeWindow polls, the transaction a job of the device session.
std::vector<double> pollWithWorker(SessionClient& session, int readings) {
    RealTimeWindow window;
    window.setSession(&session);
    window.resize(kWidth + 2, kHeight + 164);
    window.show();
    // The window's first paint is not part of any reading.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    timing()->takeReadings();
    QObject::connect(&window, &RealTimeWindow::readingShown, [&] {
        // The stretch of this reading ends once its repaint has been delivered.
        QTimer::singleShot(0, [] { timing()->endReading(); });
        if (window.readingsStored() >= readings) {
            window.stopRealTime();
            QApplication::quit();
        }
    });
    window.startRealTime();
    QApplication::exec();
    QCoreApplication::processEvents();
    return timing()->takeReadings();
}

// The single-thread way: the timer's slot runs the transaction, stores and draws, all on the
// UI thread.
std::vector<double> pollOnUiThread(Transactor& transactor, const DeviceParameterBlock& logger,
                                   int readings) {
    RealTimeRing ring;
    ring.loadChannels(logger);
    UnitTable units;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    timing()->takeReadings();
    int taken = 0;
    QTimer timer;
    const auto tick = [&] {
        const RealTimeReading r =
            readRealTimeValues(transactor, static_cast<int>(ring.channels.size()), currentTime());
        {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            std::lock_guard guard(ring.realTimeLock);
            ring.storeReading(r);
            drawRealChart(canvas, kWidth, kHeight, ring, units);
        }
        // The stretch of this reading ends once the event loop has run again.
        QTimer::singleShot(0, [&] {
            timing()->endReading();
            if (++taken >= readings) {
                timer.stop();
                QApplication::quit();
            }
        });
    };
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start(1000);
    QTimer::singleShot(0, tick);
    QApplication::exec();
    return timing()->takeReadings();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    const int readings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    drawingFigures();

    EmulatorOptions paced;
    paced.paced = true;
    LoggerState state = demoLoggerState(currentTime());
    state.accumulate = false;
    LoggerEmulator emulator(state, paced);
    if (!emulator.start()) {
        std::fprintf(stderr, "bench_realtime: the emulator did not start\n");
        return 1;
    }
    const int port = portMap().pinForThisRun(emulator.devicePath());
    settings().portNumber = port;
    settings().realTimeInterval = 1;
    SerialPort serial;
    Transactor transactor(serial, steadyClock(), [port] {
        LineSettings line;
        line.portNumber = port;
        return line;
    });
    DeviceParameterBlock logger{};
    if (!connectSequence(transactor, logger)) {
        std::fprintf(stderr, "bench_realtime: the emulator did not answer\n");
        return 1;
    }
    std::printf(
        "longest time the UI thread was busy in one go, per reading, %d readings a side "
        "at 1 s from a paced emulator (%d channels):\n",
        readings, logger.channelCount);
    SerialPort sessionSerial;
    SessionClient session(std::make_unique<DeviceSession>(sessionSerial, steadyClock(), [port] {
        LineSettings line;
        line.portNumber = port;
        return line;
    }));
    session.session().setDeviceParams(logger);
    report("reading on the session (the real-time window)", pollWithWorker(session, readings));
    report("reading on the UI thread", pollOnUiThread(transactor, logger, readings));
    emulator.stop();
    return 0;
}
