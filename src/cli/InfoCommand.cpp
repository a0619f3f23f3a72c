// `info`: connects to a logger and prints what the property panel and the device information
// dialog would show.
#include <charconv>
#include <cstdio>
#include <string>

#include "app/ProgramSettings.h"
#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/ObservedLink.h"
#include "config/DeviceCommands.h"
#include "config/PropertyLines.h"
#include "device/Clock.h"
#include "device/PortObject.h"
#include "device/Transaction.h"
#include "platform/PortMap.h"

namespace durarodi {

namespace {

constexpr const char* kConnectFailed = "设备联机失败，请检查通信情况";

// --port N or --device PATH (exactly one) into a COM number; 0 with an error otherwise.
int chosenPort(const Options& options, std::string& error) {
    std::string port, device;
    const bool hasPort = lastOption(options, "port", port);
    const bool hasDevice = lastOption(options, "device", device);
    if (hasPort == hasDevice) {
        error = "give either --port N or --device PATH";
        return 0;
    }
    if (hasDevice)
        return -1;  // pinned after the configuration is read
    int number = 0;
    auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (failure != std::errc() || end != port.data() + port.size() || number < 1 || number > 256) {
        error = "--port takes a COM number from 1 to 256";
        return 0;
    }
    return number;
}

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

    std::string config, device;
    lastOption(options, "config", config);
    loadConfiguration(config);
    if (port < 0) {
        lastOption(options, "device", device);
        port = portMap().pinForThisRun(device);
        if (port == 0) {
            std::fprintf(stderr, "%s\nno free COM number for %s\n", kConnectFailed, device.c_str());
            return kExitFailure;
        }
    }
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
