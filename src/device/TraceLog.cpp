// Writing the protocol trace.
#include "device/TraceLog.h"

#include <cerrno>
#include <cstring>

#include "platform/FileSystem.h"

namespace durarodi {

TraceLog::~TraceLog() {
    if (file_ != nullptr)
        std::fclose(file_);
}

bool TraceLog::open(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> guard(lock_);
    int reason = 0;
    // The new stream is opened before the old one is closed, so a failed open keeps the current
    // trace going.
    std::FILE* file = openOutputStream(path, reason);
    if (file == nullptr) {
        error = systemErrorText(reason);
        return false;
    }
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = file;
    // Times restart at zero and the attempt count clears with each successful open.
    start_ = std::chrono::steady_clock::now();
    attempts_ = 0;
    return true;
}

std::string TraceLog::hex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const uint8_t byte : bytes) {
        // A space precedes every byte but the first: bytes 3C 00 give "3C 00".
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

void TraceLog::line(const std::string& text) {
    // Callers hold lock_.
    if (file_ == nullptr)
        return;
    // Milliseconds since open on the steady clock, so wall-clock changes never shift the times.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    std::fprintf(file_, "%.3f %s\n", ms, text.c_str());
    // Flushed per line so a crash loses at most the event being written.
    std::fflush(file_);
}

void TraceLog::opened(int portNumber, bool ok) {
    std::lock_guard<std::mutex> guard(lock_);
    // Counted even while no file is open, since line() only skips the writing.
    ++attempts_;
    line("open COM" + std::to_string(portNumber) + (ok ? " ok" : " failed"));
}

void TraceLog::sent(std::span<const uint8_t> bytes, int written) {
    std::lock_guard<std::mutex> guard(lock_);
    std::string text = "> " + hex(bytes);
    // Noted only when the accepted count differs from the request's length, e.g. "(3 of 7
    // written)".
    if (written != static_cast<int>(bytes.size()))
        text +=
            " (" + std::to_string(written) + " of " + std::to_string(bytes.size()) + " written)";
    line(text);
}

void TraceLog::received(std::span<const uint8_t> bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    line("< " + hex(bytes));
}

void TraceLog::closed() {
    std::lock_guard<std::mutex> guard(lock_);
    line("close");
}

void TraceLog::outcome(uint8_t command, int result) {
    std::lock_guard<std::mutex> guard(lock_);
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", command);
    line(std::string("outcome ") + code + " attempts " + std::to_string(attempts_) + " result " +
         std::to_string(result));
    // Reset so the next transaction's outcome counts only its own opens.
    attempts_ = 0;
}

}  // namespace durarodi
