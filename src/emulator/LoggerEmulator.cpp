// The emulator's pty, its serving thread, fault injection and line-rate pacing.
//
// Threading: one serving thread reads the master side, frames requests and writes answers; it is
// the only user of the terminal's controlling side and the framer. The state and the fault plan
// are shared with the public members under `lock`, the request log under `logLock`. stop() wakes
// the thread through the terminal, so neither a quiet line nor a pause between answer pieces
// delays it.
#include "emulator/LoggerEmulator.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerResponder.h"
#include "emulator/LoggerState.h"
#include "emulator/RequestFramer.h"
#include "platform/PseudoTerminal.h"

namespace durarodi {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A frame whose remaining bytes have not come within this time is given up. Requests are written
// in one go, so only a damaged or interrupted one waits this long.
constexpr auto kPartialTimeout = std::chrono::milliseconds(100);
// Paced answers go out in chunks of this many bytes, each when its last byte is due.
constexpr size_t kPacedChunk = 4;
// How long a write may wait for room in the pty before the answer is dropped.
constexpr int kWriteStallMs = 1000;

SteadyClock::duration byteTimes(size_t count) {
    return std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double, std::micro>(kByteTimeMicroseconds *
                                                  static_cast<double>(count)));
}

int64_t pcClockNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct LoggerEmulator::Impl {
    mutable std::mutex lock;  // state, faults
    LoggerState state;
    FaultPlan faults;
    EmulatorOptions options;
    std::atomic<bool> paced{false};

    mutable std::mutex logLock;
    std::vector<LoggedRequest> log;
    std::atomic<size_t> discarded{0};

    mutable std::mutex lifeLock;  // start/stop and the descriptors' lifetime
    PseudoTerminal terminal;
    std::thread thread;
    std::atomic<bool> stopping{false};

    RequestFramer framer;  // serving thread only

    Impl(const LoggerState& initial, const EmulatorOptions& opts)
        : state(initial), options(opts), paced(opts.paced) {
        for (const FaultRule& rule : opts.faults)
            faults.add(rule);
    }

    void serve();
    void handle(const std::vector<uint8_t>& frame, SteadyClock::time_point arrived);
    bool pause(SteadyClock::time_point until);
    bool writeAll(const uint8_t* data, size_t size);
    bool send(const std::vector<uint8_t>& bytes, SteadyClock::time_point earliest, bool pieces);
};

void LoggerEmulator::Impl::serve() {
    uint8_t buffer[4096];
    SteadyClock::time_point lastByte = SteadyClock::now();
    while (!stopping) {
        int timeout = -1;
        if (framer.hasPartial()) {
            auto left = lastByte + kPartialTimeout - SteadyClock::now();
            timeout = static_cast<int>(
                std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        }
        const TerminalWait ready = terminal.waitReadable(timeout);
        if (ready == TerminalWait::Failed)
            break;
        if (stopping)
            break;
        std::vector<std::vector<uint8_t>> frames;
        SteadyClock::time_point now = SteadyClock::now();
        if (ready == TerminalWait::Ready) {
            const int64_t n = terminal.read(buffer, sizeof buffer);
            if (n > 0) {
                lastByte = now;
                frames = framer.feed(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
            }
        } else if (ready == TerminalWait::TimedOut && framer.hasPartial()) {
            frames = framer.expirePartial();
        } else if (ready == TerminalWait::HungUp) {
            // Cannot happen while the terminal keeps its device side open; avoid spinning if it does.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        discarded = framer.discardedBytes();
        for (const auto& frame : frames) {
            if (stopping)
                break;
            handle(frame, now);
        }
    }
}

void LoggerEmulator::Impl::handle(const std::vector<uint8_t>& frame,
                                  SteadyClock::time_point arrived) {
    {
        std::lock_guard<std::mutex> guard(logLock);
        log.push_back({arrived, frame});
    }
    std::vector<FaultKind> hits;
    std::optional<std::vector<uint8_t>> answer;
    int pieceCount = 1;
    {
        std::lock_guard<std::mutex> guard(lock);
        hits = faults.strike(frame[2]);
        if (std::find(hits.begin(), hits.end(), FaultKind::NoAnswer) != hits.end())
            return;  // never heard: no answer and no effect
        if (std::find(hits.begin(), hits.end(), FaultKind::ErrorBit) != hits.end()) {
            // A refused request is answered with the error bit and changes nothing.
            LoggerState untouched = state;
            answer = respondToRequest(untouched, frame, pcClockNow());
        } else {
            answer = respondToRequest(state, frame, pcClockNow());
        }
        pieceCount = options.pieceCount;
    }
    if (!answer || !FaultPlan::corrupt(*answer, hits))
        return;
    const bool pieces =
        std::find(hits.begin(), hits.end(), FaultKind::Pieces) != hits.end() && pieceCount > 1;
    // On a real line the request's last byte arrives its wire time after the first.
    const SteadyClock::time_point earliest =
        (paced ? arrived + byteTimes(frame.size()) : arrived) +
        std::chrono::milliseconds(std::max(0, options.thinkMs));
    send(*answer, earliest, pieces);
}

bool LoggerEmulator::Impl::pause(SteadyClock::time_point until) {
    while (!stopping) {
        auto left = until - SteadyClock::now();
        if (left <= SteadyClock::duration::zero())
            return true;
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        if (micros < 2000) {
            // Short waits of the pacing: a plain sleep is finer-grained than poll's milliseconds.
            std::this_thread::sleep_until(until);
            return !stopping;
        }
        terminal.waitWoken(static_cast<int>(micros / 1000));
    }
    return false;
}

bool LoggerEmulator::Impl::writeAll(const uint8_t* data, size_t size) {
    while (size > 0) {
        const int64_t n = terminal.write(data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0)
            return false;
        if (terminal.waitWritable(kWriteStallMs) != TerminalWait::Ready || stopping)
            return false;
    }
    return true;
}

bool LoggerEmulator::Impl::send(const std::vector<uint8_t>& bytes, SteadyClock::time_point earliest,
                                bool pieces) {
    const size_t parts = pieces ? static_cast<size_t>(std::max(1, options.pieceCount)) : 1;
    const size_t partSize = (bytes.size() + parts - 1) / parts;
    SteadyClock::time_point start = earliest;
    if (!paced && !pause(earliest))  // paced chunks wait for their own times after `earliest`
        return false;
    for (size_t from = 0; from < bytes.size(); from += partSize) {
        if (from > 0 &&
            !pause(SteadyClock::now() + std::chrono::milliseconds(options.piecePauseMs)))
            return false;
        const size_t to = std::min(bytes.size(), from + partSize);
        if (!paced) {
            if (!writeAll(bytes.data() + from, to - from))
                return false;
            continue;
        }
        if (from > 0)
            start = SteadyClock::now();
        for (size_t at = from; at < to; at += kPacedChunk) {
            const size_t end = std::min(to, at + kPacedChunk);
            if (!pause(start + byteTimes(end - from)) || !writeAll(bytes.data() + at, end - at))
                return false;
        }
    }
    return true;
}

LoggerEmulator::LoggerEmulator() : LoggerEmulator(demoLoggerState(pcClockNow())) {}

LoggerEmulator::LoggerEmulator(const LoggerState& state)
    : LoggerEmulator(state, EmulatorOptions{}) {}

LoggerEmulator::LoggerEmulator(const LoggerState& state, const EmulatorOptions& options)
    : impl_(std::make_unique<Impl>(state, options)) {}

LoggerEmulator::~LoggerEmulator() {
    stop();
}

bool LoggerEmulator::start() {
    std::lock_guard<std::mutex> guard(impl_->lifeLock);
    if (impl_->thread.joinable())
        return true;
    if (const int reason = impl_->terminal.open(); reason != 0) {
        errno = reason;  // for the caller's message
        return false;
    }
    impl_->stopping = false;
    {
        std::lock_guard<std::mutex> logGuard(impl_->logLock);
        impl_->log.clear();
    }
    impl_->thread = std::thread([this] { impl_->serve(); });
    return true;
}

void LoggerEmulator::stop() {
    std::lock_guard<std::mutex> guard(impl_->lifeLock);
    if (!impl_->thread.joinable())
        return;
    impl_->stopping = true;
    impl_->terminal.wake();
    impl_->thread.join();
    impl_->terminal.close();
    impl_->framer = RequestFramer{};
}

bool LoggerEmulator::running() const {
    std::lock_guard<std::mutex> guard(impl_->lifeLock);
    return impl_->thread.joinable();
}

std::string LoggerEmulator::devicePath() const {
    std::lock_guard<std::mutex> guard(impl_->lifeLock);
    return impl_->terminal.devicePath();
}

void LoggerEmulator::addFault(const FaultRule& rule) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->faults.add(rule);
}

void LoggerEmulator::clearFaults() {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->faults.clear();
}

void LoggerEmulator::setPaced(bool paced) {
    impl_->paced = paced;
}

std::vector<LoggedRequest> LoggerEmulator::requestLog() const {
    std::lock_guard<std::mutex> guard(impl_->logLock);
    return impl_->log;
}

void LoggerEmulator::clearRequestLog() {
    std::lock_guard<std::mutex> guard(impl_->logLock);
    impl_->log.clear();
}

size_t LoggerEmulator::discardedBytes() const {
    return impl_->discarded;
}

LoggerState LoggerEmulator::state() const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->state;
}

void LoggerEmulator::modifyState(const std::function<void(LoggerState&)>& change) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    change(impl_->state);
}

}  // namespace durarodi
