// The real serial port and transaction against the emulator over a pty, with the real waits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "config/DeviceCommands.h"
#include "device/Clock.h"
#include "device/Commands.h"
#include "device/Frame.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "e2e/SmallLogger.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerResponder.h"
#include "emulator/LoggerState.h"
#include "platform/PortMap.h"

namespace durarodi {
namespace {

using Bytes = std::vector<uint8_t>;
using SteadyClock = std::chrono::steady_clock;
using testing_support::smallLogger;

// An emulated logger, the program's serial port on its pty, and a transactor over both.
class ConnectOverPty : public testing::Test {
protected:
    // Faults are given in the emulator's text form, such as "error-bit:0x02:3+", and are parsed
    // before the emulator starts.
    void serve(const LoggerState& state, const std::vector<const char*>& faults = {}) {
        EmulatorOptions options;
        for (const char* fault : faults)
            options.faults.push_back(*parseFaultRule(fault));
        emulator = std::make_unique<LoggerEmulator>(state, options);
        ASSERT_TRUE(emulator->start());
        portNumber = portMap().pinForThisRun(emulator->devicePath());
        ASSERT_GT(portNumber, 0);
    }

    // Byte 2 of each logged request frame is its command code, repeats included.
    std::vector<uint8_t> requestCodes() const {
        std::vector<uint8_t> codes;
        for (const LoggedRequest& r : emulator->requestLog())
            codes.push_back(r.frame[2]);
        return codes;
    }

    std::unique_ptr<LoggerEmulator> emulator;
    int portNumber = 0;
    SerialPort port;
    // Built before any emulator exists. The lambda reads portNumber when a transaction opens the
    // line, so serve can set the number afterwards.
    Transactor transactor{port, steadyClock(), [this] {
                              LineSettings line;
                              line.portNumber = portNumber;
                              return line;
                          }};
};

LoggerState threeChannelLogger() {
    LoggerState s = smallLogger();
    // Mask 0x07 also turns on channel 2, which gets its own type, ranges and alarms here.
    s.params.channelMask = 0x07;
    s.channels[1] = EmulatedChannel{5, 8, 0, 2000, 1, 950, 1080, {}, uint16_t(1013)};
    return s;
}

TEST_F(ConnectOverPty, ConnectFillsTheBlockAsTheLoggerReportsIt) {
    const LoggerState state = smallLogger();
    serve(state);
    DeviceParameterBlock block{};
    ASSERT_TRUE(connectSequence(transactor, block));

    // The block matches the logger's parameters byte for byte, both in its payload part and in its
    // device-info tail.
    EXPECT_EQ(0, std::memcmp(&block, &state.params, kParameterPayloadSize));
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(&block) + kDeviceInfoOffset,
                             reinterpret_cast<const uint8_t*>(&state.params) + kDeviceInfoOffset,
                             kParameterBlockSize - kDeviceInfoOffset));
    // smallLogger enables channels 1 and 3 (mask 0x05). The list holds their indices, so its
    // second entry is 2.
    EXPECT_EQ(block.enabledChannels, 0x05);
    EXPECT_EQ(block.channelCount, 2);
    EXPECT_EQ(block.channelList[1], 2);
    for (int k : {0, 2}) {
        const EmulatedChannel& c = state.channels[static_cast<size_t>(k)];
        EXPECT_EQ(block.channelType[k], c.type) << k;
        EXPECT_EQ(block.channelUnit[k], c.unit) << k;
        EXPECT_EQ(block.alarmEnabled[k], c.alarmEnabled) << k;
        EXPECT_EQ(le16s(block.rangeLower[k]), c.rangeLower) << k;
        EXPECT_EQ(le16s(block.rangeUpper[k]), c.rangeUpper) << k;
        EXPECT_EQ(le16s(block.alarmLower[k]), c.alarmLower) << k;
        EXPECT_EQ(le16s(block.alarmUpper[k]), c.alarmUpper) << k;
    }
    EXPECT_EQ(block.channelType[1], 0) << "a channel that is off is not read";
    // Connect sends 0x01, one 0x02 per enabled channel, then 0x06.
    EXPECT_EQ(requestCodes(), (std::vector<uint8_t>{0x01, 0x02, 0x02, 0x06}));
    // The second channel request names channel 3 as its payload.
    EXPECT_EQ(emulator->requestLog()[2].frame, buildRequest(0x02, Bytes{3}));
}

TEST_F(ConnectOverPty, AFailingThirdChannelCommandKeepsChannelsOneAndTwo) {
    // Every attempt of the third channel command is refused; the first two are answered.
    serve(threeChannelLogger(), {"error-bit:0x02:3+"});
    DeviceParameterBlock block{};
    // The device-info tail is filled with 0xEE so that a write into it would show. Connect stops
    // before 0x06.
    std::memset(reinterpret_cast<uint8_t*>(&block) + kDeviceInfoOffset, 0xEE,
                kParameterBlockSize - kDeviceInfoOffset);
    EXPECT_FALSE(connectSequence(transactor, block));

    EXPECT_EQ(block.channelType[0], 1);
    EXPECT_EQ(block.channelType[1], 5);
    EXPECT_EQ(le16s(block.alarmUpper[1]), 1080);
    // Channel 3's entries stay zero after its command fails.
    EXPECT_EQ(block.channelType[2], 0);
    EXPECT_EQ(block.channelUnit[2], 0);
    for (size_t i = kDeviceInfoOffset; i < kParameterBlockSize; ++i)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&block)[i], 0xEE) << "byte " << i;
    // 0x01, then two answered channel requests, then three refused attempts at the third.
    EXPECT_EQ(requestCodes(), (std::vector<uint8_t>{0x01, 0x02, 0x02, 0x02, 0x02, 0x02}));
}

TEST_F(ConnectOverPty, NoAnswerGivesUpAfterThreeSilentAttempts) {
    serve(smallLogger(), {"no-answer"});
    Bytes response(113);
    const auto started = SteadyClock::now();
    EXPECT_EQ(transactor.transaction(buildRequest(0x01), response), kNoValidResponse);
    const auto took = SteadyClock::now() - started;
    // 3 x (200 ms first wait + 3 empty polls of 100 ms); the opens and closes add a little.
    EXPECT_GE(took, std::chrono::milliseconds(1500));
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    // Each silent attempt sends the request once: three attempts, three logged requests.
    EXPECT_EQ(emulator->requestLog().size(), 3u);
}

TEST_F(ConnectOverPty, AnAnswerInPiecesIsAssembledInOneAttempt) {
    // The answer arrives in several writes. The transaction gathers them within one attempt,
    // without a retry.
    serve(smallLogger(), {"pieces"});
    Bytes response(113);
    EXPECT_EQ(transactor.transaction(buildRequest(0x01), response), kTransactionOk);
    EXPECT_TRUE(checkResponse(response, 0x01));
    EXPECT_EQ(emulator->requestLog().size(), 1u);
}

TEST_F(ConnectOverPty, WrongChecksumAndWrongEchoFailEveryAttempt) {
    for (const char* fault : {"wrong-checksum", "wrong-echo"}) {
        // Each fault gets a fresh emulator. Every attempt fails the answer check, so all three
        // attempts are spent.
        serve(smallLogger(), {fault});
        Bytes response(113);
        EXPECT_EQ(transactor.transaction(buildRequest(0x01), response), kNoValidResponse) << fault;
        EXPECT_EQ(emulator->requestLog().size(), 3u) << fault;
    }
}

TEST_F(ConnectOverPty, ExtraBytesAfterTheAnswerAreLeftBehind) {
    serve(smallLogger(), {"extra-bytes"});
    Bytes response(113);
    EXPECT_EQ(transactor.transaction(buildRequest(0x01), response), kTransactionOk);
    // The next transaction opens afresh: the junk left in the line is purged, not taken.
    Bytes info(31);
    // A short answer to 0x06 that passes its check shows the leftover bytes were not read as its
    // start.
    EXPECT_EQ(transactor.transaction(buildRequest(0x06), info), kTransactionOk);
    EXPECT_TRUE(checkResponse(info, 0x06));
}

TEST_F(ConnectOverPty, HistoryBlocksComeThroughTheBlockTransaction) {
    LoggerState state = smallLogger();
    serve(state);
    int count = 0;
    // smallLogger holds one history block.
    ASSERT_TRUE(readHistoryBlockCount(transactor, count));
    ASSERT_EQ(count, 1);
    Bytes buffer(kHistoryBlockCapacity);
    const int length = transactor.blockTransaction(300, historyBlockRequest(1), buffer);
    // The block answer carries three records of recordSize bytes besides 9 bytes of framing.
    ASSERT_EQ(length, static_cast<int>(9 + 3 * state.recordSize()));
    EXPECT_TRUE(checkResponse(std::span(buffer).first(static_cast<size_t>(length)), 0x1A));
    EXPECT_EQ(buffer[7 + 6], 0x00);  // first record, channel 1: 20.0 = 0x00C8
    EXPECT_EQ(buffer[7 + 7], 0xC8);
}

TEST_F(ConnectOverPty, AnOversizedBlockHeaderFailsTheBlockTransaction) {
    serve(smallLogger(), {"oversized-length:0x1A"});
    Bytes buffer(kHistoryBlockCapacity);
    // A length field larger than the buffer fails the block transaction, rather than overrunning
    // the buffer or returning a partial length.
    EXPECT_EQ(transactor.blockTransaction(300, historyBlockRequest(1), buffer), kNoValidResponse);
}

}  // namespace
}  // namespace durarodi
