// A logger stand-in that answers the command catalogue over a pseudo-terminal.
#pragma once

#include <memory>
#include <string>

namespace durarodi {

struct LoggerState;

// Serves one logger on a pty from a thread of its own. The slave side stays open inside the
// emulator, so the program can open and close devicePath() once per transaction attempt.
class LoggerEmulator {
public:
    LoggerEmulator();                           // the believable demo logger
    explicit LoggerEmulator(const LoggerState& state);
    ~LoggerEmulator();                          // stops serving

    bool start();                               // opens the pty and starts serving
    void stop();
    std::string devicePath() const;             // slave device, e.g. /dev/pts/5

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace durarodi
