// Demo mode.
#include "app/ui/DemoMode.h"

#include "emulator/LoggerEmulator.h"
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
    // A lively real-time chart at once; like the port, for this run only.
    settings().realTimeInterval = kDemoRealInterval;
    return true;
}

std::string DemoMode::devicePath() const {
    return emulator_ ? emulator_->devicePath() : "";
}

}  // namespace durarodi
