// The automatic connect of start-up: finds and connects the logger on a thread of its own.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "device/DeviceParameterBlock.h"

namespace durarodi {

class MainWindow;

// Port not 0: one connect sequence on it. Port 0: each found port in list order becomes the
// port and is tried; the first that answers stays and is written as "Com_Port"; when none
// answers the port goes back to 0. No message either way.
//
// Threading: the port number, found ports and parameter block to start from are taken on the UI
// thread. The thread writes the settings' port number (every transaction reads its line
// settings from there) and the configuration file; it fills its own copy of the parameter
// block and hands each outcome to the UI thread with a queued call, which stores a block read
// in full, sets the command bar's flags and shows the block in the property panel. The
// destructor asks the thread to stop, aborts a transaction in flight and joins it, so no
// outcome arrives after the main window is gone.
class AutoConnect {
public:
    explicit AutoConnect(MainWindow* mainWindow);
    ~AutoConnect();
    AutoConnect(const AutoConnect&) = delete;
    AutoConnect& operator=(const AutoConnect&) = delete;

    void start();
    // True once the thread has handed over its last outcome.
    bool finished() const { return finished_; }

private:
    void run(int configuredPort, const std::vector<int>& foundPorts,
             const DeviceParameterBlock& startBlock);
    // Queued to the UI thread: the outcome of one connect sequence; the block read is kept only
    // when the sequence succeeded.
    void report(bool connected, const DeviceParameterBlock* block, bool last);

    MainWindow* main_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> finished_{false};
};

}  // namespace durarodi
