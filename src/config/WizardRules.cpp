// The wizard's checks of pages 2, 3 and 4.
#include "config/WizardRules.h"

#include <limits>

#include "config/EntryParsing.h"
#include "platform/LocalTime.h"

namespace durarodi {

namespace {

int64_t secondsOf(const CalendarMoment& m) {
    // The fields are read as the PC's local time.
    return makeLocalTime(m.year, m.month, m.day, m.time.hour, m.time.minute, m.time.second);
}

// The limit fits the signed 16-bit count of tenths the logger keeps.
bool limitInRange(double value) {
    // For example, 3276.7 gives 32767 tenths and passes, while 3276.8 gives 32768 and fails; the
    // lower side passes anything above -32769 tenths.
    const double tenths = value * 10.0;
    return tenths > std::numeric_limits<int16_t>::min() - 1.0 &&
           tenths < std::numeric_limits<int16_t>::max() + 1.0;
}

uint8_t startModeOf(int entry) {
    switch (entry) {
        case StartEntry::Immediate:
            return StartMode::Immediate;
        case StartEntry::Timed:
            return StartMode::Timed;
        default:
            // Any other entry, kNoSelection included, maps to a manual start.
            return StartMode::Manual;
    }
}

uint8_t stopModeOf(int entry) {
    if (entry >= StopEntry::MemoryFull && entry <= StopEntry::ByCount)
        return static_cast<uint8_t>(entry + 1);
    return StopMode::Manual;
}

}  // namespace

std::string lowerAboveUpperMessage(int channelNumber) {
    return "通道" + std::to_string(channelNumber) + "报警下限不能大于上限";
}

std::string limitOutOfRangeMessage(int channelNumber) {
    return "通道" + std::to_string(channelNumber) + "报警限值超出范围";
}

LoggerTime loggerTimeOf(const CalendarMoment& moment) {
    return loggerTimeFromTime(static_cast<time_t>(secondsOf(moment)));
}

void takePage1(DeviceParameterBlock& copy, const Page1Entries& page) {
    // Page 1 has no check; the names go into the copy whatever follows.
    setUserName(copy, page.userName);
    setTitle(copy, page.title);
}

CheckResult checkPage2(DeviceParameterBlock& copy, const Page2Entries& page, WizardPlan& plan) {
    const bool synchronous = page.refresh == RefreshEntry::RecordSynchronous;
    // The refresh reaches the copy even when the interval check below refuses it.
    copy.displayRefresh = synchronous ? DisplayRefresh::RecordSynchronous : DisplayRefresh::Fast;
    const int interval = page.interval.seconds();
    // For example, 00:00:05 is refused with record-synchronous, while a fast refresh accepts any
    // interval, 0 included.
    if (synchronous && interval < kSyncMinimumSeconds)
        return {false, kSyncIntervalMessage};
    // The interval goes to the plan, not to the copy.
    plan.recordInterval = static_cast<uint32_t>(interval);
    return {};
}

CheckResult checkPage3(DeviceParameterBlock& copy, const Page3Entries& page) {
    if (page.recordMode != RecordModeEntry::Automatic) {
        // A manual record mode reads nothing else on the page: the count text and the moments are
        // ignored.
        copy.recordMode = RecordMode::Manual;
        copy.startMode = StartMode::Manual;
        copy.stopMode = StopMode::Manual;
        return {};
    }
    int64_t count = 0;
    // The count must be a non-negative integer even when the stop mode is not by count.
    if (!parseIntegerEntry(page.countText, count) || count < 0)
        return {false, kEnterIntegerMessage};
    const uint8_t stopMode = stopModeOf(page.stop);
    if (count > kLargestStopCount) {
        if (stopMode == StopMode::ByCount)
            return {false, kStopCountMessage};
        // Above the largest count, only a by-count stop is refused; other stop modes get the count
        // clamped so it fits the 16-bit field.
        count = kLargestStopCount;
    }
    copy.recordMode = RecordMode::Automatic;
    copy.startMode = startModeOf(page.start);
    copy.stopMode = stopMode;
    const int64_t start = secondsOf(page.startMoment);
    int64_t stop = secondsOf(page.stopMoment);
    // A stop moment before the start is moved to the start, so the block never holds a stop
    // earlier than its start.
    if (stop < start)
        stop = start;
    // Both moments are written whatever the start and stop modes are.
    copy.timedStartTime = loggerTimeFromTime(static_cast<time_t>(start));
    copy.timedStopTime = loggerTimeFromTime(static_cast<time_t>(stop));
    // The stop count is stored big-endian, while the alarm limits are little-endian.
    putBe16(copy.stopCount, static_cast<uint16_t>(count));
    return {};
}

CheckResult checkPage4(DeviceParameterBlock& copy, const Page4Entries& page, WizardPlan& plan) {
    struct Limits {
        int k;
        bool alarmOn;
        double lower, upper;
    };
    Limits taken[8];
    int on = 0;
    // The page's values are taken first, every row that is on, and only then checked: a box
    // that holds no number on any row is told before any channel's limits are judged.
    for (int k = 0; k < 8; ++k) {
        // Bit k of the copy's channel mask decides whether row k (channel k + 1) is read; the
        // row's own enabled flag is not consulted.
        if ((copy.enabledChannels & (1u << k)) == 0)
            continue;
        const AlarmRowEntries& row = page.rows[static_cast<size_t>(k)];
        double upper = 0.0, lower = 0.0;
        if (!parseNumberEntry(row.upperText, upper) || !parseNumberEntry(row.lowerText, lower))
            return {false, kEnterNumberMessage};
        taken[on++] = Limits{k, row.alarmOn, lower, upper};
    }
    // Checks run in channel order. The first failure is reported with its 1-based channel number,
    // and the range check comes before the order check.
    for (int i = 0; i < on; ++i) {
        const Limits& l = taken[i];
        if (!limitInRange(l.upper) || !limitInRange(l.lower))
            return {false, limitOutOfRangeMessage(l.k + 1)};
        if (l.lower > l.upper)
            return {false, lowerAboveUpperMessage(l.k + 1)};
    }
    // Writes happen only after every row has passed, so a refusal leaves all alarm fields as they
    // were.
    for (int i = 0; i < on; ++i) {
        const Limits& l = taken[i];
        copy.alarmEnabled[l.k] = l.alarmOn ? 1 : 0;
        putLe16s(copy.alarmLower[l.k], tenthsFromValue(l.lower));
        putLe16s(copy.alarmUpper[l.k], tenthsFromValue(l.upper));
    }
    plan.channelsOn = on;
    return {};
}

CheckResult checkWizard(DeviceParameterBlock& copy, const WizardEntries& entries,
                        WizardPlan& plan) {
    // Pages are checked in order and stop at the first failure; changes an earlier page made to
    // the copy, such as names and refresh, stay.
    takePage1(copy, entries.page1);
    CheckResult result = checkPage2(copy, entries.page2, plan);
    if (result.passed)
        result = checkPage3(copy, entries.page3);
    if (result.passed)
        result = checkPage4(copy, entries.page4, plan);
    return result;
}

}  // namespace durarodi
