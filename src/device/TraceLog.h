// The protocol trace: every frame sent and received and every transaction's outcome, one event a
// line, in a file a user can send to support.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>

namespace durarodi {

// Line format (times in ms since the trace was opened, on the monotonic clock, 3 decimals):
//   "<ms> open COM<n> ok" / "<ms> open COM<n> failed"      one per attempt
//   "<ms> > 3C 00 01 00 02 3F 3E"                            a request as written ("(N of M
//                                                            written)" after a short write)
//   "<ms> < 28 00 01 ..."                                    bytes as each read delivered them
//   "<ms> close"
//   "<ms> outcome 0x01 attempts 1 result 0"                  a transaction's end: its command
//                                                            code, the attempts opened, the
//                                                            result code (0 or the block length
//                                                            on success, -1/-2/-3 on failure)
// Thread-safe: each event is one whole line, flushed at once, so a trace survives a crash.
class TraceLog {
public:
    TraceLog() = default;
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // Creates or truncates the file; false with errno's text in `error` when it cannot.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    void opened(int portNumber, bool ok);
    // A request and the count the link accepted (noted when short).
    void sent(std::span<const uint8_t> bytes, int written);
    void received(std::span<const uint8_t> bytes);
    void closed();
    // A transaction ended with `result`; the attempts are the opens since the last outcome.
    void outcome(uint8_t command, int result);

    // "3C 00 1D" for the bytes given.
    static std::string hex(std::span<const uint8_t> bytes);

private:
    void line(const std::string& text);

    std::mutex lock_;
    std::FILE* file_ = nullptr;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    int attempts_ = 0;
};

}  // namespace durarodi
