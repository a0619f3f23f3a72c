// `clock`: sets the logger's clock to the PC's local time and applies it, as the clock
// calibration dialog and its caller do.
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/DeviceSession.h"
#include "config/ClockCalibration.h"

namespace durarodi {

int runClock(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments, {{"port", true}, {"device", true}, {"config", true}}, options,
                      error))
        return usageError(self, error);
    const int chosen = chosenPort(options, error);
    if (chosen == 0)
        return usageError(self, error);

    DeviceSession session;
    if (session.connect(chosen, options) != kExitOk)
        return kExitFailure;
    if (!calibrateClock(session.transactor(), loggerTimeNow())) {
        std::fprintf(stderr, "%s\n", kSetClockFailed);
        session.printFailureReason();
        return kExitFailure;
    }
    const char* outcome = applyClockCalibration(session.transactor());
    if (outcome != kClockApplied) {
        std::fprintf(stderr, "%s\n", outcome);
        session.printFailureReason();
        return kExitFailure;
    }
    std::printf("%s\n", outcome);
    return kExitOk;
}

}  // namespace durarodi
