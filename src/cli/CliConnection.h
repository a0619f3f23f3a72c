// The device link of a subcommand that talks to a logger: the port object, watched so a failure
// can be explained, with the protocol trace and the fast link when asked for, and the device
// session that runs the subcommand's device jobs over it.
#pragma once

#include <memory>
#include <string>

#include "cli/CliSupport.h"
#include "cli/ObservedLink.h"
#include "device/TraceLog.h"
#include "session/DeviceSession.h"

namespace durarodi {

// The options every connecting subcommand takes besides --port/--device/--config. parseOptions
// accepts them wherever "port" is accepted, so a new subcommand gets them without listing them.
//   --trace FILE   write every frame and every transaction's outcome to FILE
//   --fast         the fast link for this run (as System_Fast_Link=1 does)
// Build it after loadConfiguration: --fast then overrides the configuration for this run.
class CliConnection {
public:
    CliConnection();
    CliConnection(const CliConnection&) = delete;
    CliConnection& operator=(const CliConnection&) = delete;

    // Applies --fast, opens the --trace file and starts the device session. False (after
    // printing "durarodi-cli: cannot write the trace FILE: reason" on stderr) when the trace
    // cannot be written; there is no session then.
    bool apply(const Options& options);

    // The session started by apply().
    DeviceSession& session() { return *session_; }
    ObservedLink& link() { return observed_; }
    const ObservedLink& link() const { return observed_; }

private:
    ObservedLink observed_;
    TraceLog trace_;
    std::unique_ptr<DeviceSession> session_;  // last: its jobs use the link and the trace
};

}  // namespace durarodi
