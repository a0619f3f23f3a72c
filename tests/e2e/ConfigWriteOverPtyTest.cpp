// The wizard's write sequence, the clock calibration and the alarm SMS actions against the
// emulated logger over a pty: the wire bytes come from the emulator's request log, the effect
// from its state and from a fresh connect.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/AlarmSmsSettings.h"
#include "config/ClockCalibration.h"
#include "config/ConfigWriteSequence.h"
#include "config/DeviceCommands.h"
#include "config/WizardRules.h"
#include "device/Clock.h"
#include "device/Frame.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "e2e/SmallLogger.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerState.h"
#include "platform/LocalTime.h"
#include "platform/PortMap.h"
#include "platform/TextCodec.h"

namespace durarodi {
namespace {

using Bytes = std::vector<uint8_t>;
using testing_support::smallLogger;

// The protocol's waits cut to a tenth: the emulator answers within a millisecond, so the tables
// of failing steps below stay quick. One test keeps the real waits.
class TenthClock : public Clock {
public:
    // Each wait is cut to a tenth plus one millisecond, so a 200 ms wait becomes 21 ms and a zero
    // wait still sleeps 1 ms. Only sleepMs is overridden here.
    void sleepMs(int milliseconds) override { steadyClock().sleepMs(milliseconds / 10 + 1); }
};

// The fixed time the clock provider hands the write sequence, so the 0x13 payload below is always
// {26, 3, 14, 9, 26, 53} whatever the machine's clock says.
const LoggerTime kClockTime{26, 3, 14, 9, 26, 53};

class ConfigOverPty : public testing::Test {
protected:
    // Starts a fresh emulator and pins its pty path to a port number for this run. The
    // transactor's line lambda reads portNumber when it is called, not when it is built. The
    // default clock is the shared tenth clock.
    void serve(const LoggerState& state, Clock& clock = tenthClock) {
        emulator = std::make_unique<LoggerEmulator>(state);
        ASSERT_TRUE(emulator->start());
        portNumber = portMap().pinForThisRun(emulator->devicePath());
        ASSERT_GT(portNumber, 0);
        transactor = std::make_unique<Transactor>(port, clock, [this] {
            LineSettings line;
            line.portNumber = portNumber;
            return line;
        });
    }

    // The block as connect reads it, and the wizard's copy of it with its entries checked.
    DeviceParameterBlock connected() {
        // Connect fills the block the way the program does before the wizard runs.
        DeviceParameterBlock b{};
        EXPECT_TRUE(connectSequence(*transactor, b));
        // The log is cleared so that requests() and codes() show only the writes that come after
        // connect.
        emulator->clearRequestLog();
        return b;
    }

    int runWizard(DeviceParameterBlock& copy, const WizardEntries& entries,
                  int temperatureType = TemperatureType::Celsius) {
        // checkWizard turns the entries into a plan and may change the copy. A failed check is
        // reported, but the sequence still runs so the result code stays visible.
        WizardPlan plan;
        const CheckResult check = checkWizard(copy, entries, plan);
        EXPECT_TRUE(check.passed) << check.message;
        // The sequence writes in a fixed order, and the first refused step ends it. The lambda
        // supplies the calibration time sent with 0x13.
        ConfigWriteSequence sequence(*transactor, temperatureType, [] { return kClockTime; });
        return sequence.run(copy, plan);
    }

    // Each logged request as its command code and payload, in arrival order, including the
    // transaction's repeats.
    std::vector<std::pair<int, Bytes>> requests() const {
        std::vector<std::pair<int, Bytes>> out;
        for (const LoggedRequest& r : emulator->requestLog())
            out.emplace_back(r.code(), r.payload());
        return out;
    }
    // The command codes in order; the transaction's repeats of a refused request count once.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const LoggedRequest& r : emulator->requestLog()) {
            // Only neighbours are merged, so a command sent twice in a row for real would also
            // show once.
            if (out.empty() || out.back() != r.code())
                out.push_back(r.code());
        }
        return out;
    }

    // Shared by every test, because serve takes it as a default argument.
    static inline TenthClock tenthClock;
    std::unique_ptr<LoggerEmulator> emulator;
    int portNumber = 0;
    SerialPort port;
    std::unique_ptr<Transactor> transactor;
};

// Names the same moment as kClockTime, with a four-digit year.
const CalendarMoment kNow{2026, 3, 14, TimeOfDay{9, 26, 53}};

TEST_F(ConfigOverPty, AutomaticTimedConfigurationGoesOutByteForByteAndReadsBack) {
    // This test keeps the real waits, so the protocol's timing is checked at full length once.
    serve(smallLogger(), steadyClock());  // the real waits of the protocol
    DeviceParameterBlock copy = connected();
    WizardEntries e = wizardEntriesFrom(copy, kNow);
    e.page1 = {"二号库", "Cold room"};
    // Record-synchronous refresh with a 10-minute interval. It goes out as 0x20 {0x80} and as 600
    // s in four big-endian bytes {0, 0, 0x02, 0x58}.
    e.page2 = {RefreshEntry::RecordSynchronous, {0, 10, 0}};
    e.page3.start = StartEntry::Timed;
    e.page3.startMoment = {2026, 3, 15, {8, 0, 0}};
    e.page3.stop = StopEntry::Timed;
    e.page3.stopMoment = {2026, 3, 20, {18, 30, 0}};
    // Row 1 and row 3 alarms go out in tenths. For row 1, 12.34 becomes 123 (0x007B) and -0.05
    // becomes 0. For row 3, 95 becomes 0x03B6 (950) and -12.5 becomes 0xFF83 (-125).
    e.page4.rows[0] = {true, true, "12.34", "-0.05"};
    e.page4.rows[2] = {true, false, "95", "-12.5"};

    ASSERT_EQ(runWizard(copy, e), ConfigResult::Ok);

    // The user name in GBK at offset 0 and the title at offset 30, each in a zero-padded 30-byte
    // field.
    Bytes text(60, 0);
    const std::string user = utf8ToGbk("二号库");
    std::memcpy(text.data(), user.data(), user.size());
    std::memcpy(text.data() + 30, "Cold room", 9);
    const std::vector<std::pair<int, Bytes>> expected{
        {0x11, text},
        {0x20, {0x80}},
        {0x16, {0, 0, 0x02, 0x58}},
        {0x21, {1}},
        {0x14, {2, 26, 3, 15, 8, 0, 0}},
        {0x15, {2, 26, 3, 20, 18, 30, 0}},
        {0x1F, {1, 0x00, 0x00, 0x00, 0x7B, 0, 0xFF, 0x83, 0x03, 0xB6}},
        {0x13, {26, 3, 14, 9, 26, 53}},
        {0x23, {0x11}},
    };
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(recordIntervalOf(copy), 600u);

    // What a following connect (or `info`) shows.
    ASSERT_TRUE(applySettings(*transactor));
    DeviceParameterBlock after{};
    ASSERT_TRUE(connectSequence(*transactor, after));
    EXPECT_EQ(userNameText(after), "二号库");
    EXPECT_EQ(titleText(after), "Cold room");
    EXPECT_EQ(after.displayRefresh, 0x80);
    EXPECT_EQ(recordIntervalOf(after), 600u);
    EXPECT_EQ(after.startMode, StartMode::Timed);
    EXPECT_EQ(after.stopMode, StopMode::Timed);
    const LoggerTime start{26, 3, 15, 8, 0, 0}, stop{26, 3, 20, 18, 30, 0};
    // Timed start and stop times compare as their six raw bytes: year in two digits, month, day,
    // hour, minute, second.
    EXPECT_EQ(std::memcmp(&after.timedStartTime, &start, 6), 0);
    EXPECT_EQ(std::memcmp(&after.timedStopTime, &stop, 6), 0);
    EXPECT_EQ(after.workState, 0) << "a timed start waits";
    EXPECT_EQ(after.alarmEnabled[0], 1);
    EXPECT_EQ(le16s(after.alarmUpper[0]), 123);
    EXPECT_EQ(le16s(after.alarmLower[0]), 0);
    EXPECT_EQ(after.alarmEnabled[2], 0);
}

TEST_F(ConfigOverPty, ManualModeSendsOneByteModesWhateverThePickersShow) {
    serve(smallLogger());
    DeviceParameterBlock copy = connected();
    WizardEntries e = wizardEntriesFrom(copy, kNow);
    // In manual record mode, the start picker (Timed) and stop picker (ByCount) are ignored, and
    // the unparsable count text is never read.
    e.page3.recordMode = RecordModeEntry::Manual;
    e.page3.start = StartEntry::Timed;
    e.page3.stop = StopEntry::ByCount;
    e.page3.countText = "junk";
    ASSERT_EQ(runWizard(copy, e, TemperatureType::Fahrenheit), ConfigResult::Ok);
    const auto sent = requests();
    // The same nine commands as the automatic case.
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[8], (std::pair<int, Bytes>{0x23, {0xAA}})) << "the program's setting is sent";
    EXPECT_EQ(emulator->state().temperatureType, TemperatureType::Fahrenheit);
    // Manual mode sends a mode 0 on 0x21, and start and stop go out as the single bytes 3 and 5
    // with no time or count.
    EXPECT_EQ(sent[3], (std::pair<int, Bytes>{0x21, {0}}));
    EXPECT_EQ(sent[4], (std::pair<int, Bytes>{0x14, {3}}));
    EXPECT_EQ(sent[5], (std::pair<int, Bytes>{0x15, {5}}));
}

TEST_F(ConfigOverPty, StopByCountAndFifoClampSendTheirForms) {
    serve(smallLogger());
    DeviceParameterBlock copy = connected();
    WizardEntries e = wizardEntriesFrom(copy, kNow);
    e.page3.stop = StopEntry::ByCount;
    // The largest count that fits. It goes out after stop mode 4 as two big-endian bytes, 0xFF
    // 0xFF.
    e.page3.countText = "65535";
    ASSERT_EQ(runWizard(copy, e), ConfigResult::Ok);
    EXPECT_EQ(requests()[5], (std::pair<int, Bytes>{0x15, {4, 0xFF, 0xFF}}));
    EXPECT_EQ(requests()[4], (std::pair<int, Bytes>{0x14, {1}}));

    emulator->clearRequestLog();
    // FIFO stop sends mode 3 alone. The over-range count text is still clamped to 65535 in the
    // copy.
    e.page3.stop = StopEntry::FirstInFirstOut;
    e.page3.countText = "70000";
    ASSERT_EQ(runWizard(copy, e), ConfigResult::Ok);
    EXPECT_EQ(stopCountOf(copy), 65535);
    EXPECT_EQ(requests()[5], (std::pair<int, Bytes>{0x15, {3}}));
}

// A logger that refuses one command: the steps before it are done, none after it is sent, and
// the result names the failed step.
TEST_F(ConfigOverPty, ARefusedCommandEndsTheSequenceWithItsStepsCode) {
    // Which command the emulator refuses, the result code the sequence should return, and the
    // codes it should have sent.
    struct Case {
        uint8_t refused;
        int result;
        std::vector<int> sent;
    };
    // The steps group commands: 1 for 0x11, 2 for 0x20 and 0x16, 3 for 0x21, 0x14 and 0x15, 4 for
    // 0x1F, 5 for 0x13, and 6 for 0x23.
    const Case cases[] = {
        {0x11, 1, {0x11}},
        {0x20, 2, {0x11, 0x20}},
        {0x16, 2, {0x11, 0x20, 0x16}},
        {0x21, 3, {0x11, 0x20, 0x16, 0x21}},
        {0x14, 3, {0x11, 0x20, 0x16, 0x21, 0x14}},
        {0x15, 3, {0x11, 0x20, 0x16, 0x21, 0x14, 0x15}},
        {0x1F, 4, {0x11, 0x20, 0x16, 0x21, 0x14, 0x15, 0x1F}},
        {0x13, 5, {0x11, 0x20, 0x16, 0x21, 0x14, 0x15, 0x1F, 0x13}},
        {0x23, 6, {0x11, 0x20, 0x16, 0x21, 0x14, 0x15, 0x1F, 0x13, 0x23}},
    };
    serve(smallLogger());
    const DeviceParameterBlock block = connected();
    for (const Case& c : cases) {
        // Each case replaces the previous fault and starts from the same connected block, so no
        // case sees another's writes.
        emulator->clearFaults();
        FaultRule rule;
        rule.kind = FaultKind::ErrorBit;
        rule.command = c.refused;
        emulator->addFault(rule);
        emulator->clearRequestLog();
        DeviceParameterBlock copy = block;
        const int result = runWizard(copy, wizardEntriesFrom(copy, kNow));
        EXPECT_EQ(result, c.result) << std::hex << int(c.refused);
        EXPECT_EQ(codes(), c.sent) << std::hex << int(c.refused);
    }
    // Codes outside 1 to 6, such as 0 and 7, map to an empty message.
    EXPECT_EQ(configResultMessage(5), "时间校准失败");
    EXPECT_EQ(configResultMessage(1), "基本属性配置失败");
    EXPECT_EQ(configResultMessage(6), "温度类型配置失败");
    EXPECT_EQ(configResultMessage(0), "");
    EXPECT_EQ(configResultMessage(7), "");
}

TEST_F(ConfigOverPty, ARefusedWriteLeavesTheLoggerAsItWas) {
    serve(smallLogger());
    DeviceParameterBlock copy = connected();
    WizardEntries e = wizardEntriesFrom(copy, kNow);
    // The changed name is refused at the first step, so the emulator keeps its old name.
    e.page1.userName = "changed";
    FaultRule rule;
    rule.kind = FaultKind::ErrorBit;
    rule.command = 0x11;
    emulator->addFault(rule);
    ASSERT_EQ(runWizard(copy, e), ConfigResult::BasicProperties);
    EXPECT_EQ(gbkToUtf8(emulator->state().params.userName, 30), "一号库");
}

TEST_F(ConfigOverPty, ClockCalibrationSetsTheLoggersClockThenApplies) {
    LoggerState state = smallLogger();
    // The emulated clock starts an hour behind. Calibration should bring it within 2 s of the
    // machine's time.
    state.clockOffsetSeconds = -3600;
    serve(state);
    const int64_t now = currentTime();
    ASSERT_TRUE(calibrateClock(*transactor, loggerTimeFromTime(static_cast<time_t>(now))));
    EXPECT_LE(std::llabs(emulator->state().clockOffsetSeconds), 2);
    EXPECT_STREQ(applyClockCalibration(*transactor), "时间校准成功");
    // Calibration sends the 6-byte time with 0x13, then applies it with 0x1E.
    EXPECT_EQ(codes(), (std::vector<int>{0x13, 0x1E}));
    EXPECT_EQ(requests()[0].second.size(), 6u);

    // A rule with no command set makes calibrateClock fail here, and applying then reports the
    // failure text.
    FaultRule rule;
    rule.kind = FaultKind::ErrorBit;
    emulator->addFault(rule);
    EXPECT_FALSE(calibrateClock(*transactor, kClockTime));
    EXPECT_STREQ(applyClockCalibration(*transactor), "时间校准失败，请检查通信情况");
}

// ---- alarm SMS ----

Bytes numberField(const char* digits) {
    // An 11-digit number field taken as its raw digits, with no terminator.
    return Bytes(digits, digits + 11);
}

TEST_F(ConfigOverPty, SmsNumbersOneAndThreeArePackedAndTheIntervalGoesInSeconds) {
    serve(smallLogger());
    SmsEntries entries;
    // Empty boxes are skipped: boxes 1 and 3 are packed as the first and second of a count of 2.
    entries.numbers = {"13800138000", "", "15911112222"};
    entries.intervalTicked = true;
    entries.minutesText = "90";
    const SmsCheck check = checkSmsEntries(entries);
    ASSERT_TRUE(check.passed) << check.message;
    const SmsConfigureResult r = configureAlarmSms(*transactor, entries, check.minutes);
    EXPECT_EQ(smsConfigureMessage(r.numbersWritten, r.intervalWritten), "配置成功");

    // The count byte, then the 11-byte fields, zero-padded to 34 bytes (1 + 3 × 11).
    Bytes numbers{2};
    for (const char* n : {"13800138000", "15911112222"}) {
        const Bytes field = numberField(n);
        numbers.insert(numbers.end(), field.begin(), field.end());
    }
    numbers.resize(34, 0);
    // Ninety minutes goes out as 5400 s in four big-endian bytes: 0x1518 = 5400.
    const std::vector<std::pair<int, Bytes>> expected{{0x25, numbers}, {0x27, {0, 0, 0x15, 0x18}}};
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(emulator->requestLog()[0].frame[4], 36) << "the length field of the numbers";

    // Read back: count 2 fills boxes 1 and 2, 5400 s shows 90 minutes.
    const SmsReadResult read = readAlarmSmsSettings(*transactor);
    EXPECT_TRUE(read.numbersRead && read.intervalRead);
    EXPECT_EQ(read.numbers, (SmsNumbers{"13800138000", "15911112222", ""}));
    EXPECT_EQ(read.minutes, 90);
}

TEST_F(ConfigOverPty, SmsReadEmptiesBoxesBeyondTheCountAndRoundsMinutesDown) {
    LoggerState state = smallLogger();
    // 5399 s is 89.98 minutes and reads back as 89, because the minutes are rounded down.
    state.smsIntervalSeconds = 5399;
    // A number stored in box 2 is not shown while the count is 1.
    std::memcpy(state.smsNumbers[1].data(), "13000000002", 11);  // beyond the count of 1
    serve(state);
    SmsReadResult read = readAlarmSmsSettings(*transactor);
    EXPECT_EQ(read.numbers, (SmsNumbers{"13912345678", "", ""}));
    EXPECT_EQ(read.minutes, 89);
    EXPECT_EQ(smsReadMessage(read.numbersRead, read.intervalRead), "");

    emulator->modifyState([](LoggerState& s) {
        // A count above three fills all three boxes, with no error.
        s.smsCount = 7;
        std::memcpy(s.smsNumbers[2].data(), "13000000003", 11);
    });
    read = readAlarmSmsSettings(*transactor);
    EXPECT_EQ(read.numbers, (SmsNumbers{"13912345678", "13000000002", "13000000003"}));
}

TEST_F(ConfigOverPty, SmsIntervalUntickedWritesTheNumbersOnly) {
    serve(smallLogger());
    SmsEntries entries;
    // The interval box is left unticked, so only 0x25 goes out and the logger's 5400 s stays.
    entries.numbers = {"", "13800138000", ""};
    const SmsCheck check = checkSmsEntries(entries);
    ASSERT_TRUE(check.passed);
    const SmsConfigureResult r = configureAlarmSms(*transactor, entries, check.minutes);
    EXPECT_EQ(smsConfigureMessage(r.numbersWritten, r.intervalWritten), "配置成功");
    EXPECT_EQ(codes(), std::vector<int>{0x25});
    EXPECT_EQ(emulator->state().smsIntervalSeconds, 5400u) << "unchanged";
}

TEST_F(ConfigOverPty, SmsFailuresAreToldPerPart) {
    struct Case {
        std::vector<uint8_t> refused;
        const char* readMessage;
        const char* writeMessage;
    };
    // Each case refuses the read and write of numbers (0x26, 0x25), of the interval (0x28, 0x27),
    // or of both. The message names the failing parts.
    const Case cases[] = {
        {{0x26, 0x25}, "报警号码读取失败", "报警号码配置失败"},
        {{0x28, 0x27}, "报警间隔读取失败", "报警间隔配置失败"},
        {{0x25, 0x26, 0x27, 0x28}, "报警号码及报警间隔读取失败", "报警号码及报警间隔配置失败"},
    };
    serve(smallLogger());
    SmsEntries entries;
    entries.numbers = {"13800138000", "", ""};
    entries.intervalTicked = true;
    // The entries have no minutes text, so the write is given 10 minutes directly.
    for (const Case& c : cases) {
        emulator->clearFaults();
        for (uint8_t code : c.refused) {
            FaultRule rule;
            rule.kind = FaultKind::ErrorBit;
            rule.command = code;
            emulator->addFault(rule);
        }
        emulator->clearRequestLog();
        const SmsReadResult read = readAlarmSmsSettings(*transactor);
        EXPECT_EQ(smsReadMessage(read.numbersRead, read.intervalRead), c.readMessage);
        const SmsConfigureResult w = configureAlarmSms(*transactor, entries, 10);
        EXPECT_EQ(smsConfigureMessage(w.numbersWritten, w.intervalWritten), c.writeMessage);
        // A failed part never keeps the other from being tried.
        EXPECT_EQ(codes(), (std::vector<int>{0x26, 0x28, 0x25, 0x27}));
    }
}

TEST(SmsChecks, RefusalsInOrder) {
    struct Case {
        SmsNumbers numbers;
        const char* minutes;
        const char* message;
    };
    // Minutes are checked before numbers, so a bad interval is reported even with a valid number.
    // Among the numbers, the first bad box is the one named, as the last case shows with box 2's
    // "1".
    const Case cases[] = {
        {{"13800138000", "", ""}, "0", "Please enter an integer between 1 and 1439."},
        {{"13800138000", "", ""}, "1440", "Please enter an integer between 1 and 1439."},
        {{"13800138000", "", ""}, "", "Please enter an integer."},
        {{"", "", ""}, "10", "请输入一个有效号码"},
        {{"1380013800", "", ""}, "10", "手机号码1无效"},
        {{"", "23800138000", ""}, "10", "手机号码2无效"},
        {{"13800138000", "", "1380013800a"}, "10", "手机号码3无效"},
        {{"138001380001", "1", ""}, "10", "手机号码1无效"},
    };
    for (const Case& c : cases) {
        SmsEntries e;
        e.numbers = c.numbers;
        e.minutesText = c.minutes;
        const SmsCheck check = checkSmsEntries(e);
        EXPECT_FALSE(check.passed) << c.message;
        EXPECT_EQ(check.message, c.message);
    }
    // The bounds that pass: a lone number in box 3, and 1439 minutes.
    SmsEntries ok;
    ok.numbers = {"", "", "19999999999"};
    ok.minutesText = "1439";
    EXPECT_TRUE(checkSmsEntries(ok).passed);
    EXPECT_EQ(checkSmsEntries(ok).minutes, 1439);
}

}  // namespace
}  // namespace durarodi
