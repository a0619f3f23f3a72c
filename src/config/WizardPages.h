// What the four pages of the parameter configuration wizard hold, how they are filled from the
// wizard's copy of the parameter block, and the rules that tie their controls together.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/DeviceParameterBlock.h"

namespace durarodi {

// Captions and list entries of the pages, in list order.
inline constexpr std::array<std::string_view, 4> kWizardPageCaptions{"基本属性", "监测属性",
                                                                     "记录属性", "报警属性"};
inline constexpr std::array<std::string_view, 2> kRefreshEntries{"快速", "记录同步"};
inline constexpr std::array<std::string_view, 2> kRecordModeEntries{"手动模式", "自动模式"};
inline constexpr std::array<std::string_view, 2> kStartModeEntries{"立即启动", "定时启动"};
inline constexpr std::array<std::string_view, 4> kStopModeEntries{"存储器满停止", "定时停止",
                                                                  "先进先出", "按次数停止"};
inline constexpr std::string_view kManualStartText = "手动启动";
inline constexpr std::string_view kManualStopText = "手动停止";

// List indices; kNoSelection when a list shows nothing.
inline constexpr int kNoSelection = -1;
namespace RefreshEntry {
inline constexpr int Fast = 0, RecordSynchronous = 1;
}
namespace RecordModeEntry {
inline constexpr int Manual = 0, Automatic = 1;
}
namespace StartEntry {
inline constexpr int Immediate = 0, Timed = 1;
}
namespace StopEntry {
inline constexpr int MemoryFull = 0, Timed = 1, FirstInFirstOut = 2, ByCount = 3;
}

// The names boxes hold at most this many characters.
inline constexpr int kTextFieldCharacters = 15;
// Record-synchronous refresh needs at least this interval.
inline constexpr int kSyncMinimumSeconds = 10;

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int seconds() const { return hour * 3600 + minute * 60 + second; }
    bool operator==(const TimeOfDay&) const = default;
};

// A date picker's date with a time picker's time, in the PC's local time.
struct CalendarMoment {
    int year = 2000;
    int month = 1;
    int day = 1;
    TimeOfDay time;
    bool operator==(const CalendarMoment&) const = default;
};

struct Page1Entries {
    std::string userName;  // UTF-8
    std::string title;
};

struct Page2Entries {
    int refresh = RefreshEntry::Fast;
    TimeOfDay interval;
};

struct Page3Entries {
    int recordMode = RecordModeEntry::Manual;
    int start = kNoSelection;
    CalendarMoment startMoment;
    int stop = kNoSelection;
    CalendarMoment stopMoment;
    std::string countText;  // the count box
};

struct AlarmRowEntries {
    bool enabled = false;  // the channel is on; rows of other channels are not read
    bool alarmOn = false;  // "开启"
    std::string upperText;
    std::string lowerText;
};

struct Page4Entries {
    std::array<AlarmRowEntries, 8> rows;  // channel 1..8
};

struct WizardEntries {
    Page1Entries page1;
    Page2Entries page2;
    Page3Entries page3;
    Page4Entries page4;
};

// The first `limit` characters of UTF-8 text, after removing trailing white space.
std::string trimmedCharacters(std::string_view utf8, int limit);

// The pages as the wizard fills them on opening: names from the copy, the refresh and interval
// (hours taken modulo 24; a record-synchronous interval below 00:00:10 lifted to it), the modes,
// both moments at `now` (the block's timed moments are not shown), the stop count and the alarm
// rows of the channels in the channel list.
WizardEntries wizardEntriesFrom(const DeviceParameterBlock& copy, const CalendarMoment& now);

// The page 2 rule, run when a refresh entry is selected: the interval last exchanged with the
// picker, lifted to 00:00:10 when record-synchronous is selected and it is below that.
TimeOfDay intervalAfterRefreshChoice(int refresh, const TimeOfDay& kept);

// Shown and enabled states of page 3's controls that the page's rules move.
struct Page3Controls {
    bool startListShown = true;
    bool startListEnabled = true;
    bool manualStartShown = false;  // the read-only "手动启动" box in the start list's place
    bool startPickersEnabled = true;
    bool stopListShown = true;
    bool stopListEnabled = true;
    bool manualStopShown = false;  // the read-only "手动停止" box in the stop list's place
    bool stopTimeShown = true;     // "停止时间：" with its two pickers
    bool stopPickersEnabled = true;
    bool countShown = false;  // "停止次数：" with the count box, in the stop time's place
    bool countEnabled = true;
    bool operator==(const Page3Controls&) const = default;
};

// Page 3's rules, run on opening and whenever one of its lists changes. Some states are left as
// they were (a manual record mode does not touch what the stop place shows; stop modes other than
// timed and by count do not change it either), so the current states come in.
Page3Controls applyPage3Rules(Page3Controls controls, const Page3Entries& entries);

// The calendar moment of a time as the PC's local time.
CalendarMoment calendarMomentOf(int64_t seconds);

}  // namespace durarodi
