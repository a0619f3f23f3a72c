// Alarm SMS payloads, the number rule and the read/write commands.
#include <gtest/gtest.h>

#include <vector>

#include "config/AlarmSms.h"
#include "device/FakeLink.h"
#include "device/Frame.h"
#include "device/Transaction.h"

namespace durarodi {
namespace {

using testing::FakeClock;
using testing::FakeLink;
using testing::whole;
using Bytes = std::vector<uint8_t>;

// Gives the ASCII digits of text as bytes, with no terminating zero.
Bytes digits(const char* text) {
    return Bytes(text, text + std::char_traits<char>::length(text));
}

// In these cases, 11 digits starting with 1 pass. Ten or twelve digits, a leading 2, or an empty
// string fail.
TEST(AlarmSms, NumberRule) {
    const std::pair<const char*, bool> cases[] = {
        {"13800138000", true},  {"19999999999", true},   {"1380013800", false},
        {"23800138000", false}, {"138001380001", false}, {"", false},
    };
    for (const auto& [number, valid] : cases)
        EXPECT_EQ(isValidPhoneNumber(number), valid) << number;
}

TEST(AlarmSms, NumbersArePackedWithoutGaps) {
    // Numbers 1 and 3 given, 2 empty.
    const Bytes payload = smsNumbersPayload({"13800138000", "", "15911112222"});
    // 34 is one count byte plus three 11-byte number fields.
    ASSERT_EQ(payload.size(), 34u);
    // The count is 2 because only given numbers count. The third number follows the first
    // directly, so the empty second slot leaves no gap.
    Bytes expected{2};
    for (uint8_t b : digits("13800138000"))
        expected.push_back(b);
    for (uint8_t b : digits("15911112222"))
        expected.push_back(b);
    expected.resize(34, 0);
    EXPECT_EQ(payload, expected);

    const Bytes none = smsNumbersPayload({"", "", ""});
    // With no numbers, even the count byte is 0.
    EXPECT_EQ(none, Bytes(34, 0));

    // A frame of it: 41 bytes with the length field 36.
    const Bytes request = buildRequest(0x25, payload);
    // 41 is 34 payload bytes plus 7 framing bytes. The length field, 36, is the payload size plus
    // 2.
    EXPECT_EQ(request.size(), 41u);
    EXPECT_EQ(request[4], 36);
}

TEST(AlarmSms, OverlongNumberIsCutToItsField) {
    // The 13-digit number is cut to its 11-digit field. The next number still starts at byte 12.
    const Bytes payload = smsNumbersPayload({"1380013800099", "15911112222", ""});
    EXPECT_EQ(payload[0], 2);
    EXPECT_EQ(Bytes(payload.begin() + 1, payload.begin() + 12), digits("13800138000"));
    EXPECT_EQ(Bytes(payload.begin() + 12, payload.begin() + 23), digits("15911112222"));
}

TEST(AlarmSms, NumbersFromAPayload) {
    // A count of 1 means only the first field is read, even though a second number follows.
    Bytes payload{1};
    for (uint8_t b : digits("13800138000"))
        payload.push_back(b);
    for (uint8_t b : digits("15911112222"))  // beyond the count: not taken
        payload.push_back(b);
    payload.resize(34, 0);
    EXPECT_EQ(smsNumbersFromPayload(payload), (SmsNumbers{"13800138000", "", ""}));

    // A count above three is capped at three fields. The third field is all zero bytes here, so it
    // reads as empty.
    payload[0] = 9;  // more than three: three fields, the third empty here
    EXPECT_EQ(smsNumbersFromPayload(payload), (SmsNumbers{"13800138000", "15911112222", ""}));

    payload[0] = 0;
    EXPECT_EQ(smsNumbersFromPayload(payload), (SmsNumbers{"", "", ""}));
    // A payload of 33 bytes, one short of 34, reads as no numbers at all.
    EXPECT_EQ(smsNumbersFromPayload(std::span<const uint8_t>(payload).first(33)),
              (SmsNumbers{"", "", ""}));
}

TEST(AlarmSms, IntervalInSeconds) {
    // Minutes are multiplied by 60. 1439 minutes is one minute short of a day.
    EXPECT_EQ(smsIntervalSecondsFromMinutes(90), 5400u);
    EXPECT_EQ(smsIntervalSecondsFromMinutes(1439), 86340u);
    EXPECT_EQ(smsIntervalSecondsFromMinutes(1), 60u);
    // 5400 is 0x1518, written as four big-endian bytes. Reading back 0x1517 gives 5399, and a
    // 3-byte payload reads as 0.
    EXPECT_EQ(smsIntervalPayload(5400), (Bytes{0x00, 0x00, 0x15, 0x18}));
    EXPECT_EQ(smsIntervalFromPayload(Bytes{0x00, 0x00, 0x15, 0x17}), 5399u);
    EXPECT_EQ(smsIntervalFromPayload(Bytes{0x01, 0x02, 0x03}), 0u);
}

class AlarmSmsCommands : public ::testing::Test {
protected:
    FakeLink link;
    FakeClock clock;
    // The transactor allows three attempts per command. Answers come in the order they were queued
    // in link.attempts.
    Transactor transactor{link, clock, [] { return LineSettings{.attemptLimit = 3}; }};
};

TEST_F(AlarmSmsCommands, ReadNumbersAndInterval) {
    Bytes numbers{3};
    for (const char* n : {"13800138000", "15911112222", "18612345678"})
        for (uint8_t b : digits(n))
            numbers.push_back(b);
    // Queued answers are consumed in order, so this one serves the first read below (0x26) and the
    // next one serves the interval read (0x28).
    link.attempts.push_back(whole(buildResponse(0x26, numbers)));
    link.attempts.push_back(whole(buildResponse(0x28, Bytes{0x00, 0x00, 0x15, 0x17})));
    SmsNumbers read;
    uint32_t seconds = 0;
    ASSERT_TRUE(readAlarmSmsNumbers(transactor, read));
    ASSERT_TRUE(readAlarmSmsInterval(transactor, seconds));
    EXPECT_EQ(read, (SmsNumbers{"13800138000", "15911112222", "18612345678"}));
    EXPECT_EQ(seconds, 5399u);
    // Integer division turns 5399 seconds into 89 minutes, not 90.
    EXPECT_EQ(seconds / 60, 89u);
    EXPECT_EQ(link.requests[0], buildRequest(0x26));
    EXPECT_EQ(link.requests[1], buildRequest(0x28));
}

TEST_F(AlarmSmsCommands, FailedReadLeavesTheOutputs) {
    SmsNumbers read{"keep", "", ""};
    uint32_t seconds = 77;
    // No answers are queued, so both reads fail.
    EXPECT_FALSE(readAlarmSmsNumbers(transactor, read));
    EXPECT_FALSE(readAlarmSmsInterval(transactor, seconds));
    EXPECT_EQ(read[0], "keep");
    EXPECT_EQ(seconds, 77u);
}

TEST_F(AlarmSmsCommands, WritesAreAcknowledged) {
    link.attempts.push_back(whole(buildResponse(0x25)));
    link.attempts.push_back(whole(buildResponse(0x27)));
    EXPECT_TRUE(writeAlarmSmsNumbers(transactor, {"", "13800138000", ""}));
    EXPECT_TRUE(writeAlarmSmsInterval(transactor, smsIntervalSecondsFromMinutes(90)));
    // Only the second slot is filled, so the payload has count 1 and that number in the first
    // field.
    Bytes expected{1};
    for (uint8_t b : digits("13800138000"))
        expected.push_back(b);
    expected.resize(34, 0);
    EXPECT_EQ(link.requests[0], buildRequest(0x25, expected));
    EXPECT_EQ(link.requests[1], buildRequest(0x27, Bytes{0x00, 0x00, 0x15, 0x18}));
}

}  // namespace
}  // namespace durarodi
