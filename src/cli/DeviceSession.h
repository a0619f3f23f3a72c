// The logger a device subcommand talks to: the configuration read, the port chosen, the device
// link of the command line (watched, traced and fast when asked for), and the connect sequence.
#pragma once

#include <string>

#include "cli/CliConnection.h"
#include "cli/CliSupport.h"
#include "config/WizardPages.h"
#include "device/Transaction.h"

namespace durarodi {

inline constexpr const char* kConnectFailedText = "设备联机失败，请检查通信情况";

class DeviceSession {
public:
    // Reads the configuration (--config), chooses the port (--port / --device; `chosen` from
    // chosenPort) and sets up the link (--fast, --trace), without sending anything. On failure
    // it prints `failureText` (unless null; or the trace problem) and the reason on stderr and
    // returns kExitFailure; kExitOk otherwise.
    int open(int chosen, const Options& options, const char* failureText = kConnectFailedText);

    // open, then the connect sequence into deviceParams, with the connect failure and its reason
    // on stderr when it fails.
    int connect(int chosen, const Options& options);

    // The connect sequence again (after apply settings), with the same failure report.
    int reconnect();

    // Prints one stderr line with the reason of the last failed transaction.
    void printFailureReason() const;

    Transactor& transactor() { return connection_.transactor(); }

private:
    CliConnection connection_;
};

// The property panel's lines and the device information lines of deviceParams, as `info`
// prints them.
void printDeviceProperties();

// A number of a subcommand option: the whole text a decimal integer within [low, high].
bool parseOptionNumber(const std::string& text, int low, int high, int& value);
// A time-of-day option "hh:mm:ss", 00:00:00 .. 23:59:59 as the interval pickers hold it.
bool parseTimeOfDay(const std::string& text, TimeOfDay& out);

}  // namespace durarodi
