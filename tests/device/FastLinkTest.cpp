// The fast link's attempts against a scripted link on a clock whose time passes only by its
// waits: polls every 2 ms, done as soon as the answer is in, never giving up before the paced
// attempt would, and the same results as the paced transaction.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "device/FakeLink.h"
#include "device/FastAttempt.h"
#include "device/Frame.h"
#include "device/Transaction.h"

namespace durarodi {
namespace {

using testing::FakeClock;
using testing::FakeLink;
using testing::inPieces;
using testing::PollScript;
using testing::whole;
using Bytes = std::vector<uint8_t>;

Bytes payloadOf(size_t size, uint8_t seed) {
    Bytes p(size);
    for (size_t i = 0; i < size; ++i)
        p[i] = static_cast<uint8_t>(seed + i * 7);
    return p;
}

// `ms` of silence at 2 ms a poll, then the script.
PollScript after(int ms, PollScript then) {
    PollScript script(static_cast<size_t>(ms / kFastPollMs));
    script.insert(script.end(), then.begin(), then.end());
    return script;
}

class FastLinkTest : public ::testing::Test {
protected:
    LineSettings line{.portNumber = 4, .attemptLimit = 3, .fastLink = true};
    FakeLink link;
    FakeClock clock;
    Transactor transactor{link, clock, [this] { return line; }};

    const Bytes request = buildRequest(0x02, Bytes{0x03});
    const Bytes answer = buildResponse(0x02, payloadOf(19, 1));
    Bytes response = Bytes(26, 0xAA);
};

TEST_F(FastLinkTest, FixedAnswersAsTheyArrive) {
    Bytes badChecksum = answer;
    badChecksum[24] = static_cast<uint8_t>(badChecksum[24] + 1);
    struct Case {
        const char* name;
        std::vector<PollScript> attempts;
        int result;
        int requests;
        int waitedMs;  // the clock's time when the transaction returned
    };
    const Case cases[] = {
        {"at once: no wait at all", {whole(answer)}, kTransactionOk, 1, 0},
        {"after 20 ms of thinking", {after(20, whole(answer))}, kTransactionOk, 1, 20},
        {"in pieces 10 ms apart",
         {PollScript{Bytes(answer.begin(), answer.begin() + 5),
                     {},
                     {},
                     {},
                     {},
                     Bytes(),
                     Bytes(answer.begin() + 5, answer.end())}},
         kTransactionOk,
         1,
         12},
        // Later than the paced first wait, yet before a paced attempt would give up.
        {"late: after 450 ms", {after(450, whole(answer))}, kTransactionOk, 1, 450},
        // A silent line: each attempt lasts the paced 200 + 3 x 100 ms, three attempts.
        {"silent", {}, kNoValidResponse, 3, 1500},
        {"wrong checksum every time",
         {whole(badChecksum), whole(badChecksum), whole(badChecksum)},
         kNoValidResponse,
         3,
         0},
        {"second attempt heard", {PollScript{}, whole(answer)}, kTransactionOk, 2, 500},
    };
    for (const Case& c : cases) {
        FakeLink fresh;
        FakeClock time;
        for (const PollScript& script : c.attempts)
            fresh.attempts.push_back(script);
        Transactor t{fresh, time, [this] { return line; }};
        response.assign(26, 0xAA);
        EXPECT_EQ(t.transaction(request, response), c.result) << c.name;
        if (c.result == kTransactionOk) {
            EXPECT_EQ(response, answer) << c.name;
        }
        EXPECT_EQ(static_cast<int>(fresh.requests.size()), c.requests) << c.name;
        EXPECT_EQ(fresh.opens, fresh.closes) << c.name;
        EXPECT_EQ(time.total(), c.waitedMs) << c.name;
        for (int wait : time.sleeps())
            EXPECT_EQ(wait, kFastPollMs) << c.name;
    }
}

TEST_F(FastLinkTest, BytesKeepAnAttemptAliveAsLongAsThePacedOneWouldWait) {
    // Five bytes at 300 ms, then silence, then the rest. A paced attempt that is still reading
    // waits up to 150 + 3 x 100 ms after the last bytes, so the fast one does too: until 750 ms.
    const auto script = [&](int silenceMs) {
        PollScript s = after(300, PollScript{Bytes(answer.begin(), answer.begin() + 5)});
        s.resize(s.size() + static_cast<size_t>(silenceMs / kFastPollMs) - 1);
        s.push_back(Bytes(answer.begin() + 5, answer.end()));
        return s;
    };
    link.attempts.push_back(script(440));
    EXPECT_EQ(transactor.transaction(request, response), kTransactionOk);
    EXPECT_EQ(response, answer);
    EXPECT_EQ(link.requests.size(), 1u);
    EXPECT_EQ(clock.total(), 740);

    FakeLink late;
    FakeClock time;
    late.attempts.push_back(script(460));
    Transactor t{late, time, [this] { return line; }};
    EXPECT_EQ(t.transaction(request, response), kNoValidResponse);
    EXPECT_EQ(late.requests.size(), 3u);
    EXPECT_EQ(time.total(), 750 + 500 + 500);
}

TEST_F(FastLinkTest, ExtraBytesStayUnread) {
    Bytes withTail = answer;
    withTail.insert(withTail.end(), {0x28, 0x00, 0x02});
    link.attempts.push_back(whole(withTail));
    EXPECT_EQ(transactor.transaction(request, response), kTransactionOk);
    EXPECT_EQ(response, answer);
    for (int limit : link.readLimits)
        EXPECT_LE(limit, 26);
}

TEST_F(FastLinkTest, BlockReadsExactlyTheAnnouncedLength) {
    const Bytes blockRequest = buildRequest(0x1A, Bytes{0x00, 0x01});
    const Bytes block = buildResponse(0x1A, payloadOf(300, 9));
    Bytes buffer(600, 0);
    link.attempts.push_back(after(20, inPieces(block, {3, 100})));
    EXPECT_EQ(transactor.blockTransaction(300, blockRequest, buffer),
              static_cast<int>(block.size()));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(block.size())), block);
    // 20 ms of thinking and one pause while the header was short; the rest was there at once.
    EXPECT_EQ(clock.total(), 20 + kFastPollMs);

    // A header announcing more than the buffer holds fails every attempt, as paced.
    FakeLink big;
    FakeClock time;
    const Bytes oversized = buildResponse(0x1A, payloadOf(700, 1));
    for (int i = 0; i < 3; ++i)
        big.attempts.push_back(whole(oversized));
    Transactor t{big, time, [this] { return line; }};
    EXPECT_EQ(t.blockTransaction(300, blockRequest, buffer), kNoValidResponse);
    EXPECT_EQ(big.requests.size(), 3u);
}

TEST_F(FastLinkTest, ASilentBlockWaitsTheConfiguredFirstWaitToo) {
    const Bytes blockRequest = buildRequest(0x1A, Bytes{0x00, 0x01});
    Bytes buffer(600, 0);
    EXPECT_EQ(transactor.blockTransaction(300, blockRequest, buffer), kNoValidResponse);
    EXPECT_EQ(clock.total(), 3 * (300 + 300));
}

TEST_F(FastLinkTest, AbortEndsTheAttemptAtOnce) {
    link.onPoll = [this](int poll) {
        if (poll == 10)
            transactor.abort();
    };
    EXPECT_EQ(transactor.transaction(request, response), kNoValidResponse);
    EXPECT_EQ(link.requests.size(), 1u);
    EXPECT_LE(clock.total(), 11 * kFastPollMs);
}

}  // namespace
}  // namespace durarodi
