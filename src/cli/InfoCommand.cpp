// `info`: connects to a logger and prints what the property panel and the device information
// dialog would show.
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/ObservedLink.h"
#include "config/DeviceCommands.h"
#include "config/PropertyLines.h"
#include "device/Clock.h"
#include "device/PortObject.h"
#include "device/Transaction.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

constexpr const char* kConnectFailed = "设备联机失败，请检查通信情况";

}  // namespace

int runInfo(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments, {{"port", true}, {"device", true}, {"config", true}}, options,
                      error))
        return usageError(self, error);
    int port = chosenPort(options, error);
    if (port == 0)
        return usageError(self, error);

    std::string config;
    lastOption(options, "config", config);
    loadConfiguration(config);
    port = resolveChosenPort(port, options, kConnectFailed);
    if (port == 0)
        return kExitFailure;
    ProgramSettings& s = settings();
    s.portNumber = port;

    // The program's port object and transaction, watched so a failure can be explained.
    ObservedLink link(portObject());
    Transactor transactor(link, steadyClock(), [] { return settings().lineSettings(); });
    if (!connectSequence(transactor, s.deviceParams)) {
        std::fprintf(stderr, "%s\n%s\n", kConnectFailed,
                     connectFailureReason(link, s.lineSettings().attemptLimit).c_str());
        return kExitFailure;
    }

    PropertyTree tree = buildPropertyTree(s.deviceParams, PanelSource::Device, s.units);
    for (const FlatPropertyLine& line : flattenPropertyTree(tree))
        std::printf("%s%s\n", std::string(2 * static_cast<size_t>(line.depth), ' ').c_str(),
                    line.text.c_str());
    for (const std::string& line : deviceInformationLines(s.deviceParams))
        std::printf("%s\n", line.c_str());
    return kExitOk;
}

}  // namespace durarodi
