// A small, fully determined logger for the emulator's tests: two channels, three records.
#pragma once

#include <cstring>

#include "emulator/LoggerState.h"
#include "platform/TextCodec.h"

namespace durarodi::testing_support {

// 2024-05-01 08:00:00 in the tests' time zone (Asia/Shanghai, UTC+8).
inline constexpr int64_t kSmallLoggerNow = 1714521600;

// Channels 1 (temperature, ℃) and 3 (humidity, %RH) on; live readings fixed; three records a
// minute apart ending at 07:59:00, the middle one with ERR on channel 3; no time passes by itself.
inline LoggerState smallLogger() {
    LoggerState s;
    s.accumulate = false;
    DeviceParameterBlock& p = s.params;
    writeGbkField("一号库", p.userName, sizeof p.userName);
    writeGbkField("温度", p.title, sizeof p.title);
    p.recordMode = 1;
    p.workState = 1;
    p.startMode = 1;
    p.stopMode = 1;
    p.displayRefresh = 1;
    putBe32(p.recordInterval, 60);
    p.channelMask = 0x05;
    p.startTime = LoggerTime{24, 5, 1, 7, 57, 0};
    putBe16(p.stopCount, 500);
    p.smsAlarmAvailable = 1;
    p.reserved60 = 0x5A;  // reserved bytes travel unchanged
    std::memcpy(p.model, "TEST-0001", 9);
    std::memcpy(p.serialNumber, "SN123456", 8);
    p.reserved221[0] = 0xA1;
    p.reserved221[1] = 0xB2;
    p.firmwareVersion = 12;
    putBe32(p.capacity, 1000);
    s.channels[0] = EmulatedChannel{1, 1, -400, 850, 1, -125, 80, {}, uint16_t(0x00D7)};  // 21.5
    s.channels[2] = EmulatedChannel{2, 4, 0, 1000, 0, 200, 900, {}, kErrReading};
    s.history.push_back({LoggerTime{24, 5, 1, 7, 57, 0}, {0x00C8, 0, 0x0258, 0, 0, 0, 0, 0}});
    s.history.push_back({LoggerTime{24, 5, 1, 7, 58, 0}, {0xFF9C, 0, kErrReading, 0, 0, 0, 0, 0}});
    s.history.push_back({LoggerTime{24, 5, 1, 7, 59, 0}, {0x00CA, 0, 0x025A, 0, 0, 0, 0, 0}});
    s.syncRecordCount();
    s.smsCount = 1;
    std::memcpy(s.smsNumbers[0].data(), "13912345678", 11);
    s.smsIntervalSeconds = 5400;
    return s;
}

}  // namespace durarodi::testing_support
