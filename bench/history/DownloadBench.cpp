// The history download and the connect against the emulator paced at 115200 baud with a 20 ms
// thinking delay per request: the protocol's pacing beside the fast link, in one run, with the
// same logger, the same repetitions and the median as the statistic.
//
// Wire time is what the bytes need on the line: request and answer at 86.8 us per byte. The
// logger's floor adds its thinking delay per request: no link can be faster than that.
#include "DownloadBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "config/DeviceCommands.h"
#include "device/Clock.h"
#include "device/DeviceParameterBlock.h"
#include "device/Frame.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerResponder.h"
#include "emulator/LoggerState.h"
#include "history/HistoryDownload.h"
#include "history/HistoryStore.h"
#include "platform/PortMap.h"
#include "settings/ProgramSettings.h"

namespace durarodi {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr int kBlocks = 100;
constexpr int kConnects = 7;
constexpr int kThinkMs = 20;
constexpr int kChannels = 4;  // channels 1..4 of the demo logger
constexpr size_t kBlockRequestBytes = 9;
constexpr double kRecordsPerDay = 1e6;  // the projection: a million records

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double wireMs(size_t bytes) {
    return static_cast<double>(bytes) * kByteTimeMicroseconds / 1000.0;
}

// When each block was reported done, from the moment the block count was known.
class BlockClock : public DownloadObserver {
public:
    void progressTotal(int) override { marks.push_back(SteadyClock::now()); }
    void blockDone(int) override { marks.push_back(SteadyClock::now()); }
    void downloadFailed() override { failed = true; }

    std::vector<SteadyClock::time_point> marks;
    bool failed = false;
};

struct Measured {
    bool ok = true;
    double connectMs = 0;  // median of kConnects
    double blockMs = 0;    // median of kBlocks
    double totalMs = 0;    // the whole download, block count included
};

Measured measure(Transactor& transactor, DeviceParameterBlock& params, int firstWaitMs) {
    Measured m;
    std::vector<double> connects;
    for (int i = 0; i < kConnects; ++i) {
        const auto start = SteadyClock::now();
        m.ok = connectSequence(transactor, params) && m.ok;
        connects.push_back(Millis(SteadyClock::now() - start).count());
    }
    m.connectMs = median(connects);

    HistoryStore store;
    store.loadChannels(params);
    DownloadFlags flags;
    flags.downloadRunning.store(1);
    BlockClock clock;
    HistoryDownload worker(transactor, store, flags, clock);
    const auto start = SteadyClock::now();
    const DownloadResult result = worker.downloadHistory(params, firstWaitMs);
    m.totalMs = Millis(SteadyClock::now() - start).count();
    m.ok = m.ok && result == DownloadResult::Succeeded && !clock.failed &&
           clock.marks.size() == static_cast<size_t>(kBlocks) + 1;
    std::vector<double> blocks;
    for (size_t i = 1; i < clock.marks.size(); ++i)
        blocks.push_back(Millis(clock.marks[i] - clock.marks[i - 1]).count());
    m.blockMs = median(blocks);
    return m;
}

std::string clockText(double seconds) {
    const long long s = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lldh %02lldmin", s / 3600, s / 60 % 60);
    return text;
}

}  // namespace

bool benchHistoryDownload() {
    LoggerState state = demoLoggerState(static_cast<int64_t>(std::time(nullptr)));
    state.accumulate = false;  // the same blocks for every run
    state.params.channelMask = (1u << kChannels) - 1;
    const auto perBlock = static_cast<int>(recordsPerHistoryBlock(state));
    generateHistory(state, static_cast<int64_t>(std::time(nullptr)) / 60 * 60, 60,
                    kBlocks * perBlock, 0, 0);
    putBe32(state.params.capacity, static_cast<uint32_t>(kBlocks * perBlock));
    const size_t blockLength =
        kFrameOverhead + kHistoryBlockLead + static_cast<size_t>(perBlock) * state.recordSize();

    EmulatorOptions options;
    options.paced = true;
    options.thinkMs = kThinkMs;
    LoggerEmulator emulator(state, options);
    if (!emulator.start()) {
        std::printf("download: cannot start the emulator\n");
        return false;
    }
    const int portNumber = portMap().pinForThisRun(emulator.devicePath());
    bool fast = false;
    SerialPort port;
    Transactor transactor(port, steadyClock(), [portNumber, &fast] {
        LineSettings line;
        line.portNumber = portNumber;
        line.fastLink = fast;
        return line;
    });

    // The program's configuration beside this binary, as the program reads it (300 ms without).
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string directory = length > 0 ? std::string(self, static_cast<size_t>(length)) : "./x";
    directory.erase(directory.rfind('/'));
    settings().readConfiguration(configurationPath(directory));
    const int firstWait = settings().downloadFirstWaitMs;

    // Wire time of the connect: read parameter block, the channels' settings, device information.
    const double connectWire = wireMs(7 + 113) + kChannels * wireMs(8 + 26) + wireMs(7 + 31);
    const int connectRequests = 2 + kChannels;
    const double blockWire = wireMs(kBlockRequestBytes + blockLength);
    const double blockFloor = blockWire + kThinkMs;

    std::printf(
        "\ndownload: %d blocks of %zu bytes (%d records of %d channels), connect of %d requests; "
        "emulator paced at %.1f us per byte, thinking %d ms per request; times in ms, medians "
        "of %d connects and of %d blocks\n",
        kBlocks, blockLength, perBlock, kChannels, connectRequests, kByteTimeMicroseconds, kThinkMs,
        kConnects, kBlocks);
    std::printf("%-26s %9s %9s %9s %9s %10s %10s %12s\n", "link", "connect", "block", "wire",
                "x wire", "x floor", "total", "1e6 records");
    bool ok = true;
    for (const bool useFast : {false, true}) {
        fast = useFast;
        DeviceParameterBlock params{};
        const Measured m = measure(transactor, params, firstWait);
        char label[48];
        std::snprintf(label, sizeof label, "%s", useFast ? "fast link" : "protocol pacing");
        if (!m.ok) {
            std::printf("%-26s FAILED\n", label);
            ok = false;
            continue;
        }
        const double blocksForMillion = kRecordsPerDay / perBlock;
        std::printf("%-26s %9.1f %9.1f %9.1f %9.2f %10.2f %10.1f %12s\n", label, m.connectMs,
                    m.blockMs, blockWire, m.blockMs / blockWire, m.blockMs / blockFloor, m.totalMs,
                    clockText(m.blockMs * blocksForMillion / 1000).c_str());
    }
    std::printf("%-26s %9.1f %9s %9.1f %9s %10s %10s %12s\n", "wire (bytes only)", connectWire, "",
                blockWire, "1.00", "", "",
                clockText(blockWire * (kRecordsPerDay / perBlock) / 1000).c_str());
    std::printf("%-26s %9.1f %9s %9.1f\n", "floor (wire + thinking)",
                connectWire + connectRequests * kThinkMs, "", blockFloor);
    std::printf(
        "pacing: first wait %d ms per block (System_Download_Timeout), 200 ms per connect "
        "request; x wire and x floor are the block median over the wire time and over the floor; "
        "1e6 records is the block median times the blocks of a million records\n",
        firstWait);
    emulator.stop();
    return ok;
}

}  // namespace durarodi
