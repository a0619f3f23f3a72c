// `ports`: every serial port the program would offer, as "COM<n>" TAB device path, and a TAB and
// the stable /dev/serial/by-id name where the device has one.
#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "platform/PortMap.h"

namespace durarodi {

int runPorts(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments, {{"config", true}}, options, error))
        return usageError(self, error);
    std::string config;
    lastOption(options, "config", config);
    loadConfiguration(config);  // brings in the [Com_Devices] pins
    std::vector<PortEntry> ports;
    if (!portMap().scan(ports)) {
        std::fprintf(stderr, "durarodi-cli: cannot list the serial devices\n");
        return kExitFailure;
    }
    for (const PortEntry& port : ports) {
        const std::string stable = portMap().stableName(port.path);
        std::printf("COM%d\t%s%s%s\n", port.number, port.path.c_str(), stable.empty() ? "" : "\t",
                    stable.c_str());
    }
    return kExitOk;
}

}  // namespace durarodi
