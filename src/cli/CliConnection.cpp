// The device link of the connecting subcommands.
#include "cli/CliConnection.h"

#include <cstdio>

#include "device/Clock.h"
#include "device/PortObject.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

// observed_ wraps the shared object from portObject() so that a failed transaction can be
// explained afterwards. It is declared first, so it is built before the trace and the session that
// use it.
CliConnection::CliConnection() : observed_(portObject()) {}

bool CliConnection::apply(const Options& options) {
    std::string value;
    // Only the presence of --fast counts, since a flag's value is always empty. Setting fastLink
    // in the shared settings overrides what the configuration read for this run only.
    if (lastOption(options, "fast", value))
        settings().fastLink = 1;
    const bool traced = lastOption(options, "trace", value);
    if (traced) {
        std::string error;
        // The trace is opened before the session is made, so a failure returns false with session_
        // still null, and session() must not be called then.
        if (!trace_.open(value, error)) {
            std::fprintf(stderr, "durarodi-cli: cannot write the trace %s: %s\n", value.c_str(),
                         error.c_str());
            return false;
        }
    }
    // The line settings are handed over as a function, not a value, so the session reads them from
    // the shared settings each time it calls it. Without --trace it gets a null trace.
    session_ = std::make_unique<DeviceSession>(
        observed_, steadyClock(), [] { return settings().lineSettings(); },
        traced ? &trace_ : nullptr);
    return true;
}

}  // namespace durarodi
