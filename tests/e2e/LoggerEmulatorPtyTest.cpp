// The emulator on its pseudo-terminal, driven through a plain file descriptor.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "device/Frame.h"
#include "e2e/SmallLogger.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerState.h"

namespace durarodi {
namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testing_support::smallLogger;

// The program's side of the line, reduced to open, write and timed reads.
class PtyClient {
public:
    // Non-blocking and without becoming the controlling terminal. On a failed open fd_ stays
    // negative, which ok() reports. Raw mode stops line editing and echo from altering frame
    // bytes; the flush drops anything left queued from an earlier open.
    explicit PtyClient(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios tio{};
        if (fd_ >= 0 && tcgetattr(fd_, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(fd_, TCSANOW, &tio);
            tcflush(fd_, TCIOFLUSH);
        }
    }
    // Closing here lets each scope or loop pass open the slave afresh.
    ~PtyClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    // A short write is reported as a test failure.
    void send(const Bytes& bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    // Reads until `count` bytes came or `limit` passed.
    Bytes receive(size_t count, std::chrono::milliseconds limit) {
        Bytes got;
        const auto deadline = Clock::now() + limit;
        // Each pass polls for what is left of the deadline and reads no more than the bytes still
        // wanted, so later bytes stay queued for the next call. A poll timeout or error ends the
        // loop early, and the result may hold fewer than `count` bytes.
        while (got.size() < count) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The remainder is truncated to whole milliseconds, so under 1 ms left counts as
            // expired.
            if (left.count() <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            uint8_t buffer[1024];
            ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

    // Whatever is queued right now.
    Bytes drain() { return receive(4096, 0ms); }

private:
    int fd_ = -1;
};

// Each valid answer to this request is 113 bytes long in these tests.
const Bytes kReadBlock = buildRequest(0x01);

class LoggerEmulatorPty : public testing::Test {
protected:
    // Every test gets a freshly started emulator on the small logger state.
    void SetUp() override { ASSERT_TRUE(emulator.start()); }
    LoggerEmulator emulator{smallLogger()};
};

// Closing and reopening the slave three times must not stop the answers. The log keeps all three
// requests, with receive times that never go backwards.
TEST_F(LoggerEmulatorPty, AnswersOnEveryReopenOfTheSlave) {
    const std::string path = emulator.devicePath();
    // rfind at position 0 tests for a prefix.
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    for (int attempt = 0; attempt < 3; ++attempt) {
        PtyClient client(path);
        ASSERT_TRUE(client.ok());
        client.send(kReadBlock);
        Bytes answer = client.receive(113, 2000ms);
        ASSERT_EQ(answer.size(), 113u) << "attempt " << attempt;
        EXPECT_TRUE(checkResponse(answer, 0x01));
    }
    auto log = emulator.requestLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].frame, kReadBlock);
    EXPECT_LE(log[0].received, log[2].received);
    emulator.clearRequestLog();
    EXPECT_TRUE(emulator.requestLog().empty());
}

// Three junk bytes and a request with one byte damaged precede a valid request. Only the valid one
// is answered and logged, and every byte before it is counted as discarded.
TEST_F(LoggerEmulatorPty, SkipsJunkAndDamagedFramesAndAnswersTheValidOne) {
    PtyClient client(emulator.devicePath());
    Bytes damaged = buildRequest(0x06);
    damaged[5] ^= 0xFF;
    Bytes stream = {0x00, 0x3C, 0x55};
    stream.insert(stream.end(), damaged.begin(), damaged.end());
    stream.insert(stream.end(), kReadBlock.begin(), kReadBlock.end());
    client.send(stream);
    Bytes answer = client.receive(113, 2000ms);
    ASSERT_EQ(answer.size(), 113u);
    EXPECT_TRUE(checkResponse(answer, 0x01));
    // A further 150 ms without a single byte shows that no second answer was sent.
    EXPECT_TRUE(client.receive(1, 150ms).empty()) << "only the valid request is answered";
    ASSERT_EQ(emulator.requestLog().size(), 1u);
    EXPECT_EQ(emulator.discardedBytes(), 3 + damaged.size());
}

TEST_F(LoggerEmulatorPty, ARequestBehindAnAbandonedFrameIsAnsweredOnceTheLineGoesQuiet) {
    // The head of a 67-byte request whose body never comes, then a whole request: the emulator
    // must give up the head rather than wait for 55 more bytes forever.
    PtyClient client(emulator.devicePath());
    Bytes stream = {0x3C, 0x00, 0x11, 0x00, 0x3E};
    stream.insert(stream.end(), kReadBlock.begin(), kReadBlock.end());
    client.send(stream);
    // The answer must arrive within 2 s, so the emulator has to drop the stalled head well before
    // then.
    EXPECT_TRUE(checkResponse(client.receive(113, 2000ms), 0x01));
    ASSERT_EQ(emulator.requestLog().size(), 1u);
    // The abandoned head never reaches the request log.
    EXPECT_EQ(emulator.requestLog()[0].frame, kReadBlock);
}

TEST_F(LoggerEmulatorPty, FaultsSetAtRunTimeStrikeTheirCommandOnly) {
    PtyClient client(emulator.devicePath());
    // The checksum fault strikes every 0x01 request until cleared; the ":1" range limits the
    // no-answer fault to the first 0x06 request.
    emulator.addFault(*parseFaultRule("wrong checksum:0x01"));
    emulator.addFault(*parseFaultRule("no answer:0x06:1"));

    client.send(buildRequest(0x06));
    // 300 ms of silence is taken as no answer.
    EXPECT_TRUE(client.receive(31, 300ms).empty()) << "first device-information request ignored";
    client.send(buildRequest(0x06));
    EXPECT_TRUE(checkResponse(client.receive(31, 2000ms), 0x06)) << "second one answered";

    client.send(kReadBlock);
    Bytes bad = client.receive(113, 2000ms);
    ASSERT_EQ(bad.size(), 113u);
    // The whole frame still arrives; only its check fails.
    EXPECT_FALSE(checkResponse(bad, 0x01));

    emulator.clearFaults();
    client.send(kReadBlock);
    EXPECT_TRUE(checkResponse(client.receive(113, 2000ms), 0x01));
}

TEST_F(LoggerEmulatorPty, PiecesArriveSeparatelyAndAssembleIntoTheFrame) {
    PtyClient client(emulator.devicePath());
    emulator.addFault(*parseFaultRule("pieces"));
    client.send(kReadBlock);
    // A 50 ms read is expected to catch only the first piece, so the pause between pieces must be
    // longer than that.
    Bytes first = client.receive(113, 50ms);
    EXPECT_GT(first.size(), 0u);
    EXPECT_LT(first.size(), 113u) << "the answer came in one piece";
    Bytes rest = client.receive(113 - first.size(), 2000ms);
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_TRUE(checkResponse(first, 0x01));
}

TEST_F(LoggerEmulatorPty, ExtraBytesFollowTheFrame) {
    PtyClient client(emulator.devicePath());
    emulator.addFault(*parseFaultRule("extra bytes"));
    client.send(kReadBlock);
    Bytes answer = client.receive(113 + sizeof kExtraJunk, 2000ms);
    ASSERT_EQ(answer.size(), 113 + sizeof kExtraJunk);
    EXPECT_TRUE(checkResponse(std::span(answer).first(113), 0x01));
    // The appended junk follows the intact frame byte for byte.
    EXPECT_TRUE(std::equal(answer.begin() + 113, answer.end(), std::begin(kExtraJunk)));
}

TEST_F(LoggerEmulatorPty, StateChangesBetweenRequestsShowInTheAnswers) {
    PtyClient client(emulator.devicePath());
    // modifyState takes effect for the next request; the answer's length follows the channel mask.
    emulator.modifyState([](LoggerState& s) { s.params.channelMask = 0xFF; });
    client.send(buildRequest(0x05, Bytes{0}));
    EXPECT_EQ(client.receive(28, 2000ms).size(), 28u);  // 2 x 8 + 12
    client.send(buildRequest(0x1D));
    EXPECT_TRUE(checkResponse(client.receive(7, 2000ms), 0x1D));
    // The change made by handling the 0x1D request can be read back through state().
    EXPECT_EQ(emulator.state().params.workState, 0);
}

TEST_F(LoggerEmulatorPty, PacedAnswersTakeAtLeastTheirWireTime) {
    // A lower bound only: at 115200 baud 113 + 7 bytes cannot arrive in under 10.4 ms.
    emulator.setPaced(true);
    PtyClient client(emulator.devicePath());
    const auto sent = Clock::now();
    client.send(kReadBlock);
    Bytes answer = client.receive(113, 2000ms);
    const auto took = Clock::now() - sent;
    ASSERT_TRUE(checkResponse(answer, 0x01));
    // The bound is 120 bytes times the per-byte wire time.
    EXPECT_GE(took, std::chrono::microseconds(static_cast<int>(120 * kByteTimeMicroseconds)));
}

TEST_F(LoggerEmulatorPty, StopsAndStartsAgainOnANewPty) {
    {
        PtyClient before(emulator.devicePath());
        before.send(kReadBlock);
        ASSERT_EQ(before.receive(113, 2000ms).size(), 113u);
    }
    // stop clears running() and the device path; start then opens a new pty and an empty request
    // log.
    emulator.stop();
    EXPECT_FALSE(emulator.running());
    EXPECT_TRUE(emulator.devicePath().empty());
    emulator.stop();  // a second stop is harmless
    ASSERT_TRUE(emulator.start());
    PtyClient client(emulator.devicePath());
    client.send(kReadBlock);
    EXPECT_TRUE(checkResponse(client.receive(113, 2000ms), 0x01));
    EXPECT_EQ(emulator.requestLog().size(), 1u) << "the log starts afresh with each start";
}

// With a minute-long pause between pieces, stop must not wait for the answer to finish. The first
// piece arriving shows the answer is already under way.
TEST(LoggerEmulatorLifetime, StopIsPromptDuringALongPieceAnswer) {
    EmulatorOptions options;
    options.faults.push_back(*parseFaultRule("pieces"));
    options.piecePauseMs = 60000;
    LoggerEmulator emulator(smallLogger(), options);
    ASSERT_TRUE(emulator.start());
    PtyClient client(emulator.devicePath());
    client.send(kReadBlock);
    ASSERT_FALSE(client.receive(1, 2000ms).empty());
    // Returns at once rather than after the minute-long pause (the test would time out).
    emulator.stop();
    EXPECT_FALSE(emulator.running());
}

}  // namespace
}  // namespace durarodi
