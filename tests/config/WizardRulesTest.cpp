// The wizard's pages filled from a block, the rules between page controls, and the checks that
// take the entries into the copy or refuse them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/EntryParsing.h"
#include "config/WizardPages.h"
#include "config/WizardRules.h"
#include "platform/TextCodec.h"

namespace durarodi {
namespace {

// A fixed current moment, so that the date and time pickers have a known value.
const CalendarMoment kNow{2026, 3, 14, TimeOfDay{9, 26, 53}};

// A recording logger with channels 1, 3 and 8 on, as connect leaves the logger's block.
DeviceParameterBlock connectedBlock() {
    DeviceParameterBlock b{};
    writeGbkField("冷库一号", b.userName, sizeof b.userName);
    writeGbkField("Store 7", b.title, sizeof b.title);
    b.recordMode = RecordMode::Automatic;
    b.startMode = StartMode::Immediate;
    b.stopMode = StopMode::MemoryFull;
    b.displayRefresh = DisplayRefresh::Fast;
    putBe32(b.recordInterval, 600);
    putBe16(b.stopCount, 1234);
    // 0x85 sets bits 0, 2 and 7, so channels 1, 3 and 8 are on. deriveChannelList fills the
    // channel list as connecting does.
    b.channelMask = b.enabledChannels = 0x85;
    deriveChannelList(b);
    b.alarmEnabled[0] = 1;
    b.alarmEnabled[2] = 2;  // anything but 1 is off
    // Limits are stored in tenths: 85 is shown as 8.5, -125 as -12.5, and 900 as 90, since a zero
    // fraction is dropped.
    putLe16s(b.alarmUpper[0], 85);
    putLe16s(b.alarmLower[0], -125);
    putLe16s(b.alarmUpper[2], 900);
    putLe16s(b.alarmLower[2], 200);
    putLe16s(b.alarmUpper[7], 0);
    putLe16s(b.alarmLower[7], 0);
    return b;
}

TEST(WizardFilling, PagesShowTheCopyWithPickersAtNow) {
    const WizardEntries e = wizardEntriesFrom(connectedBlock(), kNow);
    EXPECT_EQ(e.page1.userName, "冷库一号");
    EXPECT_EQ(e.page1.title, "Store 7");
    EXPECT_EQ(e.page2.refresh, RefreshEntry::Fast);
    EXPECT_EQ(e.page2.interval, (TimeOfDay{0, 10, 0}));
    EXPECT_EQ(e.page3.recordMode, RecordModeEntry::Automatic);
    EXPECT_EQ(e.page3.start, StartEntry::Immediate);
    EXPECT_EQ(e.page3.stop, StopEntry::MemoryFull);
    // Both pickers start at the current moment, not at the times held in the block.
    EXPECT_EQ(e.page3.startMoment, kNow);
    EXPECT_EQ(e.page3.stopMoment, kNow);
    EXPECT_EQ(e.page3.countText, "1234");
    const AlarmRowEntries& one = e.page4.rows[0];
    EXPECT_TRUE(one.enabled);
    EXPECT_TRUE(one.alarmOn);
    EXPECT_EQ(one.upperText, "8.5");
    EXPECT_EQ(one.lowerText, "-12.5");
    EXPECT_TRUE(e.page4.rows[2].enabled);
    EXPECT_FALSE(e.page4.rows[2].alarmOn);
    EXPECT_EQ(e.page4.rows[2].upperText, "90");
    EXPECT_TRUE(e.page4.rows[7].enabled);
    // Channels whose bit is clear in the mask are off.
    for (int k : {1, 3, 4, 5, 6})
        EXPECT_FALSE(e.page4.rows[static_cast<size_t>(k)].enabled) << k;
}

TEST(WizardFilling, NamesLoseTrailingBlanksAndKeepFifteenCharacters) {
    DeviceParameterBlock b{};
    // 15 Chinese characters fill all 30 bytes.
    writeGbkField("一二三四五六七八九十甲乙丙丁戊", b.userName, sizeof b.userName);
    // 26 letters and two spaces: only the first fifteen characters reach the entry.
    writeGbkField("abcdefghijklmnopqrstuvwxyz  ", b.title, sizeof b.title);
    WizardEntries e = wizardEntriesFrom(b, kNow);
    EXPECT_EQ(e.page1.userName, "一二三四五六七八九十甲乙丙丁戊");
    EXPECT_EQ(e.page1.title, "abcdefghijklmno");
    // Trailing blanks, the tab included, are trimmed.
    writeGbkField("Name   \t", b.userName, sizeof b.userName);
    EXPECT_EQ(wizardEntriesFrom(b, kNow).page1.userName, "Name");
}

TEST(WizardFilling, ListSelectionsFollowTheCodes) {
    struct Case {
        uint8_t recordMode, startMode, stopMode;
        int record, start, stop;
    };
    // Start codes: 2 is timed, 3 has no selection, 0 and 9 are immediate. Stop codes: 2 is timed,
    // 3 is first in first out, 4 is by count, 0 and 5 have no selection. Record mode 0 is manual
    // and any other code is automatic.
    const Case cases[] = {
        {1, 2, 2, RecordModeEntry::Automatic, StartEntry::Timed, StopEntry::Timed},
        {0, 3, 5, RecordModeEntry::Manual, kNoSelection, kNoSelection},
        {7, 0, 3, RecordModeEntry::Automatic, StartEntry::Immediate, StopEntry::FirstInFirstOut},
        {1, 9, 4, RecordModeEntry::Automatic, StartEntry::Immediate, StopEntry::ByCount},
        {1, 1, 0, RecordModeEntry::Automatic, StartEntry::Immediate, kNoSelection},
    };
    for (const Case& c : cases) {
        DeviceParameterBlock b{};
        b.recordMode = c.recordMode;
        b.startMode = c.startMode;
        b.stopMode = c.stopMode;
        const Page3Entries p = wizardEntriesFrom(b, kNow).page3;
        EXPECT_EQ(p.recordMode, c.record) << int(c.recordMode);
        EXPECT_EQ(p.start, c.start) << int(c.startMode);
        EXPECT_EQ(p.stop, c.stop) << int(c.stopMode);
    }
}

TEST(WizardFilling, IntervalPickerTakesHoursModuloADayAndSyncLiftsShortIntervals) {
    struct Case {
        uint8_t refresh;
        uint32_t seconds;
        TimeOfDay shown;
    };
    // Sync raises anything under 10 s to 10 s and keeps 11 s as it is. 90061 s is 25 h 1 min 1 s,
    // and the picker shows 01:01:01.
    const Case cases[] = {
        {DisplayRefresh::Fast, 5, {0, 0, 5}},
        {DisplayRefresh::RecordSynchronous, 5, {0, 0, 10}},
        {DisplayRefresh::RecordSynchronous, 0, {0, 0, 10}},
        {DisplayRefresh::RecordSynchronous, 11, {0, 0, 11}},
        {DisplayRefresh::Fast, 86399, {23, 59, 59}},
        {DisplayRefresh::Fast, 90061, {1, 1, 1}},
        {7, 3, {0, 0, 3}},  // any code but 0x80 is fast
    };
    for (const Case& c : cases) {
        DeviceParameterBlock b{};
        b.displayRefresh = c.refresh;
        putBe32(b.recordInterval, c.seconds);
        EXPECT_EQ(wizardEntriesFrom(b, kNow).page2.interval, c.shown) << c.seconds;
    }
}

TEST(WizardPage2Rule, ChoosingSyncLiftsTheKeptIntervalOnly) {
    // Only the sync choice changes the interval, and only when it is below 10 s.
    EXPECT_EQ(intervalAfterRefreshChoice(RefreshEntry::RecordSynchronous, {0, 0, 5}),
              (TimeOfDay{0, 0, 10}));
    EXPECT_EQ(intervalAfterRefreshChoice(RefreshEntry::RecordSynchronous, {0, 0, 10}),
              (TimeOfDay{0, 0, 10}));
    EXPECT_EQ(intervalAfterRefreshChoice(RefreshEntry::RecordSynchronous, {0, 1, 0}),
              (TimeOfDay{0, 1, 0}));
    EXPECT_EQ(intervalAfterRefreshChoice(RefreshEntry::Fast, {0, 0, 5}), (TimeOfDay{0, 0, 5}));
}

TEST(WizardPage3Rules, ModesMoveTheListsPickersAndCountBox) {
    // Four entry sets are built, each copied from the one before: manual, timed, by count, and
    // first in first out.
    Page3Entries manual;
    manual.recordMode = RecordModeEntry::Manual;
    Page3Entries timed;
    timed.recordMode = RecordModeEntry::Automatic;
    timed.start = StartEntry::Timed;
    timed.stop = StopEntry::Timed;
    Page3Entries count = timed;
    count.start = StartEntry::Immediate;
    count.stop = StopEntry::ByCount;
    Page3Entries fifo = count;
    fifo.stop = StopEntry::FirstInFirstOut;

    // applyPage3Rules starts from the previous controls. Manual mode starts here from default
    // controls.
    const Page3Controls m = applyPage3Rules({}, manual);
    EXPECT_FALSE(m.startListShown || m.stopListShown);
    EXPECT_TRUE(m.manualStartShown && m.manualStopShown);
    EXPECT_FALSE(m.startListEnabled || m.startPickersEnabled || m.stopListEnabled ||
                 m.stopPickersEnabled || m.countEnabled);
    EXPECT_TRUE(m.stopTimeShown) << "manual mode leaves the stop place as it was";

    const Page3Controls t = applyPage3Rules(m, timed);
    EXPECT_TRUE(t.startListShown && t.stopListShown && t.startListEnabled && t.stopListEnabled);
    EXPECT_FALSE(t.manualStartShown || t.manualStopShown);
    EXPECT_TRUE(t.startPickersEnabled && t.stopTimeShown && t.stopPickersEnabled);
    EXPECT_FALSE(t.countShown || t.countEnabled);

    // Stop by count hides the stop time, disables its pickers and shows the count box. An
    // immediate start disables the start pickers.
    const Page3Controls c = applyPage3Rules(t, count);
    EXPECT_FALSE(c.startPickersEnabled);
    EXPECT_FALSE(c.stopTimeShown || c.stopPickersEnabled);
    EXPECT_TRUE(c.countShown && c.countEnabled);

    // Another stop mode disables both and keeps showing what the previous mode showed.
    const Page3Controls f = applyPage3Rules(c, fifo);
    EXPECT_TRUE(f.countShown);
    EXPECT_FALSE(f.stopTimeShown || f.countEnabled || f.stopPickersEnabled);
    // Coming from the timed controls, first in first out keeps the stop time shown but disables
    // everything.
    const Page3Controls f2 = applyPage3Rules(t, fifo);
    EXPECT_TRUE(f2.stopTimeShown);
    EXPECT_FALSE(f2.countShown || f2.countEnabled || f2.stopPickersEnabled);
}

// ---- checks ----

WizardEntries entriesOf(const DeviceParameterBlock& b) {
    return wizardEntriesFrom(b, kNow);
}

TEST(WizardPage2Check, SyncNeedsTenSecondsFastTakesAnything) {
    struct Case {
        int refresh;
        TimeOfDay interval;
        bool passes;
    };
    // The sync limit is inclusive: 9 s fails and 10 s passes.
    const Case cases[] = {
        {RefreshEntry::RecordSynchronous, {0, 0, 9}, false},
        {RefreshEntry::RecordSynchronous, {0, 0, 10}, true},
        {RefreshEntry::Fast, {0, 0, 0}, true},
        {RefreshEntry::Fast, {23, 59, 59}, true},
    };
    for (const Case& c : cases) {
        DeviceParameterBlock copy{};
        WizardPlan plan;
        // A passing check puts the interval in the plan and the refresh code in the copy: 1 for
        // fast, 0x80 for sync.
        const CheckResult r = checkPage2(copy, Page2Entries{c.refresh, c.interval}, plan);
        EXPECT_EQ(r.passed, c.passes) << c.interval.seconds();
        if (!c.passes) {
            EXPECT_EQ(r.message, "“显示刷新”为记录同步时记录间隔不能小于10秒");
            continue;
        }
        EXPECT_EQ(plan.recordInterval, static_cast<uint32_t>(c.interval.seconds()));
        EXPECT_EQ(copy.displayRefresh, c.refresh == RefreshEntry::Fast ? 1 : 0x80);
    }
}

TEST(WizardPage3Check, ManualModeSetsTheManualCodesAndReadsNothingElse) {
    DeviceParameterBlock copy = connectedBlock();
    Page3Entries p = entriesOf(copy).page3;
    // Manual mode writes codes 0, 3 and 5 whatever the lists say. It passes with a count that is
    // not a number and leaves the stored count at 1234.
    p.recordMode = RecordModeEntry::Manual;
    p.countText = "not a number";
    p.start = StartEntry::Timed;
    const CheckResult r = checkPage3(copy, p);
    ASSERT_TRUE(r.passed) << r.message;
    EXPECT_EQ(copy.recordMode, 0);
    EXPECT_EQ(copy.startMode, 3);
    EXPECT_EQ(copy.stopMode, 5);
    EXPECT_EQ(stopCountOf(copy), 1234) << "the count is not taken";
}

TEST(WizardPage3Check, TimedStopBeforeTheStartBecomesTheStart) {
    DeviceParameterBlock copy = connectedBlock();
    Page3Entries p = entriesOf(copy).page3;
    p.start = StartEntry::Timed;
    p.stop = StopEntry::Timed;
    // A stop an hour before the start is moved to the start moment.
    p.startMoment = CalendarMoment{2026, 7, 1, TimeOfDay{12, 0, 0}};
    p.stopMoment = CalendarMoment{2026, 7, 1, TimeOfDay{11, 0, 0}};
    ASSERT_TRUE(checkPage3(copy, p).passed);
    // LoggerTime keeps a two-digit year. The first 6 bytes of the block's times are compared with
    // it.
    const LoggerTime start{26, 7, 1, 12, 0, 0};
    EXPECT_EQ(std::memcmp(&copy.timedStartTime, &start, 6), 0);
    EXPECT_EQ(std::memcmp(&copy.timedStopTime, &start, 6), 0);
    EXPECT_EQ(copy.startMode, StartMode::Timed);
    EXPECT_EQ(copy.stopMode, StopMode::Timed);

    // A stop after the start is kept as entered.
    p.stopMoment = CalendarMoment{2026, 7, 2, TimeOfDay{0, 0, 1}};
    ASSERT_TRUE(checkPage3(copy, p).passed);
    const LoggerTime stop{26, 7, 2, 0, 0, 1};
    EXPECT_EQ(std::memcmp(&copy.timedStopTime, &stop, 6), 0);
}

TEST(WizardPage3Check, StopCountRules) {
    struct Case {
        int stop;
        const char* count;
        bool passes;
        const char* message;
        uint16_t kept;
        uint8_t stopMode;
    };
    // The count is read for every stop choice. By count refuses more than 65535, while other
    // choices store at most 65535, so 70000 becomes 65535. No selection writes code 5. Spaces
    // around the number are accepted, but decimals, negatives, trailing letters and an empty box
    // are refused.
    const Case cases[] = {
        {StopEntry::ByCount, "70000", false, "停止次数不能超过65535", 0, 0},
        {StopEntry::ByCount, "65535", true, "", 65535, 4},
        {StopEntry::FirstInFirstOut, "70000", true, "", 65535, 3},
        {StopEntry::MemoryFull, "0", true, "", 0, 1},
        {kNoSelection, "12", true, "", 12, 5},
        {StopEntry::ByCount, " 42 ", true, "", 42, 4},
        {StopEntry::ByCount, "1.5", false, "Please enter an integer.", 0, 0},
        {StopEntry::Timed, "", false, "Please enter an integer.", 0, 0},
        {StopEntry::ByCount, "-3", false, "Please enter an integer.", 0, 0},
        {StopEntry::ByCount, "12ab", false, "Please enter an integer.", 0, 0},
    };
    for (const Case& c : cases) {
        DeviceParameterBlock copy = connectedBlock();
        Page3Entries p = entriesOf(copy).page3;
        p.stop = c.stop;
        p.countText = c.count;
        const CheckResult r = checkPage3(copy, p);
        EXPECT_EQ(r.passed, c.passes) << c.count;
        EXPECT_EQ(r.message, c.message) << c.count;
        if (c.passes) {
            EXPECT_EQ(stopCountOf(copy), c.kept) << c.count;
            EXPECT_EQ(copy.stopMode, c.stopMode) << c.count;
        }
    }
}

TEST(WizardPage4Check, LimitsOfTheChannelsOnAreCheckedAndTruncated) {
    DeviceParameterBlock copy = connectedBlock();
    Page4Entries p = entriesOf(copy).page4;
    // Row fields are enabled, alarm on, upper text and lower text. 12.34 becomes 123 tenths by
    // truncation, -0.05 becomes 0, and -3276.8 becomes -32768.
    p.rows[0] = {true, false, "12.34", "-0.05"};
    p.rows[2] = {true, true, "2.3", "2.3"};  // equal limits pass
    p.rows[7] = {true, true, "-12.5", "-3276.8"};
    p.rows[1] = {false, true, "junk", "junk"};  // channel 2 is off: not read
    WizardPlan plan;
    const CheckResult r = checkPage4(copy, p, plan);
    ASSERT_TRUE(r.passed) << r.message;
    // Three rows are enabled: channels 1, 3 and 8.
    EXPECT_EQ(plan.channelsOn, 3);
    EXPECT_EQ(le16s(copy.alarmUpper[0]), 123);
    EXPECT_EQ(le16s(copy.alarmLower[0]), 0);
    // A row with the alarm off stores 0.
    EXPECT_EQ(copy.alarmEnabled[0], 0);
    EXPECT_EQ(le16s(copy.alarmUpper[2]), 23);
    EXPECT_EQ(copy.alarmEnabled[2], 1);
    EXPECT_EQ(le16s(copy.alarmUpper[7]), -125);
    EXPECT_EQ(le16s(copy.alarmLower[7]), -32768);
    EXPECT_EQ(copy.alarmEnabled[1], 0);
}

TEST(WizardPage4Check, RefusalsNameTheirChannelAndChangeNothing) {
    struct Row {
        int k = -1;  // -1: no change
        const char* upper = "";
        const char* lower = "";
    };
    struct Case {
        Row row;
        Row second;  // a later row changed too
        const char* message;
    };
    // 3276.8 gives 32768, above the 16-bit maximum, and -3276.9 falls below -32768. A lower limit
    // of 1.01 is above an upper limit of 1, so that row is refused.
    const Case cases[] = {
        {{2, "10.0", "20.0"}, {}, "通道3报警下限不能大于上限"},
        {{7, "1", "1.01"}, {}, "通道8报警下限不能大于上限"},
        {{0, "abc", "1"}, {}, "Please enter a number."},
        {{2, "1", ""}, {}, "Please enter a number."},
        {{0, "3276.8", "0"}, {}, "通道1报警限值超出范围"},
        {{7, "0", "-3276.9"}, {}, "通道8报警限值超出范围"},
        // Every row is taken before any is judged: a later box without a number comes first.
        {{0, "5", "9"}, {2, "abc", "1"}, "Please enter a number."},
        {{0, "3276.8", "0"}, {7, "1", "x"}, "Please enter a number."},
        // Judged in channel order: the range of channel 1 before the order of channel 3.
        {{0, "3276.8", "0"}, {2, "1", "2"}, "通道1报警限值超出范围"},
        {{0, "1", "2"}, {7, "0", "-3276.9"}, "通道1报警下限不能大于上限"},
    };
    for (const Case& c : cases) {
        DeviceParameterBlock copy = connectedBlock();
        // A refusal must leave the copy unchanged, byte for byte.
        const DeviceParameterBlock before = copy;
        Page4Entries p = entriesOf(copy).page4;
        // Applies one or two row changes. Rows with k = -1 are skipped.
        for (const Row& row : {c.row, c.second}) {
            if (row.k < 0)
                continue;
            p.rows[static_cast<size_t>(row.k)].upperText = row.upper;
            p.rows[static_cast<size_t>(row.k)].lowerText = row.lower;
        }
        WizardPlan plan;
        const CheckResult r = checkPage4(copy, p, plan);
        EXPECT_FALSE(r.passed) << c.message;
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(std::memcmp(&copy, &before, sizeof copy), 0) << c.message;
    }
}

// Page 1 is taken even when page 2 fails. Pages 2, 3 and 4 are checked in that order, and checking
// stops at the first refusal.
TEST(WizardChecks, PagesAreCheckedInOrderAndPage1IsTakenFirst) {
    DeviceParameterBlock copy = connectedBlock();
    WizardEntries e = entriesOf(copy);
    e.page1.userName = "新用户";
    e.page2 = {RefreshEntry::RecordSynchronous, {0, 0, 9}};
    e.page3.stop = StopEntry::ByCount;
    e.page3.countText = "70000";
    e.page4.rows[2].lowerText = "1000";
    WizardPlan plan;
    EXPECT_EQ(checkWizard(copy, e, plan).message, "“显示刷新”为记录同步时记录间隔不能小于10秒");
    EXPECT_EQ(userNameText(copy), "新用户");
    e.page2.interval = {0, 10, 0};
    // The next entry is fixed only after each message has been seen, so every check is reached in
    // turn.
    EXPECT_EQ(checkWizard(copy, e, plan).message, "停止次数不能超过65535");
    e.page3.countText = "7";
    EXPECT_EQ(checkWizard(copy, e, plan).message, "通道3报警下限不能大于上限");
    e.page4.rows[2].lowerText = "10";
    const CheckResult r = checkWizard(copy, e, plan);
    EXPECT_TRUE(r.passed) << r.message;
    // 10 min is 600 s.
    EXPECT_EQ(plan.recordInterval, 600u);
    EXPECT_EQ(recordIntervalOf(copy), 600u) << "the interval is stored by the write step";
}

TEST(EntryParsing, NumbersAndIntegersAsTheBoxesReadThem) {
    // Surrounding spaces, a sign, an exponent and a leading dot are accepted.
    const std::pair<const char*, double> numbers[] = {
        {"12.34", 12.34}, {" -0.05 ", -0.05}, {"+7", 7.0}, {"1e2", 100.0}, {".5", 0.5}};
    for (const auto& [text, expected] : numbers) {
        double v = 0;
        EXPECT_TRUE(parseNumberEntry(text, v)) << text;
        EXPECT_DOUBLE_EQ(v, expected) << text;
    }
    // An empty box, a comma, repeated signs or dots, inf, nan and overflow past a double are
    // refused.
    for (const char* text : {"", " ", "1,5", "abc", "1.2.3", "inf", "nan", "--1", "+-1", "1e999"}) {
        double v = 0;
        EXPECT_FALSE(parseNumberEntry(text, v)) << text;
    }
    int64_t i = 0;
    // The full int64 range is accepted, and one past the maximum is refused.
    EXPECT_TRUE(parseIntegerEntry("-9223372036854775808", i));
    EXPECT_EQ(i, INT64_MIN);
    EXPECT_FALSE(parseIntegerEntry("9223372036854775808", i));
    for (const char* text : {"", "1.0", "1e3", "0x10", "12 3"})
        EXPECT_FALSE(parseIntegerEntry(text, i)) << text;
    EXPECT_EQ(enterIntegerBetweenMessage(1, 1439), "Please enter an integer between 1 and 1439.");
    // Numbers are written in shortest form with no trailing zero fraction.
    EXPECT_EQ(numberEntryText(-12.5), "-12.5");
    EXPECT_EQ(numberEntryText(12.3), "12.3");
    EXPECT_EQ(numberEntryText(8), "8");
}

}  // namespace
}  // namespace durarodi
