// The emulated logger's answers to every command and the state changes of the writes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "device/Commands.h"
#include "device/Frame.h"
#include "e2e/SmallLogger.h"
#include "emulator/LoggerResponder.h"

namespace durarodi {
namespace {

using Bytes = std::vector<uint8_t>;
using testing_support::kSmallLoggerNow;
using testing_support::smallLogger;

// Builds a request frame from the command's numeric code and a payload, which is empty unless
// given, as the argument-less reads need.
Bytes request(Command command, Bytes payload = {}) {
    return buildRequest(static_cast<uint8_t>(command), payload);
}

// Sends one request at the fixed fixture time kSmallLoggerNow, so clock-dependent answers repeat
// from run to run. Writes change the passed state in place. An empty optional means the emulator
// gave no answer.
std::optional<Bytes> ask(LoggerState& state, Command command, Bytes payload = {}) {
    return respondToRequest(state, request(command, payload), kSmallLoggerNow);
}

// One row of the size table: the command, its request payload and the full answer frame size in
// bytes.
struct LengthCase {
    Command command;
    Bytes payload;
    size_t length;
};

// Each entry's size counts 7 bytes of framing: the 7-byte StopRecording answer carries no payload,
// and the 113-byte parameter block answer carries 106 payload bytes.
TEST(LoggerResponder, ReadsAnswerValidFramesOfTheCatalogueLengths) {
    // Two channels on: real-time answers are 2k + 12 = 16 bytes.
    const LengthCase cases[] = {
        {Command::ReadParameterBlock, {}, 113},  {Command::ReadChannelSettings, {1}, 26},
        {Command::ReadRealTimeValues, {0}, 16},  {Command::ReadDeviceInformation, {}, 31},
        {Command::ReadHistoryBlockCount, {}, 9}, {Command::ReadAlarmSmsNumbers, {}, 41},
        {Command::ReadAlarmSmsInterval, {}, 11}, {Command::SetTemperatureType, {17}, 8},
        {Command::StopRecording, {}, 7},         {Command::WriteDisplayRefresh, {1}, 7},
    };
    for (const LengthCase& c : cases) {
        // Each case starts from a fresh fixture, so a state-changing case such as
        // SetTemperatureType or StopRecording cannot alter a later row's answer.
        LoggerState state = smallLogger();
        auto answer = ask(state, c.command, c.payload);
        // The numeric code is streamed into every failure message to tell which row failed.
        const auto code = static_cast<uint8_t>(c.command);
        ASSERT_TRUE(answer) << int(code);
        EXPECT_EQ(answer->size(), c.length) << int(code);
        EXPECT_TRUE(checkResponse(*answer, code)) << int(code);
        // The length announced inside the frame must agree with the bytes actually sent, not only
        // with the table.
        EXPECT_EQ(announcedFrameLength(*answer), c.length) << int(code);
    }
}

TEST(LoggerResponder, ParameterBlockCarriesBlockBytes0To105WithTheRecordCount) {
    LoggerState state = smallLogger();
    putBe32(state.params.recordCount, 77);  // stale: the answer counts the stored records
    // The payload starts at answer offset 5, so payload byte 99 sits at answer offset 104.
    auto answer = ask(state, Command::ReadParameterBlock);
    ASSERT_TRUE(answer);
    // A fresh fixture block is the reference, because this state's copy was changed on purpose.
    // The memcmp covers the record count bytes too, so the fixture's own count must already be 3.
    DeviceParameterBlock expected = smallLogger().params;
    EXPECT_EQ(0, std::memcmp(answer->data() + 5, &expected, kParameterPayloadSize));
    // The count comes from the three stored history records, not from the stale 77 written into
    // the block.
    EXPECT_EQ(be32(answer->data() + 5 + 99), 3u);
    EXPECT_EQ((*answer)[5 + 60], 0x5A);
}

TEST(LoggerResponder, ChannelSettingsPlaceEachFieldAtItsOffset) {
    LoggerState state = smallLogger();
    // The channel number in the payload is 1-based; channels 0 and 9 get no answer in the
    // malformed-request test.
    auto answer = ask(state, Command::ReadChannelSettings, {1});
    ASSERT_TRUE(answer);
    const Bytes& r = *answer;
    EXPECT_EQ(r[6], 1);                                   // type
    EXPECT_EQ(r[7], 1);                                   // unit
    // Limits are in tenths: -400 and 850 mean -40.0 to 85.0.
    EXPECT_EQ(static_cast<int16_t>(be16(&r[10])), -400);  // range lower
    EXPECT_EQ(static_cast<int16_t>(be16(&r[12])), 850);   // range upper
    EXPECT_EQ(r[18], 1);                                  // alarm on
    EXPECT_EQ(r[20], 0xFF);                               // alarm lower -12.5, big-endian
    // -12.5 is -125 tenths, which is 0xFF83 in 16-bit two's complement, sent high byte first.
    EXPECT_EQ(r[21], 0x83);
    EXPECT_EQ(static_cast<int16_t>(be16(&r[22])), 80);  // alarm upper
    // Channel 3 is the fixture's other channel that is on. Its type, unit and disabled alarm
    // differ from channel 1, so fields cannot be read from the wrong channel.
    auto third = ask(state, Command::ReadChannelSettings, {3});
    ASSERT_TRUE(third);
    EXPECT_EQ((*third)[6], 2);
    EXPECT_EQ((*third)[7], 4);
    EXPECT_EQ((*third)[18], 0);
}

TEST(LoggerResponder, DeviceInformationCarriesBlockBytes204To227) {
    LoggerState state = smallLogger();
    // The 31-byte answer carries 24 payload bytes: a 9-character model, an 8-character serial,
    // three single bytes and a big-endian 32-bit value at offsets 25 to 28.
    auto answer = ask(state, Command::ReadDeviceInformation);
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::string(answer->begin() + 5, answer->begin() + 14), "TEST-0001");
    EXPECT_EQ(std::string(answer->begin() + 14, answer->begin() + 22), "SN123456");
    EXPECT_EQ((*answer)[22], 0xA1);
    EXPECT_EQ((*answer)[23], 0xB2);
    EXPECT_EQ((*answer)[24], 12);
    EXPECT_EQ(be32(answer->data() + 25), 1000u);
}

TEST(LoggerResponder, RealTimeValuesFollowTheChannelListThenTheRecordCount) {
    LoggerState state = smallLogger();
    auto answer = ask(state, Command::ReadRealTimeValues, {0});
    ASSERT_TRUE(answer);
    const Bytes& r = *answer;
    // The 16-bit field at offset 3 is 7 plus 2 bytes per channel that is on, here 11, which is not
    // the 16-byte frame size.
    EXPECT_EQ(be16(&r[3]), 7 + 2 * 2);
    // Values come in channel order as 16-bit tenths: 0x00D7 is 215, or 21.5.
    EXPECT_EQ(be16(&r[6]), 0x00D7);  // channel 1: 21.5
    EXPECT_EQ(r[8], 0x80);           // channel 3: no value
    EXPECT_EQ(r[9], 0x01);
    // After the values comes the 32-bit count of stored records, here 3, then the 2 trailing bytes
    // that make 16.
    EXPECT_EQ(be32(&r[10]), 3u);
}

// Without stored records the curve is what a live reading drifts around: one answer has moved
// it by at most one step (a quarter of a degree on a 125-degree range).
TEST(LoggerResponder, LiveReadingsDriftAroundTheCurveWhenNotFixed) {
    // Clearing the history and the fixed live reading forces the answer to come from the curve.
    LoggerState state = smallLogger();
    state.history.clear();
    state.channels[0].liveReading.reset();
    state.channels[0].curve = ChannelCurve{4.0, 0.0, 14.0, 0.0};
    auto answer = ask(state, Command::ReadRealTimeValues, {0});
    ASSERT_TRUE(answer);
    // The 0.35 tolerance allows one 0.25 step plus the 0.1 resolution of the tenths encoding.
    EXPECT_NEAR(static_cast<int16_t>(be16(answer->data() + 6)) / 10.0, 4.0, 0.35);
}

// Decodes every block the logger reports back into records (time and the values of the
// channels on) and checks the frame limits on the way.
std::vector<HistoryRecord> downloadAll(LoggerState& state) {
    std::vector<HistoryRecord> records;
    // ReadHistoryBlockCount gives a big-endian block count at offset 5. Blocks are numbered from
    // 1.
    auto count = ask(state, Command::ReadHistoryBlockCount);
    EXPECT_TRUE(count);
    if (!count)
        return records;
    const std::vector<int> on = state.channelsOn();
    // Each record is a 6-byte time followed by 2 bytes per channel that is on, in channelsOn
    // order. For example, two channels give 10 bytes.
    const size_t recordSize = 6 + 2 * on.size();
    const unsigned blocks = be16(count->data() + 5);
    for (unsigned n = 1; n <= blocks; ++n) {
        auto block = ask(state, Command::ReadHistoryBlock,
                         {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
        EXPECT_TRUE(block);
        if (!block)
            break;
        // No block may exceed kHistoryBlockCapacity bytes, including framing.
        EXPECT_LE(block->size(), kHistoryBlockCapacity);
        // 0x1A is the code the block answer must be checked against, written here as a raw number.
        EXPECT_TRUE(checkResponse(*block, 0x1A));
        EXPECT_EQ(announcedFrameLength(*block), block->size());
        // The block number is echoed at offset 5, right before the records.
        EXPECT_EQ(be16(block->data() + 5), n);
        // The body excludes the 7 lead bytes (header plus block number) and the 2 trailing bytes.
        // It must hold whole records, because a record split over two blocks would be misread.
        const size_t body = block->size() - 9;
        EXPECT_EQ(body % recordSize, 0u) << "a record straddles block " << n;
        // Records are read only while one fits before the trailing 2 bytes, so a partial tail is
        // never decoded.
        for (size_t at = 7; at + recordSize <= block->size() - 2; at += recordSize) {
            HistoryRecord record;
            std::memcpy(&record.time, block->data() + at, 6);
            for (size_t i = 0; i < on.size(); ++i)
                record.raw[static_cast<size_t>(on[i])] = be16(block->data() + at + 6 + 2 * i);
            records.push_back(record);
        }
    }
    return records;
}

// Compares the count, each 6-byte time and only the channels that are on. Values of channels that
// are off are not sent, so they cannot match.
bool sameRecords(const std::vector<HistoryRecord>& got, const LoggerState& state) {
    if (got.size() != state.history.size())
        return false;
    const std::vector<int> on = state.channelsOn();
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::memcmp(&got[i].time, &state.history[i].time, 6) != 0)
            return false;
        for (int k : on) {
            if (got[i].raw[static_cast<size_t>(k)] != state.history[i].raw[static_cast<size_t>(k)])
                return false;
        }
    }
    return true;
}

TEST(LoggerResponder, HistoryBlocksCarryEveryRecordOnceWithinSixHundredBytes) {
    // Record sizes 6, 8, 10 and 22 bytes; 8-byte records fill a block to exactly 600 bytes
    // only when the 2 lead bytes are left out, so one channel catches a block that overflows.
    for (uint8_t mask : {0x00, 0x01, 0x05, 0xFF}) {
        // The masks turn on no channel, one, two (channels 1 and 3) and all eight.
        LoggerState state = smallLogger();
        state.params.channelMask = mask;
        state.history.clear();
        // 130 records outnumber any one block even at 6 bytes each (780 bytes), so every mask
        // spans several blocks.
        for (int i = 0; i < 130; ++i) {
            HistoryRecord r;
            r.time = LoggerTime{
                24, 4, static_cast<uint8_t>(1 + i / 60), 0, static_cast<uint8_t>(i % 60), 0};
            for (int k = 0; k < 8; ++k)
                r.raw[static_cast<size_t>(k)] = static_cast<uint16_t>(i * 8 + k);
            state.history.push_back(r);
        }
        std::vector<HistoryRecord> got = downloadAll(state);
        EXPECT_TRUE(sameRecords(got, state)) << "mask " << int(mask);
        EXPECT_GT(historyBlockCount(state), 1u);
    }
}

TEST(LoggerResponder, EmptyMemoryReportsNoBlocksAndBlocksOutOfRangeAreEmpty) {
    LoggerState state = smallLogger();
    // The fixture's three records fit in block 1, so block 2 is out of range. Its 9-byte answer is
    // header, block number and trailer with no rows.
    auto block = ask(state, Command::ReadHistoryBlock, {0x00, 0x02});
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 9u);  // a block of 10 bytes or less holds no rows
    state.history.clear();
    // With no records the count is 0, not 1.
    auto count = ask(state, Command::ReadHistoryBlockCount);
    ASSERT_TRUE(count);
    EXPECT_EQ(be16(count->data() + 5), 0);
}

TEST(LoggerResponder, IgnoresUnknownAndMalformedRequests) {
    struct Case {
        std::string name;
        Bytes request;
        std::function<void(LoggerState&)> prepare;
    };
    // Each case must get no answer and leave the parameter block byte-for-byte unchanged. The
    // prepare hook adjusts the state first where a case needs it.
    const Case cases[] = {
        {"unknown code", buildRequest(0x03), {}},
        {"channel 0", request(Command::ReadChannelSettings, {0}), {}},
        {"channel 9", request(Command::ReadChannelSettings, {9}), {}},
        {"parameter block with a payload", request(Command::ReadParameterBlock, {1}), {}},
        {"alarm limits for one channel of two",
         request(Command::WriteAlarmLimits, Bytes(5, 0)),
         {}},
        {"clock month 13", request(Command::SetClock, {24, 13, 1, 0, 0, 0}), {}},
        {"start mode of 2 bytes", request(Command::WriteStartMode, {2, 1}), {}},
        {"stop mode with a bad time", request(Command::WriteStopMode, {2, 24, 5, 1, 24, 0, 0}), {}},
        {"record interval 0", request(Command::WriteRecordInterval, {0, 0, 0, 0}), {}},
        {"four SMS numbers",
         request(Command::WriteAlarmSmsNumbers,
                 [] {
                     // 34 bytes hold a count byte and three 11-byte numbers, so a count of 4 names
                     // more numbers than the payload carries.
                     Bytes p(34, 0);
                     p[0] = 4;
                     return p;
                 }()),
         {}},
        {"SMS read without the SMS function", request(Command::ReadAlarmSmsNumbers),
         [](LoggerState& s) { s.params.smsAlarmAvailable = 0; }},
        {"too short", Bytes{0x3C, 0x00, 0x01}, {}},
    };
    for (const Case& c : cases) {
        LoggerState state = smallLogger();
        if (c.prepare)
            c.prepare(state);
        // The copy taken after prepare is what the parameter block must still equal after the
        // ignored request.
        LoggerState before = state;
        EXPECT_FALSE(respondToRequest(state, c.request, kSmallLoggerNow)) << c.name;
        EXPECT_EQ(0, std::memcmp(&before.params, &state.params, sizeof state.params)) << c.name;
    }
}

// The changed predicate must be false on a fresh fixture and true after the write, so a write that
// is acknowledged but does nothing fails.
struct WriteCase {
    std::string name;
    Command command;
    Bytes payload;
    std::function<bool(const LoggerState&)> changed;
};

// Lets gtest print a case by its name instead of dumping the bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class LoggerWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(LoggerWrites, AcknowledgeAndChangeTheState) {
    const WriteCase& c = GetParam();
    LoggerState state = smallLogger();
    // Guards against a case that would pass without the write doing anything.
    ASSERT_FALSE(c.changed(state)) << "the fixture already has the value";
    auto answer = ask(state, c.command, c.payload);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(checkResponse(*answer, static_cast<uint8_t>(c.command)));
    EXPECT_TRUE(c.changed(state));
}

Bytes textFields(const std::string& user, const std::string& title) {
    // 60 bytes: the user name in bytes 0 to 29 and the title in bytes 30 to 59. Both are copied
    // without a terminator into zero-filled space.
    Bytes p(60, 0);
    std::memcpy(p.data(), user.data(), user.size());
    std::memcpy(p.data() + 30, title.data(), title.size());
    return p;
}

Bytes smsNumbers() {
    // A count of 2, then 11-byte numbers at offsets 1 and 12. The third slot, at 23 to 33, stays
    // zero.
    Bytes p(34, 0);
    p[0] = 2;
    std::memcpy(p.data() + 1, "13800000001", 11);
    std::memcpy(p.data() + 12, "13800000003", 11);
    return p;
}

// The last lambda names each instantiation after the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Commands, LoggerWrites,
    testing::Values(
        WriteCase{"text_fields", Command::WriteTextFields, textFields("Owner", "Store 7"),
                  [](const LoggerState& s) {
                      // The user name is compared as a C string, which relies on the zero padding
                      // after it. The title is compared over exactly 7 bytes.
                      return std::string(s.params.userName) == "Owner" &&
                             std::string(s.params.title, 7) == "Store 7";
                  }},
        WriteCase{"display_refresh",
                  Command::WriteDisplayRefresh,
                  {0x80},
                  [](const LoggerState& s) { return s.params.displayRefresh == 0x80; }},
        WriteCase{"record_interval",
                  Command::WriteRecordInterval,
                  {0x00, 0x01, 0x51, 0x7F},
                  [](const LoggerState& s) { return recordIntervalOf(s.params) == 86399u; }},
        WriteCase{"record_mode",
                  Command::WriteRecordMode,
                  {0},
                  [](const LoggerState& s) { return s.params.recordMode == 0; }},
        WriteCase{"start_mode",
                  Command::WriteStartMode,
                  {3},
                  [](const LoggerState& s) { return s.params.startMode == 3; }},
        WriteCase{"timed_start",
                  Command::WriteStartMode,
                  {2, 24, 6, 2, 9, 30, 0},
                  [](const LoggerState& s) {
                      return s.params.startMode == 2 && s.params.timedStartTime.month == 6 &&
                             s.params.timedStartTime.minute == 30;
                  }},
        WriteCase{"stop_mode",
                  Command::WriteStopMode,
                  {5},
                  [](const LoggerState& s) { return s.params.stopMode == 5; }},
        WriteCase{"timed_stop",
                  Command::WriteStopMode,
                  {2, 25, 1, 31, 23, 59, 58},
                  [](const LoggerState& s) {
                      return s.params.stopMode == 2 && s.params.timedStopTime.year == 25 &&
                             s.params.timedStopTime.second == 58;
                  }},
        WriteCase{"stop_count",
                  Command::WriteStopMode,
                  {4, 0xFF, 0xFF},
                  [](const LoggerState& s) {
                      // 0xFFFF tests the largest 16-bit stop count, 65535.
                      return s.params.stopMode == 4 && stopCountOf(s.params) == 65535;
                  }},
        // Entries go to the channels on in order (1 and 3): switch, LOWER, then UPPER.
        WriteCase{"alarm_limits",
                  Command::WriteAlarmLimits,
                  {0, 0xFF, 0x85, 0x00, 0x7B, 1, 0x00, 0x0A, 0x03, 0x20},
                  [](const LoggerState& s) {
                      // Each entry is 5 bytes. 0xFF85 is -123 and 0x007B is 123 for channel 1;
                      // 0x000A is 10 and 0x0320 is 800 for channel 3.
                      return s.channels[0].alarmEnabled == 0 && s.channels[0].alarmLower == -123 &&
                             s.channels[0].alarmUpper == 123 && s.channels[2].alarmEnabled == 1 &&
                             s.channels[2].alarmLower == 10 && s.channels[2].alarmUpper == 800;
                  }},
        WriteCase{"sms_numbers", Command::WriteAlarmSmsNumbers, smsNumbers(),
                  [](const LoggerState& s) {
                      // The unused third slot must read back as all zeros.
                      return s.smsCount == 2 &&
                             std::string(s.smsNumbers[1].data(), 11) == "13800000003" &&
                             s.smsNumbers[2] == std::array<char, 11>{};
                  }},
        WriteCase{"sms_interval",
                  Command::WriteAlarmSmsInterval,
                  {0, 0, 0x02, 0x58},
                  [](const LoggerState& s) { return s.smsIntervalSeconds == 600; }},
        WriteCase{"stop_recording",
                  Command::StopRecording,
                  {},
                  [](const LoggerState& s) {
                      return s.params.workState == 0 && s.params.stopReason == 4;
                  }}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST(LoggerResponder, SmsReadsReturnWhatWasWritten) {
    LoggerState state = smallLogger();
    ASSERT_TRUE(ask(state, Command::WriteAlarmSmsNumbers, smsNumbers()));
    auto numbers = ask(state, Command::ReadAlarmSmsNumbers);
    ASSERT_TRUE(numbers);
    // The read answers with the count at offset 5 and the 11-byte numbers from offset 6.
    EXPECT_EQ((*numbers)[5], 2);
    EXPECT_EQ(std::string(numbers->begin() + 6, numbers->begin() + 17), "13800000001");
    EXPECT_EQ(std::string(numbers->begin() + 17, numbers->begin() + 28), "13800000003");
    auto interval = ask(state, Command::ReadAlarmSmsInterval);
    ASSERT_TRUE(interval);
    // 5400 is the fixture's interval; writing the numbers does not touch it.
    EXPECT_EQ(be32(interval->data() + 5), 5400u);
}

TEST(LoggerResponder, ApplySettingsClearsTheMemoryAndStartsAsTheStartModeSays) {
    struct Case {
        uint8_t recordMode, startMode, workState, stopReason;
    };
    const Case cases[] = {
        {1, 1, 1, 0},     // immediate: recording from now
        {1, 2, 0, 5},     // timed: waiting for the start time
        {1, 3, 0, 0x88},  // manual start: not started
        {0, 3, 0, 0x88},  // manual record mode
    };
    for (const Case& c : cases) {
        LoggerState state = smallLogger();
        state.params.recordMode = c.recordMode;
        state.params.startMode = c.startMode;
        // workState starts at 0 so that a 1 afterwards can only come from ApplySettings.
        state.params.workState = 0;
        ASSERT_TRUE(ask(state, Command::ApplySettings));
        EXPECT_EQ(state.params.workState, c.workState) << int(c.startMode);
        EXPECT_EQ(state.params.stopReason, c.stopReason) << int(c.startMode);
        EXPECT_TRUE(state.history.empty());
        // Applying settings empties the history and zeroes the record count for every start mode.
        EXPECT_EQ(recordCountOf(state.params), 0);
        if (c.workState == 1) {
            // Only the immediate start stamps the start time, and it uses the request time.
            EXPECT_EQ(loggerTimeToTime(state.params.startTime), kSmallLoggerNow);
        }
    }
}

TEST(LoggerResponder, SetClockKeepsTheLoggerClockAtItsOffsetFromThePc) {
    LoggerState state = smallLogger();
    // 2024-05-01 09:00:00 local while the PC reads 08:00:00: the logger runs an hour ahead.
    ASSERT_TRUE(ask(state, Command::SetClock, {24, 5, 1, 9, 0, 0}));
    EXPECT_EQ(state.clockOffsetSeconds, 3600);
    // The offset is added to whatever PC time is asked for, so 10 seconds later the logger reads
    // 3610 seconds ahead.
    EXPECT_EQ(state.loggerNow(kSmallLoggerNow + 10), kSmallLoggerNow + 3610);
}

TEST(LoggerResponder, TemperatureTypeSwitchesTemperatureChannelsToTheOtherScale) {
    LoggerState state = smallLogger();
    auto answer = ask(state, Command::SetTemperatureType, {170});
    ASSERT_TRUE(answer);
    // The answer echoes the requested type byte at offset 5.
    EXPECT_EQ((*answer)[5], 170);
    EXPECT_EQ(state.temperatureType, 170);
    const EmulatedChannel& t = state.channels[0];
    EXPECT_EQ(t.unit, 32);                    // ℉
    EXPECT_EQ(t.rangeLower, -400);            // -40 ℃ is -40 ℉
    // Fahrenheit is C * 9 / 5 + 32 in tenths: 80 tenths (8.0) becomes 46.4, stored as 464.
    EXPECT_EQ(t.alarmUpper, 464);             // 8 ℃ = 46.4 ℉
    EXPECT_EQ(t.liveReading, uint16_t(707));  // 21.5 ℃ = 70.7 ℉
    EXPECT_EQ(state.channels[2].unit, 4);     // humidity stays
    // Switching back with 17 restores the Celsius tenths exactly, 80 and 215 (0xD7).
    ASSERT_TRUE(ask(state, Command::SetTemperatureType, {17}));
    EXPECT_EQ(state.channels[0].unit, 1);
    EXPECT_EQ(state.channels[0].alarmUpper, 80);
    EXPECT_EQ(state.channels[0].liveReading, uint16_t(0x00D7));
}

}  // namespace
}  // namespace durarodi
