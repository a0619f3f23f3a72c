// The emulator's state file: what each section and key sets, and the errors it reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/SmallLogger.h"
#include "emulator/LoggerStateFile.h"
#include "platform/TextCodec.h"

namespace durarodi {
namespace {

using testing_support::kSmallLoggerNow;

// Channel mask 0x81 turns on channels 1 and 8, matching the two channel sections and the two
// values in each history record. Decimal values become tenths.
constexpr const char* kFullFile = R"(# a two-channel logger
[logger]
base = blank
user_name = 二号冷库
title = Freezer
record_mode = 1
work_state = 0
start_mode = 2
stop_mode = 4
stop_reason = 0x88
display_refresh = 0x80
record_interval = 600
channel_mask = 0x81
start_time = 2024-04-30 10:00:00
timed_start_time = 2024-05-02 06:30:00
timed_stop_time = 2024-06-01 00:00:00
stop_count = 1440
sms_available = 1
model = FZ-2
serial_number = 00000042
firmware_version = 21
capacity = 32000
temperature_type = 170
clock_offset = -30
accumulate = off

[channel1]
type = 1
unit = 32
range = -58.0, 185.0
alarm = on
alarm_limits = -12.5, 8.04
live = -0.5

[channel8]
type = 24
unit = 30
range = 0, 100
live = ERR

[sms]
numbers = 13800000001, 13900000002
interval = 900

[history]
record = 2024-04-30 10:00:00, -18.2, 33.3
record = 2024-04-30 10:10:00, ERR, 33.4
)";

TEST(LoggerStateFile, EveryKeySetsItsField) {
    LoggerState s;
    std::string error;
    // On success the parser fills s completely, and base = blank keeps it from using the demo
    // logger's values.
    ASSERT_TRUE(parseLoggerState(kFullFile, kSmallLoggerNow, s, error)) << error;
    const DeviceParameterBlock& p = s.params;
    EXPECT_EQ(gbkToUtf8(p.userName, 30), "二号冷库");
    EXPECT_EQ(gbkToUtf8(p.title, 30), "Freezer");
    EXPECT_EQ(p.recordMode, 1);
    EXPECT_EQ(p.workState, 0);
    EXPECT_EQ(p.startMode, 2);
    EXPECT_EQ(p.stopMode, 4);
    EXPECT_EQ(p.stopReason, 0x88);
    EXPECT_EQ(p.displayRefresh, 0x80);
    EXPECT_EQ(recordIntervalOf(p), 600u);
    EXPECT_EQ(p.channelMask, 0x81);
    EXPECT_EQ(p.startTime.hour, 10);
    EXPECT_EQ(p.timedStartTime.minute, 30);
    EXPECT_EQ(p.timedStopTime.month, 6);
    EXPECT_EQ(stopCountOf(p), 1440);
    EXPECT_EQ(p.smsAlarmAvailable, 1);
    // The model is padded with spaces to 9 bytes.
    EXPECT_EQ(std::string(p.model, 9), "FZ-2     ");
    EXPECT_EQ(std::string(p.serialNumber, 8), "00000042");
    EXPECT_EQ(p.firmwareVersion, 21);
    EXPECT_EQ(capacityOf(p), 32000);
    EXPECT_EQ(s.temperatureType, 170);
    EXPECT_EQ(s.clockOffsetSeconds, -30);
    EXPECT_FALSE(s.accumulate);

    const EmulatedChannel& c1 = s.channels[0];
    EXPECT_EQ(c1.unit, 32);
    EXPECT_EQ(c1.rangeLower, -580);
    EXPECT_EQ(c1.rangeUpper, 1850);
    EXPECT_EQ(c1.alarmEnabled, 1);
    // -12.5 becomes -125 tenths, while 8.04 gives 80.4 tenths and keeps only 80.
    EXPECT_EQ(c1.alarmLower, -125);
    EXPECT_EQ(c1.alarmUpper, 80);  // truncated toward zero
    // The live value -0.5 is -5 tenths, which is 0xFFFB as 16 bits.
    EXPECT_EQ(c1.liveReading, uint16_t(0xFFFB));
    EXPECT_EQ(s.channels[7].type, 24);
    EXPECT_EQ(s.channels[7].liveReading, kErrReading);

    EXPECT_EQ(s.smsCount, 2);
    EXPECT_EQ(std::string(s.smsNumbers[1].data(), 11), "13900000002");
    EXPECT_EQ(s.smsIntervalSeconds, 900u);

    ASSERT_EQ(s.history.size(), 2u);
    // The record count follows the number of [history] records.
    EXPECT_EQ(recordCountOf(p), 2);
    EXPECT_EQ(s.history[0].raw[0], uint16_t(0xFF4A));  // -18.2
    // Channel 8's value goes to raw index 7; 33.3 becomes 333.
    EXPECT_EQ(s.history[0].raw[7], 333);
    EXPECT_EQ(s.history[1].raw[0], kErrReading);
    EXPECT_EQ(s.history[1].time.minute, 10);
}

// Without a base key the parser starts from the demo logger. Keys not given keep the demo values,
// including its history of over 1000 records.
TEST(LoggerStateFile, StartsFromTheDemoLoggerAndKeepsWhatIsNotGiven) {
    LoggerState s;
    std::string error;
    ASSERT_TRUE(parseLoggerState("[logger]\ntitle = 三号\n", kSmallLoggerNow, s, error)) << error;
    EXPECT_EQ(gbkToUtf8(s.params.title, 30), "三号");
    EXPECT_EQ(gbkToUtf8(s.params.userName, 30), "冷链仓库一号");
    EXPECT_GT(s.history.size(), 1000u);
}

TEST(LoggerStateFile, GeneratedHistoryEndsAtTheGivenTimeWithItsGapAndErrs) {
    constexpr const char* text = R"([logger]
record_interval = 300
[history]
generate = 20
end = 2024-05-01 07:58:00
gap = 9, 4
err = 0, 2
err = 19, 6
)";
    LoggerState s;
    std::string error;
    ASSERT_TRUE(parseLoggerState(text, kSmallLoggerNow, s, error)) << error;
    ASSERT_EQ(s.history.size(), 20u);
    // The end is rounded down to the interval: 07:55:00.
    EXPECT_EQ(loggerTimeToTime(s.history.back().time), kSmallLoggerNow - 300);
    // The gap line makes record 10 follow record 9 after 1500 seconds, five intervals, while
    // neighbours elsewhere are 300 seconds apart.
    EXPECT_EQ(loggerTimeToTime(s.history[10].time) - loggerTimeToTime(s.history[9].time), 1500);
    EXPECT_EQ(loggerTimeToTime(s.history[9].time) - loggerTimeToTime(s.history[8].time), 300);
    // err takes a 0-based record index and a 1-based channel: "0, 2" marks raw[1] of record 0.
    EXPECT_EQ(s.history[0].raw[1], kErrReading);
    EXPECT_EQ(s.history[19].raw[5], kErrReading);
    EXPECT_NE(s.history[1].raw[1], kErrReading);
}

// Every error starts with the 1-based line number, counting blank and comment lines, as the line-4
// case shows.
TEST(LoggerStateFile, ReportsTheLineOfEachMistakeAndKeepsTheTarget) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Each case breaks one rule. 256 exceeds a byte; a 10-character model exceeds 9; four SMS
    // numbers are too many; one channel on cannot take two values; and with 3 records generated,
    // err index 3 is out of range.
    const Case cases[] = {
        {"[logger]\nrecord_mode = 256\n", "line 2: bad value for record_mode"},
        {"[logger]\ncolour = red\n", "line 2: unknown key colour in [logger]"},
        {"title = x\n", "line 1: key outside a section"},
        {"[logger\n", "line 1: unclosed section name"},
        {"[channel9]\ntype = 1\n", "line 1: unknown section [channel9]"},
        {"[logger]\n\n# note\nstart_time = 2024-02-30 25:00:00\n", "line 4: bad value"},
        {"[channel2]\nrange = 1\n", "line 2: bad value for range"},
        {"[channel2]\nlive = 3276.8\n", "line 2: bad value for live"},
        {"[sms]\nnumbers = 1,2,3,4\n", "line 2: bad value for numbers"},
        {"[sms]\nnumbers = 1380000000x\n", "line 2: bad value for numbers"},
        {"[logger]\nmodel = 0123456789\n", "line 2: bad value for model"},
        {"[logger]\nbase = empty\n", "line 2: bad value for base"},
        {"[logger]\nchannel_mask = 1\n[history]\nrecord = 2024-05-01 00:00:00, 1, 2\n",
         "line 4: bad value for record"},
        {"[history]\ngenerate = 3\nerr = 3, 1\n", "line 3: bad value for err"},
        {"[logger]\nnonsense\n", "line 2: expected key = value"},
    };
    for (const Case& c : cases) {
        LoggerState s;
        // 99 is a sentinel: a failed parse must leave the whole target unchanged, not half-filled.
        s.temperatureType = 99;
        std::string error;
        EXPECT_FALSE(parseLoggerState(c.text, kSmallLoggerNow, s, error)) << c.text;
        // rfind with position 0 matches only at the start, so this checks that the error begins
        // with the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
        EXPECT_EQ(s.temperatureType, 99) << "target changed by a failed parse";
    }
}

TEST(LoggerStateFile, LoadsFromAFileAndReportsAMissingOne) {
    const std::string path = ::testing::TempDir() + "/state-file-test.ini";
    {
        std::ofstream out(path);
        // The content starts with the UTF-8 byte order mark, which the loader must skip before the
        // section header.
        out << "\xEF\xBB\xBF[logger]\nbase = blank\ncapacity = 7\n";
    }
    LoggerState s;
    std::string error;
    ASSERT_TRUE(loadLoggerState(path, kSmallLoggerNow, s, error)) << error;
    EXPECT_EQ(capacityOf(s.params), 7);
    EXPECT_TRUE(s.history.empty());
    std::remove(path.c_str());
    // After the file is removed, loading fails with an error that names the path.
    EXPECT_FALSE(loadLoggerState(path, kSmallLoggerNow, s, error));
    EXPECT_NE(error.find(path), std::string::npos);
}

TEST(LoggerStateFile, TheReadmeExampleIsAValidStateFile) {
    std::ifstream readme(std::string(DURARODI_TEST_DATA_DIR) + "/../../README.md");
    ASSERT_TRUE(readme);
    std::stringstream text;
    text << readme.rdbuf();
    const std::string all = text.str();
    // Only the first ini block in the README is parsed; the 7 skipped characters are the opening
    // fence and its newline.
    const size_t start = all.find("```ini\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = all.find("```", start + 7);
    const std::string example = all.substr(start + 7, end - start - 7);
    LoggerState s;
    std::string error;
    ASSERT_TRUE(parseLoggerState(example, kSmallLoggerNow, s, error)) << error;
    // Comments after values are not part of them.
    EXPECT_EQ(gbkToUtf8(s.params.userName, 30), "二号冷库");
    EXPECT_EQ(s.params.channelMask, 0x81);
    EXPECT_EQ(s.history.size(), 4201u);
    EXPECT_EQ(s.history[12].raw[0], kErrReading);
}

}  // namespace
}  // namespace durarodi
