// Connecting a subcommand to its logger and printing what it reports.
#include "cli/CliDevice.h"

#include <charconv>
#include <cstdio>

#include "config/DeviceCommands.h"
#include "config/PropertyLines.h"
#include "session/DeviceJobs.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

int CliDevice::open(int chosen, const Options& options, const char* failureText) {
    std::string config;
    // When --config is absent, config stays empty and loadConfiguration falls back to the default
    // path.
    lastOption(options, "config", config);
    loadConfiguration(config);
    // The port is resolved only after the configuration is read, because resolving it needs the
    // port map.
    const int port = resolveChosenPort(chosen, options, failureText);
    // A result of 0 means resolveChosenPort has already printed failureText and the reason, so
    // nothing more is printed here.
    if (port == 0)
        return kExitFailure;
    // The chosen COM number goes into the shared settings before apply() starts the session over
    // the link.
    settings().portNumber = port;
    // After the configuration: --fast overrides its System_Fast_Link for this run.
    return connection_.apply(options) ? kExitOk : kExitFailure;
}

int CliDevice::connect(int chosen, const Options& options) {
    const int status = open(chosen, options);
    // The connect job runs only after open succeeded; a failing status from open is returned
    // unchanged.
    return status == kExitOk ? reconnect() : status;
}

int CliDevice::reconnect() {
    // run blocks until the connect job's result is back, so the failure report below sees the link
    // as that job left it.
    if (run<ConnectResult>(connectJob).connected)
        return kExitOk;
    std::fprintf(stderr, "%s\n", kConnectFailedText);
    printFailureReason();
    return kExitFailure;
}

void CliDevice::printFailureReason() const {
    std::fprintf(
        stderr, "%s\n",
        connectFailureReason(connection_.link(), settings().lineSettings().attemptLimit).c_str());
}

void printDeviceProperties(DeviceParameterBlock block) {
    PropertyTree tree = buildPropertyTree(block, PanelSource::Device, settings().units);
    for (const FlatPropertyLine& line : flattenPropertyTree(tree))
        std::printf("%s%s\n", std::string(2 * static_cast<size_t>(line.depth), ' ').c_str(),
                    line.text.c_str());
    for (const std::string& line : deviceInformationLines(block))
        std::printf("%s\n", line.c_str());
}

bool parseOptionNumber(const std::string& text, int low, int high, int& value) {
    int parsed = 0;
    // from_chars takes no sign '+' or leading spaces. The end check rejects trailing text: "07"
    // gives 7, "7x" and "" fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool parseTimeOfDay(const std::string& text, TimeOfDay& out) {
    // The width is fixed, so "7:05:00" is refused at length 7. Each field must have exactly two
    // digits.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return false;
    TimeOfDay t;
    if (!parseOptionNumber(text.substr(0, 2), 0, 23, t.hour) ||
        !parseOptionNumber(text.substr(3, 2), 0, 59, t.minute) ||
        !parseOptionNumber(text.substr(6, 2), 0, 59, t.second))
        return false;
    // out is written only when all three fields are valid, so a refused text leaves the caller's
    // value as it was.
    out = t;
    return true;
}

}  // namespace durarodi
