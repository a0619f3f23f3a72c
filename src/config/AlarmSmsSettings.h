// The alarm number dialog's two actions, read and configure, with their checks and messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/AlarmSms.h"

namespace durarodi {

class Transactor;

inline constexpr int kSmsMinutesStart = 10;  // the minutes box on opening

inline constexpr const char* kSmsNoNumberMessage = "请输入一个有效号码";
inline constexpr const char* kSmsConfigured = "配置成功";
// "手机号码%d无效" with the box number 1..3.
std::string invalidPhoneNumberMessage(int box);

// Read outcome messages: numbers failed / interval failed / both failed (none when both read).
std::string_view smsReadMessage(bool numbersRead, bool intervalRead);
// Configure outcome messages: "配置成功" when both succeeded, else the failed part(s).
std::string_view smsConfigureMessage(bool numbersWritten, bool intervalWritten);

struct SmsReadResult {
    bool numbersRead = false;
    bool intervalRead = false;
    SmsNumbers numbers;  // all empty unless numbersRead
    int minutes = 0;     // seconds / 60, valid when intervalRead
};

// Read alarm SMS numbers (0x26), then read alarm SMS interval (0x28) whatever the first gave.
SmsReadResult readAlarmSmsSettings(Transactor& transactor);

// What the dialog holds when "配置" is pressed.
struct SmsEntries {
    SmsNumbers numbers;                                          // the three boxes
    bool intervalTicked = false;                                 // the interval check box
    std::string minutesText = std::to_string(kSmsMinutesStart);  // the minutes box
};

struct SmsCheck {
    bool passed = false;
    std::string message;  // when refused
    int minutes = 0;      // when passed
};

// The configure checks in order: the minutes box must hold an integer within 1..1439 (the
// framework's messages); at least one number must be given; every number given must be 11
// digits beginning with 1 ("手机号码N无效" for the first that is not).
SmsCheck checkSmsEntries(const SmsEntries& entries);

struct SmsConfigureResult {
    bool numbersWritten = false;
    bool intervalWritten = false;  // true when the interval box is not ticked
};

// Write alarm SMS numbers (0x25) packed without gaps, then, when ticked, write alarm SMS interval
// (0x27) with minutes x 60 seconds, whatever the first gave. The entries must have passed.
SmsConfigureResult configureAlarmSms(Transactor& transactor, const SmsEntries& entries,
                                     int minutes);

}  // namespace durarodi
