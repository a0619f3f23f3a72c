// A logger stand-in that answers the command catalogue over a pseudo-terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/FaultPlan.h"

namespace durarodi {

struct LoggerState;

// Wire time of one byte at 115200 baud (8 data bits, no parity, 1 stop bit: 10 bit times).
inline constexpr double kByteTimeMicroseconds = 1e6 * 10.0 / 115200.0;  // 86.8 us

struct EmulatorOptions {
    std::vector<FaultRule> faults;
    // Pace answers at the line rate: an answer starts no earlier than the request's own wire
    // time after its arrival and its bytes go out in small chunks at 86.8 us per byte.
    bool paced = false;
    int pieceCount = 3;      // "pieces": the answer is cut into this many parts
    int piecePauseMs = 100;  // "pieces": pause between two parts
    // The logger's thinking time: every answer starts no earlier than this many milliseconds
    // after its request has arrived (after the request's wire time when paced).
    int thinkMs = 0;
};

// A request as the emulator received it.
struct LoggedRequest {
    std::chrono::steady_clock::time_point received;
    std::vector<uint8_t> frame;  // the whole request frame, framing bytes included

    uint8_t code() const { return frame.size() > 2 ? frame[2] : 0; }
    // The payload: the bytes between the 5-byte head and the checksum and end bytes.
    std::vector<uint8_t> payload() const {
        if (frame.size() < 7)
            return {};
        return std::vector<uint8_t>(frame.begin() + 5, frame.end() - 2);
    }
};

// Serves one logger on a pty from a thread of its own. The slave side stays open inside the
// emulator, so the program can open and close devicePath() once per transaction attempt without
// a hang-up. Every public member may be called from any thread.
class LoggerEmulator {
public:
    LoggerEmulator();  // the believable demo logger
    explicit LoggerEmulator(const LoggerState& state);
    LoggerEmulator(const LoggerState& state, const EmulatorOptions& options);
    ~LoggerEmulator();  // stops serving

    LoggerEmulator(const LoggerEmulator&) = delete;
    LoggerEmulator& operator=(const LoggerEmulator&) = delete;

    bool start();  // opens the pty and starts serving
    void stop();   // stops serving and closes the pty
    bool running() const;
    std::string devicePath() const;  // slave device, e.g. /dev/pts/5; empty if stopped

    // Faults in force from the next request on (counting of a new rule starts at that request).
    void addFault(const FaultRule& rule);
    void clearFaults();
    void setPaced(bool paced);

    // The requests received since start (or the last clear), oldest first.
    std::vector<LoggedRequest> requestLog() const;
    void clearRequestLog();
    // Bytes received that did not belong to a valid request.
    size_t discardedBytes() const;

    // A copy of the logger's state as it stands, and a way to change it between requests.
    LoggerState state() const;
    void modifyState(const std::function<void(LoggerState&)>& change);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace durarodi
