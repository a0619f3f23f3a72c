// The believable logger the emulator stands in for when no state file is given.
#pragma once

#include <cstdint>

#include "emulator/LoggerState.h"

namespace durarodi {

// A cold-store logger recording every 60 s on five channels (temperature, humidity, pressure,
// supply voltage, CO2; channel numbers 1, 2, 3, 4 and 6), with 4200 records over about three days
// that end at the last whole minute before pcNow, one gap of 95 minutes, a few ERR readings, SMS
// alarm available with one number. Deterministic for a given pcNow.
LoggerState demoLoggerState(int64_t pcNow);

// Fills `state.history` with `count` records from the channel curves, the last one at `last`,
// `interval` seconds apart, with `gapIntervals` extra intervals missing after record `gapAfter`
// (no gap when gapIntervals is 0). Record times are the logger's local time.
void generateHistory(LoggerState& state, int64_t last, int64_t interval, int count, int gapAfter,
                     int gapIntervals);

}  // namespace durarodi
