// `clock`: sets the logger's clock to the PC's local time and applies it, as the clock
// calibration dialog and its caller do.
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliDevice.h"
#include "cli/CliSupport.h"
#include "config/ClockCalibration.h"
#include "session/JobContext.h"

namespace durarodi {

int runClock(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments, {{"port", true}, {"device", true}, {"config", true}}, options,
                      error))
        return usageError(self, error);
    // 0 is a usage error; -1, a --device path, goes on to be pinned by connect.
    const int chosen = chosenPort(options, error);
    if (chosen == 0)
        return usageError(self, error);

    CliDevice device;
    // connect has already printed the connect failure and its reason, so only the status is
    // returned.
    if (device.connect(chosen, options) != kExitOk)
        return kExitFailure;
    if (!device.run<bool>([](JobContext& job) {
            // The logger clock is set from the PC's local time in a session job. false means it
            // was not set, and the last failed transaction's reason follows.
            return calibrateClock(job.transactor(), loggerTimeNow());
        })) {
        std::fprintf(stderr, "%s\n", kSetClockFailed);
        device.printFailureReason();
        return kExitFailure;
    }
    const char* outcome = device.run<const char*>(
        [](JobContext& job) { return applyClockCalibration(job.transactor()); });
    // The outcome is compared by pointer with kClockApplied. Any other text is a failure message,
    // printed as it is.
    if (outcome != kClockApplied) {
        std::fprintf(stderr, "%s\n", outcome);
        device.printFailureReason();
        return kExitFailure;
    }
    // On success the applied text goes to stdout, not stderr.
    std::printf("%s\n", outcome);
    return kExitOk;
}

}  // namespace durarodi
