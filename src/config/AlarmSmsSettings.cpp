// Reading and configuring the alarm SMS numbers and interval.
#include "config/AlarmSmsSettings.h"

#include <algorithm>
#include <cctype>

#include "config/EntryParsing.h"

namespace durarodi {

namespace {

// Casting to unsigned char keeps bytes above 0x7F (such as those of non-ASCII text) from reaching
// isdigit as negative values; an empty text counts as all digits, but callers pass only non-empty
// numbers.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// `box` is 1-based, as checkSmsEntries passes index + 1.
std::string invalidPhoneNumberMessage(int box) {
    return "手机号码" + std::to_string(box) + "无效";
}

std::string_view smsReadMessage(bool numbersRead, bool intervalRead) {
    // An empty view means nothing to report; otherwise the message names only the part or parts
    // that failed.
    if (numbersRead && intervalRead)
        return {};
    if (!numbersRead && !intervalRead)
        return "报警号码及报警间隔读取失败";
    return numbersRead ? "报警间隔读取失败" : "报警号码读取失败";
}

std::string_view smsConfigureMessage(bool numbersWritten, bool intervalWritten) {
    // Same pattern as smsReadMessage, except full success has its own message.
    if (numbersWritten && intervalWritten)
        return kSmsConfigured;
    if (!numbersWritten && !intervalWritten)
        return "报警号码及报警间隔配置失败";
    return numbersWritten ? "报警间隔配置失败" : "报警号码配置失败";
}

SmsReadResult readAlarmSmsSettings(Transactor& transactor) {
    SmsReadResult result;
    // Both reads are always sent: the interval read does not depend on the numbers read
    // succeeding.
    result.numbersRead = readAlarmSmsNumbers(transactor, result.numbers);
    uint32_t seconds = 0;
    result.intervalRead = readAlarmSmsInterval(transactor, seconds);
    if (result.intervalRead)
        result.minutes = static_cast<int>(seconds / 60);
    return result;
}

SmsCheck checkSmsEntries(const SmsEntries& entries) {
    SmsCheck check;
    int64_t minutes = 0;
    // The minutes box is checked even when the interval box is not ticked, so a bad minutes text
    // refuses the whole configure.
    if (!parseIntegerEntry(entries.minutesText, minutes)) {
        check.message = kEnterIntegerMessage;
        return check;
    }
    if (minutes < kSmsMinutesMin || minutes > kSmsMinutesMax) {
        check.message = enterIntegerBetweenMessage(kSmsMinutesMin, kSmsMinutesMax);
        return check;
    }
    // All three boxes empty is refused before any number is checked.
    if (std::all_of(entries.numbers.begin(), entries.numbers.end(),
                    [](const std::string& n) { return n.empty(); })) {
        check.message = kSmsNoNumberMessage;
        return check;
    }
    for (size_t i = 0; i < entries.numbers.size(); ++i) {
        const std::string& number = entries.numbers[i];
        // Empty boxes are skipped; the first bad one is reported by its 1-based box, so index 1
        // gives box 2.
        if (!number.empty() && (!isValidPhoneNumber(number) || !allDigits(number))) {
            check.message = invalidPhoneNumberMessage(static_cast<int>(i) + 1);
            return check;
        }
    }
    check.passed = true;
    // The narrowing cast is safe because 1..1439 was checked above.
    check.minutes = static_cast<int>(minutes);
    return check;
}

SmsConfigureResult configureAlarmSms(Transactor& transactor, const SmsEntries& entries,
                                     int minutes) {
    SmsConfigureResult result;
    result.numbersWritten = writeAlarmSmsNumbers(transactor, entries.numbers);
    // When unticked, no interval command is sent and the part counts as written; the numbers are
    // written in either case.
    result.intervalWritten =
        !entries.intervalTicked ||
        writeAlarmSmsInterval(transactor, smsIntervalSecondsFromMinutes(minutes));
    return result;
}

}  // namespace durarodi
