// The logger a configuring subcommand talks to: the configuration read, the port chosen, the
// program's port object watched, and the connect sequence run as `info` runs it.
#pragma once

#include <memory>
#include <string>

#include "cli/CliSupport.h"
#include "cli/ObservedLink.h"
#include "device/Transaction.h"

namespace durarodi {

inline constexpr const char* kConnectFailedText = "设备联机失败，请检查通信情况";

class DeviceSession {
public:
    DeviceSession();

    // Reads the configuration (--config), chooses the port (--port / --device; `chosen` from
    // chosenPort) and runs the connect sequence into deviceParams. On failure it prints the
    // connect failure and its reason on stderr and returns kExitFailure; kExitOk otherwise.
    int connect(int chosen, const Options& options);

    // The connect sequence again (after apply settings), with the same failure report.
    int reconnect();

    // Prints one stderr line with the reason of the last failed transaction.
    void printFailureReason() const;

    Transactor& transactor() { return *transactor_; }

private:
    ObservedLink link_;
    std::unique_ptr<Transactor> transactor_;
};

// The property panel's lines and the device information lines of deviceParams, as `info`
// prints them.
void printDeviceProperties();

// A number of a subcommand option: the whole text a decimal integer within [low, high].
bool parseOptionNumber(const std::string& text, int low, int high, int& value);

}  // namespace durarodi
