// The automatic connect of start-up: finds and connects the logger as a device session job.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "session/DeviceSession.h"

namespace durarodi {

class MainWindow;
struct PortSearchResult;

// Port not 0: one connect sequence on it. Port 0: each found port in list order is tried; the
// first that answers becomes the port and is written as "Com_Port"; when none answers the port
// stays 0. No message either way.
//
// The port number and found ports are taken on the UI thread when it starts; the search runs on
// the session's thread with a port of its own for each attempt, so the settings are only
// changed on the UI thread, when the outcome arrives: the port, the configuration file, the
// block read in full, the command bar's flags and the property panel. The destructor cancels the
// job; an outcome that arrives after the main window has gone is dropped.
class AutoConnect {
public:
    explicit AutoConnect(MainWindow* mainWindow);
    ~AutoConnect();
    AutoConnect(const AutoConnect&) = delete;
    AutoConnect& operator=(const AutoConnect&) = delete;

    void start();
    // True once the outcome has been shown.
    bool finished() const { return finished_; }

private:
    void report(const PortSearchResult& result);

    MainWindow* main_;
    DeviceSession::JobId job_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace durarodi
