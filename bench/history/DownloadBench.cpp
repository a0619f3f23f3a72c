// The history download against the emulator paced at 115200 baud: measured time per block
// beside the floor the protocol sets, and the overhead above it.
//
// The floor of one block is the block transaction's own schedule with free I/O: the request
// (9 bytes) and then the answer go over the line at 86.8 us per byte; the transaction sleeps its
// first wait, polls for the 5 header bytes (50 ms after a read that leaves the target unreached,
// 100 ms after an empty poll), pauses 50 ms, then polls for the rest the same way. Everything
// above that (opening and closing the port, the emulator's turnaround, decoding, the progress
// report) is overhead.
#include "DownloadBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "settings/ProgramSettings.h"
#include "config/DeviceCommands.h"
#include "config/DeviceParameterBlock.h"
#include "device/CSerialPort.h"
#include "device/Clock.h"
#include "device/Frame.h"
#include "device/Transaction.h"
#include "device/sim/DemoLoggerState.h"
#include "device/sim/LoggerEmulator.h"
#include "device/sim/LoggerResponder.h"
#include "device/sim/LoggerState.h"
#include "history/HistoryDownload.h"
#include "history/HistoryStore.h"
#include "platform/PortMap.h"

namespace durarodi {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr int kBlocks = 100;
constexpr int kShortFirstWaitMs = 20;  // short enough that the wire time shows
constexpr size_t kHeaderBytes = 5;
constexpr size_t kBlockRequestBytes = 9;

// When each block was reported done, from the moment the block count was known.
class BlockClock : public DownloadObserver {
public:
    void progressTotal(int) override { marks.push_back(SteadyClock::now()); }
    void blockDone(int) override { marks.push_back(SteadyClock::now()); }
    void downloadFailed() override { failed = true; }

    std::vector<SteadyClock::time_point> marks;
    bool failed = false;
};

struct Floor {
    double ms = 0;  // the schedule's end
    double wireMs = 0;
    int pauses = 0;  // 50 ms pauses taken
};

// The block transaction's schedule for an answer of `length` bytes on a paced line.
Floor blockFloor(int firstWaitMs, size_t length) {
    const double byteMs = kByteTimeMicroseconds / 1000.0;
    const double requestMs = static_cast<double>(kBlockRequestBytes) * byteMs;
    // Bytes of the answer that have arrived by time t after the request was written.
    const auto arrived = [&](double t) {
        const double bytes = (t - requestMs) / byteMs;
        return bytes <= 0 ? size_t{0} : std::min(length, static_cast<size_t>(bytes));
    };
    Floor floor;
    floor.wireMs = requestMs + static_cast<double>(length) * byteMs;
    double t = firstWaitMs;
    size_t received = 0;
    // Each read takes everything that has arrived; one that leaves the target unreached is
    // followed by 50 ms, an empty poll by 100 ms, and three empty polls end the attempt.
    const auto pollUntil = [&](size_t target) {
        int emptyPolls = 0;
        while (received < target && emptyPolls < 3) {
            const size_t now = arrived(t);
            if (now > received) {
                received = now;
                if (received < target) {
                    t += kPieceWaitMs;
                    ++floor.pauses;
                }
            } else {
                ++emptyPolls;
                t += kEmptyPollWaitMs;
            }
        }
    };
    pollUntil(kHeaderBytes);
    t += kPieceWaitMs;  // between header and body
    ++floor.pauses;
    pollUntil(length);
    floor.ms = t;
    return floor;
}

struct Measured {
    bool ok = false;
    double totalMs = 0;
    std::vector<double> blockMs;
};

Measured download(Transactor& transactor, const DeviceParameterBlock& params, int firstWaitMs) {
    HistoryStore store;
    store.loadChannels(params);
    DownloadFlags flags;
    flags.downloadRunning.store(1);
    BlockClock clock;
    HistoryDownload worker(transactor, store, flags, clock);
    const auto start = SteadyClock::now();
    const DownloadResult result = worker.downloadHistory(params, firstWaitMs);
    Measured m;
    m.totalMs = Millis(SteadyClock::now() - start).count();
    m.ok = result == DownloadResult::Succeeded && !clock.failed &&
           clock.marks.size() == static_cast<size_t>(kBlocks) + 1;
    for (size_t i = 1; i < clock.marks.size(); ++i)
        m.blockMs.push_back(Millis(clock.marks[i] - clock.marks[i - 1]).count());
    return m;
}

}  // namespace

bool benchHistoryDownload() {
    LoggerState state = demoLoggerState(static_cast<int64_t>(std::time(nullptr)));
    state.accumulate = false;  // the same blocks for every run
    const auto perBlock = static_cast<int>(recordsPerHistoryBlock(state));
    generateHistory(state, static_cast<int64_t>(std::time(nullptr)) / 60 * 60, 60,
                    kBlocks * perBlock, 0, 0);
    putBe32(state.params.capacity, static_cast<uint32_t>(kBlocks * perBlock));
    const size_t blockLength =
        kFrameOverhead + kHistoryBlockLead + static_cast<size_t>(perBlock) * state.recordSize();

    EmulatorOptions options;
    options.paced = true;
    LoggerEmulator emulator(state, options);
    if (!emulator.start()) {
        std::printf("download: cannot start the emulator\n");
        return false;
    }
    const int portNumber = portMap().pinForThisRun(emulator.devicePath());
    CSerialPort port;
    Transactor transactor(port, steadyClock(), [portNumber] {
        LineSettings line;
        line.portNumber = portNumber;
        return line;
    });
    DeviceParameterBlock params{};
    if (!connectSequence(transactor, params)) {
        std::printf("download: the emulated logger did not answer the connect\n");
        return false;
    }

    // The program's configuration beside this binary, as the program reads it (300 ms without).
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string directory = length > 0 ? std::string(self, static_cast<size_t>(length)) : "./x";
    directory.erase(directory.rfind('/'));
    settings().readConfiguration(configurationPath(directory));
    const int configured = settings().downloadFirstWaitMs;

    std::printf(
        "\ndownload: %d blocks of %zu bytes (%d records of %d channels) from the emulator paced "
        "at %.1f us per byte; times in ms\n",
        kBlocks, blockLength, perBlock, static_cast<int>(state.channelsOn().size()),
        kByteTimeMicroseconds);
    std::printf("%-22s %8s %8s %8s %8s %9s %6s %6s %10s %10s\n", "first wait", "mean", "min", "max",
                "floor", "overhead", "wire", "pauses", "total", "floor sum");
    bool ok = true;
    for (const int firstWait : {configured, kShortFirstWaitMs}) {
        const Measured m = download(transactor, params, firstWait);
        const Floor floor = blockFloor(firstWait, blockLength);
        if (!m.ok || m.blockMs.empty()) {
            std::printf("%-22d FAILED\n", firstWait);
            ok = false;
            continue;
        }
        double mean = 0;
        for (double t : m.blockMs)
            mean += t / static_cast<double>(m.blockMs.size());
        const auto [low, high] = std::minmax_element(m.blockMs.begin(), m.blockMs.end());
        char label[32];
        std::snprintf(label, sizeof label, "%d ms%s", firstWait,
                      firstWait == configured ? " (configured)" : "");
        std::printf("%-22s %8.2f %8.2f %8.2f %8.2f %9.2f %6.2f %6d %10.1f %10.1f\n", label, mean,
                    *low, *high, floor.ms, mean - floor.ms, floor.wireMs, floor.pauses, m.totalMs,
                    floor.ms * kBlocks);
    }
    std::printf(
        "floor = first wait, then the header and body polls on the paced line with the 50 ms "
        "pauses counted; total includes the block count request\n");
    emulator.stop();
    return ok;
}

}  // namespace durarodi
