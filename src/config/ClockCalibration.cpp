// The clock calibration's commands.
#include "config/ClockCalibration.h"

#include "config/DeviceCommands.h"

namespace durarodi {

bool calibrateClock(Transactor& transactor, const LoggerTime& now) {
    // Only the set clock command; applyClockCalibration sends the separate apply settings
    // afterwards.
    return setClock(transactor, now);
}

const char* applyClockCalibration(Transactor& transactor) {
    // Returns one of two fixed messages, chosen by whether apply settings succeeded.
    return applySettings(transactor) ? kClockApplied : kClockApplyFailed;
}

}  // namespace durarodi
