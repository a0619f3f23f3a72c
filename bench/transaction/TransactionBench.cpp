// Transactions through the real serial port against the paced emulator: measured time per
// transaction beside the protocol's own floor, and the emulator's turnaround on its own.
//
// The floor is what the transaction would take with free I/O: bytes arrive at the line rate (the
// request's wire time, then the answer's, pieces apart by their pause) and the transaction polls
// on its fixed schedule (first wait, 50 ms after a read that did not finish the frame, 100 ms
// after an empty poll, 50 ms between header and body of a block). The wire time mostly passes
// inside the first wait, so "first wait + wire time + piece pauses" is printed beside it as the
// looser bound it is.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "config/DeviceCommands.h"
#include "device/Clock.h"
#include "device/Commands.h"
#include "device/Frame.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerResponder.h"
#include "emulator/LoggerState.h"
#include "platform/PortMap.h"

namespace durarodi {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr int kRuns = 20;

struct Scenario {
    std::string name;
    std::vector<uint8_t> request;
    size_t responseLength;  // the answer's frame length
    bool block;             // block transaction (history block) instead of fixed-length
    int firstWaitMs;
    bool pieces;
};

struct Figures {
    double mean = 0, min = 0, max = 0;
    int failures = 0;
};

// Arrival time (ms after the request was written) of every answer byte on a paced line.
std::vector<double> arrivalTimes(const Scenario& s, const EmulatorOptions& options) {
    const double byteMs = kByteTimeMicroseconds / 1000.0;
    std::vector<double> times;
    double t = static_cast<double>(s.request.size()) * byteMs;
    const size_t parts = s.pieces ? static_cast<size_t>(options.pieceCount) : 1;
    const size_t partSize = (s.responseLength + parts - 1) / parts;
    for (size_t i = 0; i < s.responseLength; ++i) {
        if (i > 0 && i % partSize == 0)
            t += options.piecePauseMs;
        t += byteMs;
        times.push_back(t);
    }
    return times;
}

// Polls as the transaction does until `target` bytes are in; returns the time reached.
double pollUntil(const std::vector<double>& arrivals, double t, size_t target, size_t& received,
                 int attemptLimit, int& pauses) {
    int empty = 0;
    while (received < target && empty < attemptLimit) {
        size_t arrived = static_cast<size_t>(std::upper_bound(arrivals.begin(), arrivals.end(), t) -
                                             arrivals.begin());
        if (arrived > received) {
            received = arrived;
            if (received >= target)
                break;
            t += kPieceWaitMs;
            ++pauses;
        } else {
            ++empty;
            t += kEmptyPollWaitMs;
        }
    }
    return t;
}

// The transaction's schedule with free I/O, and how many 50 ms pauses it takes.
double protocolFloorMs(const Scenario& s, const std::vector<double>& arrivals, int& pauses) {
    pauses = 0;
    size_t received = 0;
    double t = s.firstWaitMs;
    if (!s.block)
        return pollUntil(arrivals, t, s.responseLength, received, 3, pauses);
    t = pollUntil(arrivals, t, 5, received, 3, pauses);
    t += kPieceWaitMs;
    ++pauses;
    return pollUntil(arrivals, t, s.responseLength, received, 3, pauses);
}

Figures measure(Transactor& transactor, const Scenario& s) {
    std::vector<double> times;
    Figures f;
    std::vector<uint8_t> buffer(s.block ? kHistoryBlockCapacity : s.responseLength);
    for (int run = 0; run < kRuns; ++run) {
        const auto start = SteadyClock::now();
        const int result = s.block ? transactor.blockTransaction(s.firstWaitMs, s.request, buffer)
                                   : transactor.transaction(s.request, buffer);
        times.push_back(Millis(SteadyClock::now() - start).count());
        const bool ok =
            s.block ? result == static_cast<int>(s.responseLength) : result == kTransactionOk;
        if (!ok)
            ++f.failures;
    }
    f.min = *std::min_element(times.begin(), times.end());
    f.max = *std::max_element(times.begin(), times.end());
    for (double t : times)
        f.mean += t / kRuns;
    return f;
}

// Round trips straight on the pty, no transaction and no pacing: how long the emulator takes
// from the request's last byte to the answer's last byte.
double emulatorTurnaroundUs(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    const std::vector<uint8_t> request = buildRequest(0x01);
    double total = 0;
    int complete = 0;
    constexpr int kRoundTrips = 200;
    for (int i = 0; i < kRoundTrips; ++i) {
        const auto start = SteadyClock::now();
        if (::write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
            break;
        size_t got = 0;
        uint8_t buffer[256];
        while (got < 113) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                break;
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                got += static_cast<size_t>(n);
        }
        total += std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
        complete += got == 113 ? 1 : 0;
    }
    ::close(fd);
    return complete == kRoundTrips ? total / kRoundTrips : -1;
}

}  // namespace
}  // namespace durarodi

int main() {
    using namespace durarodi;
    LoggerState state = demoLoggerState(static_cast<int64_t>(time(nullptr)));
    state.accumulate = false;  // the same blocks on every run
    EmulatorOptions options;
    options.paced = true;
    LoggerEmulator emulator(state, options);
    if (!emulator.start()) {
        std::fprintf(stderr, "cannot start the emulator\n");
        return 1;
    }
    const int portNumber = portMap().pinForThisRun(emulator.devicePath());
    SerialPort port;
    Transactor transactor(port, steadyClock(), [portNumber] {
        LineSettings line;
        line.portNumber = portNumber;
        return line;
    });

    const size_t blockLength =
        kFrameOverhead + kHistoryBlockLead + recordsPerHistoryBlock(state) * state.recordSize();
    const std::vector<Scenario> scenarios = {
        {"read parameter block", buildRequest(0x01), 113, false, kFirstWaitMs, false},
        {"read parameter block, pieces", buildRequest(0x01), 113, false, kFirstWaitMs, true},
        {"read channel settings", buildRequest(0x02, std::vector<uint8_t>{1}), 26, false,
         kFirstWaitMs, false},
        {"read history block (300 ms)", historyBlockRequest(1), blockLength, true, 300, false},
    };

    std::printf(
        "Transactions through the serial port against the emulator paced at 115200 baud "
        "(%.1f us per byte), %d runs each; times in ms.\n",
        kByteTimeMicroseconds, kRuns);
    std::printf("%-30s %6s %8s %8s %8s %8s %9s %10s %5s\n", "transaction", "bytes", "mean", "min",
                "max", "floor", "overhead", "wait+wire", "fail");
    bool overheadOk = true;
    for (const Scenario& s : scenarios) {
        emulator.clearFaults();
        if (s.pieces)
            emulator.addFault(FaultRule{FaultKind::Pieces, std::nullopt, 0, 0});
        const std::vector<double> arrivals = arrivalTimes(s, options);
        int pauses = 0;
        const double floor = protocolFloorMs(s, arrivals, pauses);
        const double wire =
            static_cast<double>(s.request.size() + s.responseLength) * kByteTimeMicroseconds / 1000;
        const double loose = s.firstWaitMs + wire + pauses * kPieceWaitMs;
        const Figures f = measure(transactor, s);
        const double overhead = f.mean - floor;
        overheadOk = overheadOk && overhead < 5.0 && f.failures == 0;
        std::printf("%-30s %6zu %8.2f %8.2f %8.2f %8.2f %9.2f %10.2f %5d\n", s.name.c_str(),
                    s.request.size() + s.responseLength, f.mean, f.min, f.max, floor, overhead,
                    loose, f.failures);
    }
    emulator.clearFaults();
    emulator.setPaced(false);
    std::printf(
        "Emulator turnaround without pacing (request written -> 113-byte answer read): "
        "%.0f us\n",
        emulatorTurnaroundUs(emulator.devicePath()));
    std::printf("Overhead above the floor %s 5 ms per transaction.\n",
                overheadOk ? "is under" : "is NOT under");
    emulator.stop();
    return overheadOk ? 0 : 1;
}
