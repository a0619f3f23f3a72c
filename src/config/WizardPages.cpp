// Filling the wizard's pages from the block copy, and the rules between their controls.
#include "config/WizardPages.h"

#include <algorithm>
#include <ctime>

#include "config/EntryParsing.h"
#include "platform/LocalTime.h"

namespace durarodi {

namespace {

// Bytes of the UTF-8 character that starts with `lead`.
size_t characterLength(unsigned char lead) {
    // A byte below 0x80 is a whole ASCII character.
    if (lead < 0x80)
        return 1;
    // Lead bits 110xxxxx start a 2-byte character, 1110xxxx a 3-byte one and 11110xxx a 4-byte
    // one.
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // Continuation bytes and invalid leads count as one byte, so the walk always moves forward.
    return 1;
}

std::string limitText(int16_t tenths) {
    return numberEntryText(valueFromTenths(tenths));
}

}  // namespace

std::string trimmedCharacters(std::string_view utf8, int limit) {
    // Only trailing white space goes; leading white space stays. Empty or all-blank text gives
    // npos and so an empty result.
    const size_t end = utf8.find_last_not_of(" \t\r\n\f\v");
    utf8 = end == std::string_view::npos ? std::string_view{} : utf8.substr(0, end + 1);
    size_t at = 0;
    // The loop counts characters, not bytes. A limit of 0 or below gives an empty string.
    for (int count = 0; count < limit && at < utf8.size(); ++count)
        at += characterLength(static_cast<unsigned char>(utf8[at]));
    // A multibyte character cut off at the end can push `at` past the end, so it is clamped. For
    // example, "ab" plus a lone 0xE4 byte with limit 3 moves `at` to 1, then 2, then 5, and 5 is
    // clamped to 3.
    return std::string(utf8.substr(0, std::min(at, utf8.size())));
}

CalendarMoment calendarMomentOf(int64_t seconds) {
    std::tm parts{};
    splitLocalTime(seconds, parts);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values.
    return CalendarMoment{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                          TimeOfDay{parts.tm_hour, parts.tm_min, parts.tm_sec}};
}

TimeOfDay intervalAfterRefreshChoice(int refresh, const TimeOfDay& kept) {
    // Only record-synchronous lifts a short interval; a fast refresh keeps any interval, 0
    // included.
    if (refresh == RefreshEntry::RecordSynchronous && kept.seconds() < kSyncMinimumSeconds)
        return TimeOfDay{0, 0, kSyncMinimumSeconds};
    return kept;
}

WizardEntries wizardEntriesFrom(const DeviceParameterBlock& copy, const CalendarMoment& now) {
    WizardEntries e;
    e.page1.userName = trimmedCharacters(userNameText(copy), kTextFieldCharacters);
    e.page1.title = trimmedCharacters(titleText(copy), kTextFieldCharacters);

    // Any refresh code other than record-synchronous shows as fast.
    e.page2.refresh = copy.displayRefresh == DisplayRefresh::RecordSynchronous
                          ? RefreshEntry::RecordSynchronous
                          : RefreshEntry::Fast;
    const uint32_t interval = recordIntervalOf(copy);
    // The picker cannot show a day or more, so hours wrap. For example, 90061 s is 25 h 1 min 1 s
    // and shows as 01:01:01.
    const TimeOfDay picker{static_cast<int>(interval / 3600 % 24),
                           static_cast<int>(interval / 60 % 60), static_cast<int>(interval % 60)};
    e.page2.interval = intervalAfterRefreshChoice(e.page2.refresh, picker);

    Page3Entries& p3 = e.page3;
    // Any record mode code other than Manual shows as automatic.
    p3.recordMode = copy.recordMode != RecordMode::Manual ? RecordModeEntry::Automatic
                                                          : RecordModeEntry::Manual;
    // A manual start leaves the start list blank; any start code that is neither timed nor manual
    // shows as immediate.
    if (copy.startMode == StartMode::Timed)
        p3.start = StartEntry::Timed;
    else if (copy.startMode == StartMode::Manual)
        p3.start = kNoSelection;
    else
        p3.start = StartEntry::Immediate;
    // A stop code in the range shows as the entry one below it, the reverse of the wizard checks'
    // entry + 1. Codes outside the range leave the list blank.
    p3.stop = copy.stopMode >= StopMode::MemoryFull && copy.stopMode <= StopMode::ByCount
                  ? copy.stopMode - 1
                  : kNoSelection;
    // The block's timed moments are not shown; both pickers start at `now`.
    p3.startMoment = now;
    p3.stopMoment = now;
    p3.countText = std::to_string(stopCountOf(copy));

    // Rows are indexed by the channel code held in the list, not by list position. At most 8 list
    // entries are read, and codes outside 0..7 are skipped.
    for (int i = 0; i < copy.channelCount && i < 8; ++i) {
        const int k = copy.channelList[i];
        if (k < 0 || k >= 8)
            continue;
        AlarmRowEntries& row = e.page4.rows[static_cast<size_t>(k)];
        row.enabled = true;
        // Only the value 1 counts as on.
        row.alarmOn = copy.alarmEnabled[k] == 1;
        // The limits are stored as little-endian signed tenths and shown as numbers.
        row.upperText = limitText(le16s(copy.alarmUpper[k]));
        row.lowerText = limitText(le16s(copy.alarmLower[k]));
    }
    return e;
}

Page3Controls applyPage3Rules(Page3Controls c, const Page3Entries& entries) {
    if (entries.recordMode != RecordModeEntry::Automatic) {
        c.startListEnabled = false;
        c.startPickersEnabled = false;
        c.stopListEnabled = false;
        c.stopPickersEnabled = false;
        c.countEnabled = false;
        c.startListShown = false;
        c.stopListShown = false;
        c.manualStartShown = true;
        c.manualStopShown = true;
        // Returns before the stop place is touched, so stopTimeShown and countShown keep their
        // previous values.
        return c;
    }
    c.startListEnabled = c.stopListEnabled = true;
    c.startListShown = c.stopListShown = true;
    c.manualStartShown = c.manualStopShown = false;
    // The start pickers are enabled only for a timed start; immediate and no selection disable
    // them.
    c.startPickersEnabled = entries.start == StartEntry::Timed;
    if (entries.stop == StopEntry::ByCount) {
        c.stopTimeShown = false;
        c.countShown = true;
        c.stopPickersEnabled = false;
        c.countEnabled = true;
    } else if (entries.stop == StopEntry::Timed) {
        c.stopTimeShown = true;
        c.countShown = false;
        c.stopPickersEnabled = true;
        c.countEnabled = false;
    } else {
        // Memory-full, first-in-first-out and no selection disable both, but leave which of the
        // stop time or the count is shown.
        c.stopPickersEnabled = false;
        c.countEnabled = false;
    }
    return c;
}

}  // namespace durarodi
