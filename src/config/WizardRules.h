// The wizard's checks: they take the pages' entries into the wizard's copy of the parameter
// block, or refuse them with the message the user sees. Nothing is sent by them.
#pragma once

#include <cstdint>
#include <string>

#include "config/WizardPages.h"
#include "device/DeviceParameterBlock.h"

namespace durarodi {

inline constexpr const char* kSyncIntervalMessage = "“显示刷新”为记录同步时记录间隔不能小于10秒";
inline constexpr const char* kStopCountMessage = "停止次数不能超过65535";
inline constexpr int kLargestStopCount = 65535;

// "通道%d报警下限不能大于上限" with the channel number 1..8.
std::string lowerAboveUpperMessage(int channelNumber);
// "通道%d报警限值超出范围" with the channel number 1..8: a limit whose tenths do not fit the
// logger's signed 16-bit count (-3276.8 .. 3276.7).
std::string limitOutOfRangeMessage(int channelNumber);

struct CheckResult {
    bool passed = true;
    std::string message;  // shown when not passed
};

// What the checks hand the write sequence besides the copy.
struct WizardPlan {
    uint32_t recordInterval = 0;  // seconds, from page 2
    int channelsOn = 0;           // alarm entries to write, from page 4
};

// Page 1: both names into the copy as GBK, zero-padded to 30 bytes. Never refuses.
void takePage1(DeviceParameterBlock& copy, const Page1Entries& page);

// Page 2: displayRefresh, and the interval (hours x 3600 + minutes x 60 + seconds) into the plan.
// Record-synchronous with an interval of 9 s or less is refused.
CheckResult checkPage2(DeviceParameterBlock& copy, const Page2Entries& page, WizardPlan& plan);

// Page 3: manual mode writes record mode 0, start mode 3, stop mode 5 and reads nothing else.
// Automatic mode writes the modes (3 and 5 for lists without a selection), the timed start and
// stop moments (a stop before the start becomes the start) and the stop count: a count box that
// holds no whole number of 0 or more is refused with the framework's integer message, a count
// above 65535 is refused under stop by count and cut to 65535 otherwise.
CheckResult checkPage3(DeviceParameterBlock& copy, const Page3Entries& page);

// Page 4: for each channel that is on, ascending: its two limits must be numbers within the
// logger's range and the lower not above the upper; then the alarm switch and both limits (x 10
// truncated toward zero) go into the copy.
CheckResult checkPage4(DeviceParameterBlock& copy, const Page4Entries& page, WizardPlan& plan);

// The finish button's checks: page 1 taken, then pages 2, 3 and 4 in this order; the first
// refusal ends them.
CheckResult checkWizard(DeviceParameterBlock& copy, const WizardEntries& entries, WizardPlan& plan);

// The LoggerTime of a calendar moment in the PC's local time.
LoggerTime loggerTimeOf(const CalendarMoment& moment);

}  // namespace durarodi
