// Demo mode: a logger emulator inside the program, reachable under a COM number for this run.
#pragma once

#include <memory>
#include <string>

namespace durarodi {

class LoggerEmulator;

// The real-time interval of a demo run, in seconds.
inline constexpr int kDemoRealInterval = 1;

// Starts the emulator, pins its pseudo-terminal to a free COM number (in memory only) and sets
// the settings' port number to it and the real-time interval to kDemoRealInterval without
// writing the configuration file, so the automatic connect of start-up finds the demo logger and
// real-time recording moves at once. Lives until the main window is gone.
class DemoMode {
public:
    DemoMode();
    ~DemoMode();  // stops the emulator
    DemoMode(const DemoMode&) = delete;
    DemoMode& operator=(const DemoMode&) = delete;

    // False when the emulator cannot start or no COM number is free; the settings are then
    // unchanged.
    bool start();

    int portNumber() const { return portNumber_; }
    std::string devicePath() const;
    LoggerEmulator* emulator() const { return emulator_.get(); }

private:
    std::unique_ptr<LoggerEmulator> emulator_;
    int portNumber_ = 0;
};

}  // namespace durarodi
