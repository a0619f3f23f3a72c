// Setting the logger's clock from the PC: the clock dialog's command and its caller's messages.
#pragma once

#include "device/DeviceParameterBlock.h"

namespace durarodi {

class Transactor;

inline constexpr const char* kClockNote = "注：一旦时钟校准，退出后会自动清空数据";
// The dialog's own failure (set clock), and the caller's outcome of apply settings after it.
inline constexpr const char* kSetClockFailed = "时钟校准失败，请检查通信状况";
inline constexpr const char* kClockApplied = "时间校准成功";
inline constexpr const char* kClockApplyFailed = "时间校准失败，请检查通信情况";

// Sends set clock (0x13) with the six LoggerTime bytes of `now`; true on success.
bool calibrateClock(Transactor& transactor, const LoggerTime& now);

// Sends apply settings (0x1E) after a calibration and gives the message the user sees.
const char* applyClockCalibration(Transactor& transactor);

}  // namespace durarodi
