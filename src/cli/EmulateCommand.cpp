// `emulate`: an emulated logger on a pseudo-terminal, served until SIGINT or SIGTERM.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "emulator/DemoLoggerState.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerStateFile.h"
#include "platform/StopRequests.h"

namespace durarodi {

// Parses the options, builds the emulator's options and starting state, then serves until a stop
// request arrives; every usage or startup failure returns before the emulator is started.
int runEmulate(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments,
                      {{"state", true}, {"fault", true}, {"paced", false}, {"think", true}},
                      options, error))
        return usageError(self, error);

    EmulatorOptions emulatorOptions;
    std::string statePath;
    // Options are visited in the order given, so each --fault adds one more rule, while a repeated
    // --state or --think leaves the last value in force.
    for (const auto& [name, value] : options) {
        if (name == "fault") {
            auto rule = parseFaultRule(value);
            if (!rule)
                return usageError(self, "bad fault \"" + value + "\"");
            emulatorOptions.faults.push_back(*rule);
        } else if (name == "paced") {
            emulatorOptions.paced = true;
        } else if (name == "state") {
            statePath = value;
        } else if (name == "think") {
            int ms = -1;
            // The end check rejects trailing text ("10ms" stops after "10"), and the range check
            // rejects anything outside 0 to 60000, so "-5" and "70000" both fail.
            const auto [end, failure] =
                std::from_chars(value.data(), value.data() + value.size(), ms);
            if (failure != std::errc() || end != value.data() + value.size() || ms < 0 ||
                ms > 60000)
                return usageError(self, "--think takes milliseconds from 0 to 60000");
            emulatorOptions.thinkMs = ms;
        }
    }

    // One clock reading is passed to both the demo state and the loader, so both build their times
    // from the same moment.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // The demo state is what is served when --state is not given; a state file is loaded into the
    // same object.
    LoggerState state = demoLoggerState(now);
    if (!statePath.empty() && !loadLoggerState(statePath, now, state, error)) {
        std::fprintf(stderr, "durarodi-cli: %s: %s\n", statePath.c_str(), error.c_str());
        return kExitFailure;
    }

    // Stop requests are held before the serving thread exists, so only the wait below takes them.
    holdStopRequests();

    LoggerEmulator emulator(state, emulatorOptions);
    if (!emulator.start()) {
        std::fprintf(stderr, "durarodi-cli: cannot create a pseudo-terminal: %s\n",
                     std::strerror(errno));
        return kExitFailure;
    }
    // Only the device path goes to stdout, flushed before the blocking wait, so a script can read
    // it at once; the human message goes to stderr.
    std::printf("%s\n", emulator.devicePath().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "durarodi-cli: emulated logger on %s; stop with Ctrl+C\n",
                 emulator.devicePath().c_str());

    waitForStopRequest(-1);
    // The emulator is stopped before returning, so serving ends before the command reports
    // success.
    emulator.stop();
    return kExitOk;
}

}  // namespace durarodi
