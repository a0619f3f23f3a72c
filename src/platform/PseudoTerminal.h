// The controlling side of a pseudo-terminal, for playing a serial device to other programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace durarodi {

// What a wait on the terminal saw.
enum class TerminalWait { Ready, Woken, TimedOut, HungUp, Failed };

// POSIX: posix_openpt in raw mode at 115200 baud; the device side stays open here too, so the
// line never hangs up between two users. Windows has no pseudo-terminals: open() fails with
// ENOSYS. wake() may be called from any thread and ends every current and later wait with Woken
// until close(); everything else belongs to one thread.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // 0, or an errno value. The device path (e.g. /dev/pts/3) is then devicePath().
    int open();
    const std::string& devicePath() const { return path_; }

    // Waits up to `timeoutMs` (negative: without end) for bytes written by the device's user.
    TerminalWait waitReadable(int timeoutMs);
    // Waits up to `timeoutMs` for room to write.
    TerminalWait waitWritable(int timeoutMs);
    // Waits `timeoutMs` unless woken; Woken or TimedOut.
    TerminalWait waitWoken(int timeoutMs);
    // What has come, never waiting: the count, 0 when nothing is there, -1 on failure.
    int64_t read(uint8_t* destination, size_t size);
    // Writes what fits now: the count, 0 when the queue is full, -1 on failure.
    int64_t write(const uint8_t* bytes, size_t size);

    void wake();
    void close();

private:
    int master_ = -1;
    int device_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::string path_;
};

}  // namespace durarodi
