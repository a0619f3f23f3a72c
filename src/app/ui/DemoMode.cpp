// Demo mode.
#include "app/ui/DemoMode.h"

#include <algorithm>
#include <vector>

#include "emulator/LoggerEmulator.h"
#include "settings/ProgramSettings.h"
#include "platform/PortMap.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

DemoMode::DemoMode() = default;

DemoMode::~DemoMode() {
    if (emulator_)
        emulator_->stop();
}

bool DemoMode::start() {
    auto emulator = std::make_unique<LoggerEmulator>();
    if (!emulator->start())
        return false;
    const int number = portMap().pinForThisRun(emulator->devicePath());
    if (number == 0)
        return false;
    emulator_ = std::move(emulator);
    portNumber_ = number;
    settings().portNumber = number;  // memory only: the configuration file keeps its own value
    // The demo's port is a detected port of this run: the communication dialog lists it at once,
    // in number order as the port search lists them.
    std::vector<int>& found = settings().foundPorts;
    if (std::find(found.begin(), found.end(), number) == found.end())
        found.insert(std::upper_bound(found.begin(), found.end(), number), number);
    // A lively real-time chart at once; like the port, for this run only.
    settings().realTimeInterval = kDemoRealInterval;
    return true;
}

std::string DemoMode::devicePath() const {
    return emulator_ ? emulator_->devicePath() : "";
}

}  // namespace durarodi
