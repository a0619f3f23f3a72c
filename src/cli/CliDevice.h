// The logger a device subcommand talks to: the configuration read, the port chosen, the device
// session over the command line's link (watched, traced and fast when asked for), and the
// connect sequence as a session job.
#pragma once

#include <string>

#include "cli/CliConnection.h"
#include "cli/CliSupport.h"
#include "device/DeviceParameterBlock.h"
#include "config/WizardPages.h"
#include "session/DeviceSession.h"

namespace durarodi {

inline constexpr const char* kConnectFailedText = "设备联机失败，请检查通信情况";

class CliDevice {
public:
    // Reads the configuration (--config), chooses the port (--port / --device; `chosen` from
    // chosenPort) and starts the session (--fast, --trace), without sending anything. On failure
    // it prints `failureText` (unless null; or the trace problem) and the reason on stderr and
    // returns kExitFailure; kExitOk otherwise.
    int open(int chosen, const Options& options, const char* failureText = kConnectFailedText);

    // open, then the connect job, with the connect failure and its reason on stderr when it
    // fails.
    int connect(int chosen, const Options& options);

    // The connect job again (after apply settings), with the same failure report.
    int reconnect();

    // Prints one stderr line with the reason of the last failed transaction.
    void printFailureReason() const;

    // Runs `work` (a function of JobContext&) as a session job and waits for its result.
    template <typename R, typename W>
    R run(W work) {
        return connection_.session().template run<R>(std::move(work));
    }

    DeviceSession& session() { return connection_.session(); }
    // The session's copy of the connected logger's parameter block.
    DeviceParameterBlock deviceParams() { return connection_.session().deviceParams(); }

private:
    CliConnection connection_;
};

// The property panel's lines and the device information lines of a parameter block, as `info`
// prints them.
void printDeviceProperties(DeviceParameterBlock block);

// A number of a subcommand option: the whole text a decimal integer within [low, high].
bool parseOptionNumber(const std::string& text, int low, int high, int& value);
// A time-of-day option "hh:mm:ss", 00:00:00 .. 23:59:59 as the interval pickers hold it.
bool parseTimeOfDay(const std::string& text, TimeOfDay& out);

}  // namespace durarodi
