// `info`: connects to a logger and prints what the property panel and the device information
// dialog would show.
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliDevice.h"
#include "cli/CliSupport.h"

namespace durarodi {

int runInfo(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments, {{"port", true}, {"device", true}, {"config", true}}, options,
                      error))
        return usageError(self, error);
    const int chosen = chosenPort(options, error);
    if (chosen == 0)
        return usageError(self, error);

    CliDevice device;
    if (device.connect(chosen, options) != kExitOk)
        return kExitFailure;
    printDeviceProperties(device.deviceParams());
    return kExitOk;
}

}  // namespace durarodi
