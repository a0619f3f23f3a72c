// Reading the parameter block from a scripted logger and the write payloads, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "config/DeviceCommands.h"
#include "device/Commands.h"
#include "device/FakeLink.h"
#include "device/Frame.h"
#include "device/Transaction.h"

namespace durarodi {
namespace {

using testing::FakeClock;
using testing::FakeLink;
using testing::PollScript;
using Bytes = std::vector<uint8_t>;

// A raw byte view of the block, so tests can compare contents by offset.
const uint8_t* bytesOf(const DeviceParameterBlock& b) {
    return reinterpret_cast<const uint8_t*>(&b);
}

// A logger stand-in: answers each command code with the payload a handler gives; a handler that
// returns nothing leaves the line silent.
class ScriptedLogger : public ::testing::Test {
protected:
    using Handler = std::function<std::optional<Bytes>(const Bytes& request)>;
    // Handlers are keyed by the command code, which is request byte 2.
    std::map<uint8_t, Handler> handlers;
    FakeLink link;
    FakeClock clock;
    Transactor transactor{link, clock, [] { return LineSettings{.attemptLimit = 3}; }};

    void SetUp() override {
        // A missing handler, or one that returns nothing, gives an empty PollScript. The request
        // then goes unanswered, and the transactor retries up to its limit.
        link.responder = [this](const Bytes& request) -> PollScript {
            auto it = handlers.find(request[2]);
            if (it == handlers.end())
                return {};
            std::optional<Bytes> payload = it->second(request);
            if (!payload)
                return {};
            // The response echoes the request's command code.
            return {buildResponse(request[2], *payload)};
        };
    }

    // These codes are acknowledged with an empty payload. 0x23 is not among them; the test that
    // needs it adds it with a payload of {0x00}.
    void acknowledgeWrites() {
        for (uint8_t code : {0x11, 0x13, 0x14, 0x15, 0x16, 0x1D, 0x1E, 0x1F, 0x20, 0x21})
            handlers[code] = [](const Bytes&) { return Bytes{}; };
    }

    // Distinct request frames in the order sent (retries of one request collapse).
    std::vector<Bytes> sent() const {
        // Only back-to-back duplicates collapse. A, A, A, B becomes A, B, but a frame that is sent
        // again after a different one is kept.
        std::vector<Bytes> out;
        for (const Bytes& r : link.requests) {
            if (out.empty() || out.back() != r)
                out.push_back(r);
        }
        return out;
    }
};

// 106 parameter bytes with a recognisable pattern and the given channel mask.
Bytes parameterPayload(uint8_t channelMask) {
    // Byte i is 0x40 + i, up to 0xA9 at index 105. A value read from the wrong offset therefore
    // shows up as a different byte.
    Bytes p(106);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(0x40 + i);
    // Mask 0x81 sets bits 0 and 7, which are channels 1 and 8.
    p[74] = channelMask;
    const uint8_t count[4] = {0x00, 0x01, 0x23, 0x45};
    // Bytes 99..102 are 00 01 23 45, which recordCountOf reads as 0x012345 = 74565.
    std::memcpy(p.data() + 99, count, 4);
    return p;
}

// 19 channel-settings bytes: type and unit, then limits big-endian, alarm switch, with the
// unused positions filled so a shifted read shows.
Bytes channelPayload(uint8_t channel, Bytes alarmLower = {0xFF, 0x83}) {
    Bytes p(19, 0xEE);
    // Payload index k is response byte k + 5, as the notes on these lines show.
    p[1] = channel;                             // type (response byte 6)
    p[2] = static_cast<uint8_t>(30 + channel);  // unit (7)
    p[5] = 0x01;                                // range lower 0x0190 = 400 (10..11)
    p[6] = 0x90;
    p[7] = 0x03;  // range upper 0x03E8 = 1000 (12..13)
    p[8] = 0xE8;
    p[13] = 1;              // alarm on (18)
    // The default FF 83 is -125 in big-endian, which is -12.5 in tenths.
    p[15] = alarmLower[0];  // alarm lower (20..21)
    p[16] = alarmLower[1];
    p[17] = 0x02;  // alarm upper 0x0258 = 600 (22..23)
    p[18] = 0x58;
    return p;
}

Bytes deviceInfoPayload() {
    Bytes p;
    for (char c : std::string("QD-8T-RTU"))  // model, 9 bytes
        p.push_back(static_cast<uint8_t>(c));
    for (char c : std::string("20240131"))  // serial number, 8 bytes
        p.push_back(static_cast<uint8_t>(c));
    p.insert(p.end(), {0xA1, 0xA2});              // reserved
    p.push_back(12);                              // firmware 1.2
    // 0x000F4240 is 1000000. The whole payload is 9 + 8 + 2 + 1 + 4 = 24 bytes.
    p.insert(p.end(), {0x00, 0x0F, 0x42, 0x40});  // capacity 1 000 000
    return p;
}

TEST_F(ScriptedLogger, ParameterBlockReadCopiesResetsAndKeepsDeviceInformation) {
    const Bytes payload = parameterPayload(0x81);
    handlers[0x01] = [&](const Bytes&) { return payload; };
    DeviceParameterBlock b;
    // The 0xEE fill makes any byte that the read does not write easy to spot.
    std::memset(&b, 0xEE, sizeof b);
    ASSERT_TRUE(readParameterBlock(transactor, b));
    // Only the 0x01 request is sent; a block read alone does not start the connect sequence.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0x3C, 0x00, 0x01, 0x00, 0x02, 0x3F, 0x3E}}));
    const uint8_t* bytes = bytesOf(b);
    EXPECT_EQ(Bytes(bytes, bytes + 106), payload);
    EXPECT_EQ(b.enabledChannels, 0x81);
    // The count and list come from mask 0x81: two channels, stored as the zero-based indices 0 and
    // 7.
    EXPECT_EQ(b.channelCount, 2);
    EXPECT_EQ(b.channelList[0], 0);
    EXPECT_EQ(b.channelList[1], 7);
    // The read resets bytes 107..194 to zero.
    for (size_t i = 107; i < 195; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    // Bytes 204..227 keep their 0xEE fill. That is 24 bytes, the same size as the
    // device-information payload.
    for (size_t i = 204; i < 228; ++i)
        EXPECT_EQ(bytes[i], 0xEE) << "byte " << i;
    EXPECT_EQ(recordCountOf(b), 74565);
}

TEST_F(ScriptedLogger, FailedParameterReadLeavesTheBlockUntouched) {
    DeviceParameterBlock b;
    std::memset(&b, 0x5A, sizeof b);
    // Snapshot of the block, compared byte for byte after the read fails.
    const DeviceParameterBlock before = b;
    EXPECT_FALSE(readParameterBlock(transactor, b));
    EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);
}

TEST_F(ScriptedLogger, ConnectReadsChannelsOneAndEightThenDeviceInformation) {
    handlers[0x01] = [](const Bytes&) { return parameterPayload(0x81); };
    // r[5] is the first payload byte of the request, which is the one-based channel number.
    handlers[0x02] = [](const Bytes& r) { return channelPayload(r[5]); };
    handlers[0x06] = [](const Bytes&) { return deviceInfoPayload(); };
    DeviceParameterBlock b{};
    ASSERT_TRUE(connectSequence(transactor, b));
    // Channels 1 and 8 are requested in ascending order, each with a one-byte payload.
    EXPECT_EQ(sent(), (std::vector<Bytes>{buildRequest(0x01), buildRequest(0x02, Bytes{1}),
                                          buildRequest(0x02, Bytes{8}), buildRequest(0x06)}));

    for (int k : {0, 7}) {
        const int n = k + 1;
        EXPECT_EQ(b.channelType[k], n);
        EXPECT_EQ(b.channelUnit[k], 30 + n);
        EXPECT_EQ(b.alarmEnabled[k], 1);
        // FF 83 on the wire is kept as 83 FF and reads back as -12.5.
        EXPECT_EQ(b.alarmLower[k][0], 0x83);
        EXPECT_EQ(b.alarmLower[k][1], 0xFF);
        EXPECT_DOUBLE_EQ(valueFromTenths(le16s(b.alarmLower[k])), -12.5);
        EXPECT_EQ(le16s(b.alarmUpper[k]), 600);
        EXPECT_EQ(le16s(b.rangeLower[k]), 400);
        EXPECT_EQ(le16s(b.rangeUpper[k]), 1000);
    }
    // Channels 2 to 7 keep the zero from b{}.
    for (int k = 1; k < 7; ++k)
        EXPECT_EQ(b.channelType[k], 0) << k;

    EXPECT_EQ(std::string(b.model, 9), "QD-8T-RTU");
    EXPECT_EQ(std::string(b.serialNumber, 8), "20240131");
    // The two reserved bytes are copied into the block as well.
    EXPECT_EQ(b.reserved221[0], 0xA1);
    EXPECT_EQ(b.reserved221[1], 0xA2);
    EXPECT_EQ(b.firmwareVersion, 12);
    EXPECT_EQ(capacityOf(b), 1000000);
}

TEST_F(ScriptedLogger, NoChannelOnSendsNoChannelCommand) {
    handlers[0x01] = [](const Bytes&) { return parameterPayload(0x00); };
    handlers[0x06] = [](const Bytes&) { return deviceInfoPayload(); };
    DeviceParameterBlock b{};
    ASSERT_TRUE(connectSequence(transactor, b));
    // With mask 0x00 no 0x02 request is sent; the connect goes straight to device information.
    EXPECT_EQ(sent(), (std::vector<Bytes>{buildRequest(0x01), buildRequest(0x06)}));
    EXPECT_EQ(b.channelCount, 0);
}

TEST_F(ScriptedLogger, ThirdChannelFailureKeepsChannelsOneAndTwoAndStopsTheConnect) {
    // Mask 0x0F turns on channels 1 to 4. Channel 3 is left unanswered.
    handlers[0x01] = [](const Bytes&) { return parameterPayload(0x0F); };
    handlers[0x02] = [](const Bytes& r) -> std::optional<Bytes> {
        if (r[5] == 3)
            return std::nullopt;
        return channelPayload(r[5]);
    };
    handlers[0x06] = [](const Bytes&) { return deviceInfoPayload(); };
    DeviceParameterBlock b{};
    std::memset(b.model, 'x', sizeof b.model);
    b.firmwareVersion = 99;
    EXPECT_FALSE(connectSequence(transactor, b));
    // sent() collapses the three attempts at channel 3 into one entry. Channel 4 and the 0x06
    // request are never sent.
    EXPECT_EQ(sent(),
              (std::vector<Bytes>{buildRequest(0x01), buildRequest(0x02, Bytes{1}),
                                  buildRequest(0x02, Bytes{2}), buildRequest(0x02, Bytes{3})}));
    EXPECT_EQ(b.channelType[0], 1);
    EXPECT_EQ(b.channelType[1], 2);
    EXPECT_EQ(b.channelType[2], 0);
    EXPECT_EQ(b.channelType[3], 0);
    // The preset model and firmware survive because device information is never read.
    EXPECT_EQ(std::string(b.model, 9), "xxxxxxxxx");
    EXPECT_EQ(b.firmwareVersion, 99);
}

TEST_F(ScriptedLogger, ChannelAnswerWithTheErrorBitFailsTheRead) {
    // A response that echoes the code with bit 7 set is refused like any damaged one.
    link.responder = [](const Bytes& request) -> PollScript {
        // This responder replaces the one set in SetUp. The code comes back with bit 7 set, so
        // 0x02 returns as 0x82, with otherwise valid channel 1 data.
        return {buildResponse(static_cast<uint8_t>(request[2] | 0x80), channelPayload(1))};
    };
    DeviceParameterBlock b{};
    b.enabledChannels = 0x01;
    EXPECT_FALSE(readChannelSettings(transactor, b));
    // The refused answer leaves channel 1's type at zero.
    EXPECT_EQ(b.channelType[0], 0);
}

// ---- write payloads ----

DeviceParameterBlock wizardBlock() {
    // The letters repeat every 26, so positions 26..29 hold 'a'..'d' and 'A'..'D'.
    DeviceParameterBlock b{};
    for (int i = 0; i < 30; ++i) {
        b.userName[i] = static_cast<char>('a' + i % 26);
        b.title[i] = static_cast<char>('A' + i % 26);
    }
    b.displayRefresh = DisplayRefresh::RecordSynchronous;
    // 3725 seconds is 0x0E8D, stored big-endian.
    putBe32(b.recordInterval, 3725);
    b.recordMode = RecordMode::Automatic;
    b.timedStartTime = {24, 12, 31, 23, 59, 58};
    b.timedStopTime = {25, 1, 2, 3, 4, 5};
    // The stop count 0x1234 is stored big-endian, which gives 12 34 in the stop-mode payload.
    putBe16(b.stopCount, 0x1234);
    return b;
}

TEST(WritePayloads, SimpleFields) {
    const DeviceParameterBlock b = wizardBlock();
    const Bytes text = textFieldsPayload(b);
    // The 60 bytes are the 30 bytes of userName followed by the 30 bytes of title.
    ASSERT_EQ(text.size(), 60u);
    EXPECT_EQ(text[0], 'a');
    EXPECT_EQ(text[29], 'a' + 29 % 26);
    EXPECT_EQ(text[30], 'A');
    EXPECT_EQ(text[59], 'A' + 29 % 26);
    EXPECT_EQ(displayRefreshPayload(b), (Bytes{0x80}));
    EXPECT_EQ(recordIntervalPayload(b), (Bytes{0x00, 0x00, 0x0E, 0x8D}));
    EXPECT_EQ(recordModePayload(b), (Bytes{0x01}));
    EXPECT_EQ(temperatureTypePayload(TemperatureType::Celsius), (Bytes{0x11}));
    EXPECT_EQ(temperatureTypePayload(TemperatureType::Fahrenheit), (Bytes{0xAA}));
    // The clock payload is the six given fields in order.
    EXPECT_EQ(clockPayload({15, 6, 30, 23, 59, 59}), (Bytes{15, 6, 30, 23, 59, 59}));
}

TEST(WritePayloads, StartAndStopModeVariants) {
    struct Case {
        const char* name;
        uint8_t recordMode, startMode, stopMode;
        Bytes start, stop;
    };
    // Only recordMode 1 gets the longer forms. Timed start (2) adds the six start-time bytes, and
    // stop by count (4) adds the big-endian stop count. In the other cases, even modes 2 and 4
    // send only their one mode byte.
    const Case cases[] = {
        {"automatic, timed start and stop",
         1,
         2,
         2,
         {2, 24, 12, 31, 23, 59, 58},
         {2, 25, 1, 2, 3, 4, 5}},
        {"automatic, immediate start, stop by count", 1, 1, 4, {1}, {4, 0x12, 0x34}},
        {"automatic, memory full, first in first out", 1, 1, 3, {1}, {3}},
        {"automatic, memory-full stop", 1, 1, 1, {1}, {1}},
        {"manual mode keeps the one-byte forms", 0, 2, 4, {2}, {4}},
        {"manual start and stop", 0, 3, 5, {3}, {5}},
        {"record mode other than 1 is not automatic here", 2, 2, 2, {2}, {2}},
    };
    for (const Case& c : cases) {
        DeviceParameterBlock b = wizardBlock();
        b.recordMode = c.recordMode;
        b.startMode = c.startMode;
        b.stopMode = c.stopMode;
        EXPECT_EQ(startModePayload(b), c.start) << c.name;
        EXPECT_EQ(stopModePayload(b), c.stop) << c.name;
    }
}

TEST(WritePayloads, AlarmLimitsForChannelsTwoAndFive) {
    DeviceParameterBlock b{};
    // 0x12 sets bits 1 and 4, which are channels 2 and 5.
    b.enabledChannels = 0x12;  // channels 2 and 5
    b.alarmEnabled[1] = 1;
    b.alarmEnabled[4] = 2;  // anything but 1 is off
    b.alarmEnabled[0] = 1;  // channel 1 is not on: not sent
    // 12.39 becomes 123 tenths, so any fraction below a tenth is dropped. -12.35 becomes -123,
    // which is 0xFF85.
    putLe16s(b.alarmLower[1], tenthsFromValue(-12.35));
    putLe16s(b.alarmUpper[1], tenthsFromValue(12.39));
    putLe16s(b.alarmLower[4], -1);
    putLe16s(b.alarmUpper[4], 0x1234);
    const Bytes payload = alarmLimitsPayload(b);
    // The payload has five bytes per enabled channel, in ascending order. Each group is a switch
    // byte (1 only when alarmEnabled is 1), then the big-endian lower and upper limits. Channel 2
    // gives 1 FF85 007B and channel 5 gives 0 FFFF 1234.
    EXPECT_EQ(payload, (Bytes{1, 0xFF, 0x85, 0x00, 0x7B, 0, 0xFF, 0xFF, 0x12, 0x34}));
    const Bytes request = buildRequest(0x1F, payload);
    // 10 + 7 = 17 bytes. The length field in bytes 3..4 is 0, 12, which is the payload size plus
    // 2.
    EXPECT_EQ(request.size(), 17u);
    EXPECT_EQ(request[3], 0);
    EXPECT_EQ(request[4], 12);

    b.enabledChannels = 0;
    // With no channel on, the payload is empty.
    EXPECT_TRUE(alarmLimitsPayload(b).empty());
}

TEST_F(ScriptedLogger, EachWriteSendsItsCommandAndPayload) {
    acknowledgeWrites();
    handlers[0x23] = [](const Bytes&) { return Bytes{0x00}; };
    DeviceParameterBlock b = wizardBlock();
    b.startMode = StartMode::Timed;
    b.stopMode = StopMode::ByCount;
    // Only channel 1 is on. Its alarmEnabled stays 0 from wizardBlock, so the payload is switch 0,
    // lower -5 (FF FB) and upper 0.
    b.enabledChannels = 0x01;
    putLe16s(b.alarmLower[0], -5);
    struct Case {
        const char* name;
        std::function<bool()> write;
        Bytes request;
    };
    const LoggerTime when{16, 2, 29, 12, 0, 1};
    const Case cases[] = {
        {"text fields", [&] { return writeTextFields(transactor, b); },
         buildRequest(0x11, textFieldsPayload(b))},
        {"display refresh", [&] { return writeDisplayRefresh(transactor, b); },
         buildRequest(0x20, Bytes{0x80})},
        {"record interval", [&] { return writeRecordInterval(transactor, b); },
         buildRequest(0x16, Bytes{0, 0, 0x0E, 0x8D})},
        {"record mode", [&] { return writeRecordMode(transactor, b); },
         buildRequest(0x21, Bytes{1})},
        {"start mode", [&] { return writeStartMode(transactor, b); },
         buildRequest(0x14, Bytes{2, 24, 12, 31, 23, 59, 58})},
        {"stop mode", [&] { return writeStopMode(transactor, b); },
         buildRequest(0x15, Bytes{4, 0x12, 0x34})},
        {"alarm limits", [&] { return writeAlarmLimits(transactor, b); },
         buildRequest(0x1F, Bytes{0, 0xFF, 0xFB, 0, 0})},
        {"set clock", [&] { return setClock(transactor, when); },
         buildRequest(0x13, Bytes{16, 2, 29, 12, 0, 1})},
        {"temperature type", [&] { return setTemperatureType(transactor, 170); },
         buildRequest(0x23, Bytes{0xAA})},
        {"stop recording", [&] { return stopRecording(transactor); },
         Bytes{0x3C, 0x00, 0x1D, 0x00, 0x02, 0x5B, 0x3E}},
        {"apply settings", [&] { return applySettings(transactor); }, buildRequest(0x1E)},
    };
    // Requests are cleared before each case. Every write is answered on its first attempt, so
    // exactly one frame is expected.
    for (const Case& c : cases) {
        link.requests.clear();
        EXPECT_TRUE(c.write()) << c.name;
        ASSERT_EQ(link.requests.size(), 1u) << c.name;
        EXPECT_EQ(link.requests[0], c.request) << c.name;
    }
    // 60 + 7 = 67 bytes for the text fields, and 6 + 7 = 13 bytes for the clock.
    EXPECT_EQ(cases[0].request.size(), 67u);
    EXPECT_EQ(cases[7].request.size(), 13u);
}

TEST_F(ScriptedLogger, UnansweredWriteFails) {
    DeviceParameterBlock b = wizardBlock();
    EXPECT_FALSE(writeRecordInterval(transactor, b));
    EXPECT_FALSE(stopRecording(transactor));
    // No handlers are set, so each write is tried three times before it fails.
    EXPECT_EQ(link.requests.size(), 6u);  // three attempts each
}

TEST_F(ScriptedLogger, SetClockSendsThePcTimeNow) {
    acknowledgeWrites();
    // The PC time is read before and after the call, so the sent time must fall between the two
    // readings.
    const time_t before = time(nullptr);
    ASSERT_TRUE(setClock(transactor));
    const time_t after = time(nullptr);
    ASSERT_EQ(link.requests.size(), 1u);
    const Bytes& r = link.requests[0];
    ASSERT_EQ(r.size(), 13u);
    // The six clock bytes are payload bytes 5..10 of the 13-byte frame.
    const LoggerTime sent{r[5], r[6], r[7], r[8], r[9], r[10]};
    EXPECT_GE(loggerTimeToTime(sent), before);
    EXPECT_LE(loggerTimeToTime(sent), after);
}

// ---- history block count ----

TEST_F(ScriptedLogger, HistoryBlockCount) {
    // 0x0102 is 258.
    handlers[0x19] = [](const Bytes&) { return historyBlockCountPayload(0x0102); };
    int count = -1;
    ASSERT_TRUE(readHistoryBlockCount(transactor, count));
    EXPECT_EQ(count, 258);
    EXPECT_EQ(link.requests.back(), (Bytes{0x3C, 0x00, 0x19, 0x00, 0x02, 0x57, 0x3E}));

    const Bytes answer{0x28, 0x00, 0x19, 0x00, 0x04, 0xFF, 0xFF, 0x00, 0x29};
    // FF FF reads as unsigned 65535. The same answer cut to 8 bytes reads as -1.
    EXPECT_EQ(historyBlockCountOf(answer), 65535);
    EXPECT_EQ(historyBlockCountOf(std::span<const uint8_t>(answer).first(8)), -1);

    // With no handlers the read fails, and count keeps the value 7 it had before.
    handlers.clear();
    count = 7;
    EXPECT_FALSE(readHistoryBlockCount(transactor, count));
    EXPECT_EQ(count, 7);
}

TEST(HistoryRequests, BlockRequestCarriesTheNumberBigEndian) {
    // The block number follows the length field as two big-endian bytes, so 0x0102 is sent as 01
    // 02.
    EXPECT_EQ(historyBlockRequest(1),
              (Bytes{0x3C, 0x00, 0x1A, 0x00, 0x04, 0x00, 0x01, 0x5B, 0x3E}));
    EXPECT_EQ(historyBlockRequest(0x0102),
              (Bytes{0x3C, 0x00, 0x1A, 0x00, 0x04, 0x01, 0x02, 0x5D, 0x3E}));
}

}  // namespace
}  // namespace durarodi
