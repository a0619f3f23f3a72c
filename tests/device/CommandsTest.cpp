// The command catalogue and the send calls every command goes through.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "device/Commands.h"
#include "device/FakeLink.h"
#include "device/Frame.h"

namespace durarodi {
namespace {

using testing::FakeClock;
using testing::FakeLink;
using testing::PollScript;
using testing::whole;
using Bytes = std::vector<uint8_t>;

// Every catalogue row has its own code, and findCommand returns that very row (compared by
// address). Every one of the 256 codes not in the catalogue gives nullptr.
TEST(Commands, EveryCatalogueRowIsFoundByItsCodeAndNothingElse) {
    std::set<uint8_t> codes;
    for (const CommandInfo& info : kCommandCatalogue) {
        const uint8_t code = static_cast<uint8_t>(info.command);
        EXPECT_TRUE(codes.insert(code).second) << "duplicate code " << int(code);
        EXPECT_EQ(findCommand(code), &info) << info.name;
    }
    // An int counter is used because a uint8_t would wrap at 255 and the loop would never end.
    for (int code = 0; code < 256; ++code) {
        if (!codes.count(static_cast<uint8_t>(code))) {
            EXPECT_EQ(findCommand(static_cast<uint8_t>(code)), nullptr) << code;
        }
    }
}

class CommandsTest : public ::testing::Test {
protected:
    FakeLink link;
    FakeClock clock;
    // With an attempt limit of 3, a failing command writes its request three times.
    Transactor transactor{link, clock, [] { return LineSettings{.attemptLimit = 3}; }};
};

TEST_F(CommandsTest, SendCommandFramesThePayloadAndFillsTheResponse) {
    const Bytes answer = buildResponse(0x28, Bytes{0x00, 0x00, 0x15, 0x18});
    link.attempts.push_back(whole(answer));
    // Sized to the expected answer; after success it holds the whole answer frame.
    Bytes response(11);
    EXPECT_TRUE(sendCommand(transactor, Command::ReadAlarmSmsInterval, {}, response));
    EXPECT_EQ(response, answer);
    ASSERT_EQ(link.requests.size(), 1u);
    EXPECT_EQ(link.requests[0], buildRequest(0x28));
}

TEST_F(CommandsTest, SendCommandFailsWhenTheTransactionFails) {
    // Only the first attempt is scripted. The two retries hear silence, yet all three requests are
    // written.
    link.attempts.push_back(whole(buildResponse(0x27)));  // an answer to another command
    Bytes response(7);
    EXPECT_FALSE(sendCommand(transactor, Command::ReadAlarmSmsInterval, {}, response));
    EXPECT_EQ(link.requests.size(), 3u);
}

TEST_F(CommandsTest, StopRecordingIsTheWorkedFrameAnsweredBySevenBytes) {
    link.attempts.push_back(whole(buildResponse(0x1D)));
    EXPECT_TRUE(sendWrite(transactor, Command::StopRecording));
    ASSERT_EQ(link.requests.size(), 1u);
    // The exact seven-byte request for a write without payload.
    EXPECT_EQ(link.requests[0], (Bytes{0x3C, 0x00, 0x1D, 0x00, 0x02, 0x5B, 0x3E}));
}

TEST_F(CommandsTest, TemperatureTypeWaitsForItsEightByteAnswer) {
    const Bytes payload{0xAA};
    // The answer carries one data byte, which this command needs.
    link.attempts.push_back(whole(buildResponse(0x23, Bytes{0x01})));
    EXPECT_TRUE(sendWrite(transactor, Command::SetTemperatureType, payload));
    EXPECT_EQ(link.requests.back(), (Bytes{0x3C, 0x00, 0x23, 0x00, 0x03, 0xAA, 0x0C, 0x3E}));

    // A bare acknowledgement is one byte short: never enough for this command.
    FakeLink shortLink;
    // A separate link and transactor keep these requests apart from the first exchange. Each of
    // the three attempts gets the short answer and rejects it.
    Transactor other(shortLink, clock, [] { return LineSettings{.attemptLimit = 3}; });
    for (int i = 0; i < 3; ++i)
        shortLink.attempts.push_back(whole(buildResponse(0x23)));
    EXPECT_FALSE(sendWrite(other, Command::SetTemperatureType, payload));
}

TEST_F(CommandsTest, SendWriteRefusesCommandsThatAreNotWrites) {
    // A command that is not a write is refused before anything is written, whether or not it has a
    // payload.
    EXPECT_FALSE(sendWrite(transactor, Command::ReadParameterBlock));
    EXPECT_FALSE(sendWrite(transactor, Command::ReadHistoryBlock, Bytes{0x00, 0x01}));
    EXPECT_TRUE(link.requests.empty());
}

}  // namespace
}  // namespace durarodi
