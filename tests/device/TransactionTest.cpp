// The fixed-length and block transactions against a scripted link and a recording clock.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "device/FakeLink.h"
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
using Sleeps = std::vector<int>;

// Deterministic payload bytes that step by 13 and wrap mod 256, so misplaced bytes show up in
// comparisons.
Bytes payloadOf(size_t size, uint8_t seed) {
    Bytes p(size);
    for (size_t i = 0; i < size; ++i)
        p[i] = static_cast<uint8_t>(seed + i * 13);
    return p;
}

// Raises the checksum byte (second to last) by one, so the frame fails only the checksum check.
Bytes withBadChecksum(Bytes frame) {
    frame[frame.size() - 2] = static_cast<uint8_t>(frame[frame.size() - 2] + 1);
    return frame;
}

// A paced line with three attempts, port 4 and no fast link. The response buffer is prefilled with
// 0xAA so bytes the transaction never writes stay visible.
class TransactionTest : public ::testing::Test {
protected:
    LineSettings line{.portNumber = 4, .attemptLimit = 3};
    FakeLink link;
    FakeClock clock;
    // The settings are read through the lambda on each call, so changing line between runs takes
    // effect.
    Transactor transactor{link, clock, [this] { return line; }};

    // "read channel settings" for channel 3, answered by 26 bytes.
    const Bytes request = buildRequest(0x02, Bytes{0x03});
    const Bytes answer = buildResponse(0x02, payloadOf(19, 1));
    // 26 = 19 payload bytes + 7 frame bytes.
    Bytes response = Bytes(26, 0xAA);

    // Runs the channel-3 request into the prefilled response buffer.
    int run() { return transactor.transaction(request, response); }
};

// Paced rhythm: one 200 ms first wait, then the whole answer in a single poll, so no further
// pause. The port is opened and closed once with 115200 8n1.
TEST_F(TransactionTest, WholeAnswerAfterTheFirstWait) {
    link.attempts.push_back(whole(answer));
    EXPECT_EQ(run(), kTransactionOk);
    EXPECT_EQ(response, answer);
    EXPECT_EQ(clock.sleeps(), (Sleeps{200}));
    ASSERT_EQ(link.requests.size(), 1u);
    EXPECT_EQ(link.requests[0], request);
    EXPECT_EQ(link.opens, 1);
    EXPECT_EQ(link.closes, 1);
    EXPECT_FALSE(link.isOpen);
    EXPECT_EQ(link.lastPort, 4);
    EXPECT_EQ(link.lastBaud, 115200);
    EXPECT_EQ(link.lastParity, 'n');
    EXPECT_EQ(link.lastDataBits, 8);
    EXPECT_EQ(link.lastStopBits, 1);
}

// After the first wait the transaction pauses 50 ms after a poll that brought bytes but not the
// whole frame, and 100 ms after an empty poll. "Three pieces" reads 5 (pause 50), 10 (pause 50),
// then the last 11, which completes it with no pause.
TEST_F(TransactionTest, AnswerInPiecesIsAssembledWithAPauseAfterEachIncompletePiece) {
    struct Case {
        const char* name;
        PollScript script;
        Sleeps sleeps;
    };
    const Case cases[] = {
        {"three pieces", inPieces(answer, {5, 10}), {200, 50, 50}},
        {"byte by byte", inPieces(answer, std::vector<size_t>(25, 1)),
         [] {
             Sleeps s{200};
             s.insert(s.end(), 25, 50);
             return s;
         }()},
        {"a quiet poll between pieces",
         PollScript{Bytes(answer.begin(), answer.begin() + 9),
                    {},
                    Bytes(answer.begin() + 9, answer.end())},
         {200, 50, 100}},
        {"two quiet polls before the answer", PollScript{{}, {}, answer}, {200, 100, 100}},
    };
    for (const Case& c : cases) {
        FakeLink link;
        FakeClock clock;
        Transactor transactor(link, clock, [this] { return line; });
        link.attempts.push_back(c.script);
        Bytes out(26);
        EXPECT_EQ(transactor.transaction(request, out), kTransactionOk) << c.name;
        EXPECT_EQ(out, answer) << c.name;
        EXPECT_EQ(clock.sleeps(), c.sleeps) << c.name;
    }
}

// Each read asks only for the bytes still missing, 26 here, so the trailing noise stays on the
// line.
TEST_F(TransactionTest, BytesAfterTheExpectedLengthAreNotRead) {
    Bytes noisy = answer;
    noisy.insert(noisy.end(), {0x28, 0x00, 0x02, 0xEE});
    link.attempts.push_back(whole(noisy));
    EXPECT_EQ(run(), kTransactionOk);
    EXPECT_EQ(response, answer);
    ASSERT_EQ(link.readLimits.size(), 1u);
    EXPECT_EQ(link.readLimits[0], 26);
}

// A failed open ends the transaction with kPortFailed at once. The later true results are never
// used: there is no retry.
TEST_F(TransactionTest, PortThatCannotBeOpenedEndsAtOnceWithoutSleeping) {
    link.openResults = {false, true, true};
    EXPECT_EQ(run(), kPortFailed);
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_TRUE(link.requests.empty());
    EXPECT_EQ(link.events().size(), 1u);  // one open, nothing else
}

// A complete but damaged frame ends its attempt at once, so each attempt costs only its 200 ms
// first wait.
TEST_F(TransactionTest, ThreeBadAnswersCostThreeFirstWaitsAndNoEmptyPolls) {
    for (int i = 0; i < 3; ++i)
        link.attempts.push_back(whole(withBadChecksum(answer)));
    EXPECT_EQ(run(), kNoValidResponse);
    EXPECT_EQ(clock.sleeps(), (Sleeps{200, 200, 200}));
    EXPECT_EQ(link.opens, 3);
    EXPECT_EQ(link.closes, 3);
    EXPECT_EQ(link.requests.size(), 3u);
}

// A silent attempt costs the 200 ms first wait plus three empty polls with 100 ms pauses, 500 ms
// in all. Three attempts make 1500 ms, and the port is closed at the end.
TEST_F(TransactionTest, SilentLineCostsFirstWaitAndThreeEmptyPollsPerAttempt) {
    EXPECT_EQ(run(), kNoValidResponse);
    const Sleeps attempt{200, 100, 100, 100};
    Sleeps expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), attempt.begin(), attempt.end());
    EXPECT_EQ(clock.sleeps(), expected);
    EXPECT_EQ(clock.total(), 1500);
    EXPECT_FALSE(link.isOpen);
}

// The limit is read per transaction. At 2 there are two silent attempts; at 0 nothing is opened,
// and the result is kNoValidResponse although an answer is scripted.
TEST_F(TransactionTest, AttemptLimitBoundsAttemptsAndEmptyPolls) {
    line.attemptLimit = 2;
    EXPECT_EQ(run(), kNoValidResponse);
    EXPECT_EQ(clock.sleeps(), (Sleeps{200, 100, 100, 200, 100, 100}));
    line.attemptLimit = 0;
    link.attempts.push_back(whole(answer));
    EXPECT_EQ(run(), kNoValidResponse);
    EXPECT_EQ(link.opens, 2);  // the zero limit opened nothing
}

// 20 of 26 bytes (pause 50), three empty polls (100 each), then a second attempt with a fresh 200
// ms first wait that gets the whole answer.
TEST_F(TransactionTest, SecondAttemptSucceedsAfterAShortAnswer) {
    link.attempts.push_back(whole(Bytes(answer.begin(), answer.begin() + 20)));
    link.attempts.push_back(whole(answer));
    EXPECT_EQ(run(), kTransactionOk);
    EXPECT_EQ(response, answer);
    EXPECT_EQ(clock.sleeps(), (Sleeps{200, 50, 100, 100, 100, 200}));
}

// A write of 0 bytes fails the attempt before any wait. All three attempts still open and close
// the port.
TEST_F(TransactionTest, FailedWriteCostsAnAttemptWithoutWaiting) {
    link.writeResult = [](int) { return 0; };
    link.attempts.push_back(whole(answer));
    EXPECT_EQ(run(), kNoValidResponse);
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_EQ(link.opens, 3);
    EXPECT_EQ(link.closes, 3);
}

// Even on a silent line, each attempt zeroes bytes 0 to 3 of the response. The remaining 22 bytes
// keep their 0xAA.
TEST_F(TransactionTest, EveryAttemptZeroesTheFirstFourBytes) {
    EXPECT_EQ(run(), kNoValidResponse);
    EXPECT_EQ(Bytes(response.begin(), response.begin() + 4), Bytes(4, 0));
    EXPECT_EQ(Bytes(response.begin() + 4, response.end()), Bytes(22, 0xAA));
}

// An empty request, an empty response, or a 6-byte response buffer all return kMissingBuffer with
// no link event at all.
TEST_F(TransactionTest, MissingBuffersAreRefusedBeforeTheLineIsTouched) {
    Bytes empty;
    Bytes shortResponse(6);
    EXPECT_EQ(transactor.transaction(empty, response), kMissingBuffer);
    EXPECT_EQ(transactor.transaction(request, empty), kMissingBuffer);
    EXPECT_EQ(transactor.transaction(request, shortResponse), kMissingBuffer);
    EXPECT_TRUE(link.events().empty());
}

// Each transaction sets the transfer flag back to 1 at its start, so an earlier clear does not
// block it.
TEST_F(TransactionTest, EachTransactionRaisesTheFlagAgain) {
    link.transferEnabled = 0;
    link.attempts.push_back(whole(answer));
    EXPECT_EQ(run(), kTransactionOk);
    EXPECT_EQ(link.transferEnabled.load(), 1);
}

// Poll 1 is the read that would complete the frame. An abort from the poll callback makes it fail
// anyway, with no further attempt and the port closed.
TEST_F(TransactionTest, ClearingTheFlagDuringThePollEndsWithNoValidResponse) {
    link.attempts.push_back(inPieces(answer, {10}));
    link.onPoll = [this](int poll) {
        if (poll == 1)
            transactor.abort();
    };
    EXPECT_EQ(run(), kNoValidResponse);
    EXPECT_EQ(link.opens, 1);
    EXPECT_EQ(link.closes, 1);
    EXPECT_FALSE(link.isOpen);
}

// ---- block transaction ----

class BlockTransactionTest : public TransactionTest {
protected:
    // Capacity handed to blockTransaction, and guard bytes behind it that must stay 0xAA.
    static constexpr size_t kCapacity = 600;
    static constexpr size_t kGuard = 64;
    const Bytes blockRequest = buildRequest(0x1A, Bytes{0x00, 0x01});
    // The caller's 600-byte buffer with guard bytes behind it that must never change.
    Bytes storage = Bytes(kCapacity + kGuard, 0xAA);

    // The default first wait is 300 ms. Only the first kCapacity bytes of storage are passed, so
    // any write into the guard is an overrun.
    int runBlock(int firstWait = 300) {
        return transactor.blockTransaction(firstWait, blockRequest,
                                           std::span<uint8_t>(storage.data(), kCapacity));
    }
    // True while all guard bytes still hold 0xAA.
    bool guardIntact() const {
        return Bytes(storage.begin() + kCapacity, storage.end()) == Bytes(kGuard, 0xAA);
    }
};

// Length field 9 gives 9 + 5 = 14 bytes. Even with everything arriving in one poll, there is a 50
// ms pause between reading the header and reading the body.
TEST_F(BlockTransactionTest, HeaderAnnouncingNineGivesFourteen) {
    const Bytes block = buildResponse(0x1A, payloadOf(7, 3));
    ASSERT_EQ(block[4], 9);
    link.attempts.push_back(whole(block));
    EXPECT_EQ(runBlock(), 14);
    EXPECT_EQ(Bytes(storage.begin(), storage.begin() + 14), block);
    EXPECT_EQ(clock.sleeps(), (Sleeps{300, 50}));
}

// With first wait 0 the sleeps are: 0, 50 after 3 header bytes, 50 after the other 2, 50 after 95
// body bytes, 100 after the quiet poll. The last read asks 207 - 100 = 107, leaving the 30 extra
// bytes unread.
TEST_F(BlockTransactionTest, PiecesOfHeaderAndBody) {
    const Bytes block = buildResponse(0x1A, payloadOf(200, 9));
    // 3 header bytes, 2 more, then the body in two pieces with a quiet poll between; the last
    // piece brings 30 bytes of the next frame along.
    Bytes last(block.begin() + 100, block.end());
    last.insert(last.end(), 30, 0x28);
    const PollScript script{Bytes(block.begin(), block.begin() + 3),
                            Bytes(block.begin() + 3, block.begin() + 5),
                            Bytes(block.begin() + 5, block.begin() + 100),
                            {},
                            last};
    link.attempts.push_back(script);
    EXPECT_EQ(runBlock(0), 207);
    EXPECT_EQ(Bytes(storage.begin(), storage.begin() + 207), block);
    EXPECT_EQ(clock.sleeps(), (Sleeps{0, 50, 50, 50, 100}));
    // Body reads never ask for more than the frame still needs.
    EXPECT_EQ(link.readLimits, (std::vector<int>{3, 2, 95, 107}));
}

// The result is the frame's own length, and the 40 trailing bytes never reach the buffer or its
// guard.
TEST_F(BlockTransactionTest, ExtraBytesBehindTheFrameAreIgnored) {
    Bytes block = buildResponse(0x1A, payloadOf(20, 5));
    const size_t length = block.size();
    block.insert(block.end(), 40, 0x77);
    link.attempts.push_back(whole(block));
    EXPECT_EQ(runBlock(), static_cast<int>(length));
    EXPECT_TRUE(guardIntact());
}

// A header announcing 700 bytes makes each attempt fail right after the header, before any body
// read. Every read limit stays within the 600-byte capacity.
TEST_F(BlockTransactionTest, AnnouncedLengthAboveTheCapacityFailsWithoutOverrun) {
    // A well-formed 700-byte frame: longer than the 600-byte buffer.
    const Bytes oversized = buildResponse(0x1A, payloadOf(693, 1));
    for (int i = 0; i < 3; ++i)
        link.attempts.push_back(inPieces(oversized, {3, 400}));
    EXPECT_EQ(runBlock(), kNoValidResponse);
    EXPECT_TRUE(guardIntact());
    // Each attempt gives up as soon as the header is in: no body poll is made.
    EXPECT_EQ(clock.sleeps(), (Sleeps{300, 50, 300, 50, 300, 50}));
    for (int limit : link.readLimits)
        EXPECT_LE(limit, static_cast<int>(kCapacity));
    EXPECT_EQ(link.opens, 3);
    EXPECT_EQ(link.closes, 3);
}

// The bound is inclusive: an announced 600 in a 600-byte buffer succeeds.
TEST_F(BlockTransactionTest, AnnouncedLengthOfExactlyTheCapacityIsAccepted) {
    const Bytes full = buildResponse(0x1A, payloadOf(kCapacity - 7, 2));
    link.attempts.push_back(inPieces(full, {5}));
    EXPECT_EQ(runBlock(), static_cast<int>(kCapacity));
    EXPECT_TRUE(guardIntact());
}

// The 7-byte frame gets a correct checksum, so only its announced length can make it fail, on each
// of the three attempts.
TEST_F(BlockTransactionTest, AnnouncedLengthBelowAFrameFailsTheAttempt) {
    // Length field 0 and 1 would make T = 5 or 6: no room for checksum and end byte.
    for (uint8_t lengthField : {0, 1}) {
        FakeLink link;
        FakeClock clock;
        Transactor transactor(link, clock, [this] { return line; });
        Bytes tiny{0x28, 0x00, 0x1A, 0x00, lengthField, 0x00, 0x29};
        tiny[5] = frameChecksum(std::span<const uint8_t>(tiny).first(5));
        for (int i = 0; i < 3; ++i)
            link.attempts.push_back(whole(tiny));
        EXPECT_EQ(transactor.blockTransaction(300, blockRequest,
                                              std::span<uint8_t>(storage.data(), kCapacity)),
                  kNoValidResponse)
            << int(lengthField);
        EXPECT_EQ(link.opens, 3);
    }
}

// A bad checksum costs one attempt of 300 + 50 ms. The retry then returns the frame length.
TEST_F(BlockTransactionTest, DamagedBlockIsRetried) {
    const Bytes block = buildResponse(0x1A, payloadOf(30, 4));
    link.attempts.push_back(whole(withBadChecksum(block)));
    link.attempts.push_back(whole(block));
    EXPECT_EQ(runBlock(), static_cast<int>(block.size()));
    EXPECT_EQ(clock.sleeps(), (Sleeps{300, 50, 300, 50}));
}

// A silent block attempt uses the caller's first wait (250 here) and then three 100 ms empty-poll
// pauses, like the fixed-length transaction. An unopenable port returns kPortFailed without
// sleeping.
TEST_F(BlockTransactionTest, SilentLineAndUnopenablePort) {
    EXPECT_EQ(runBlock(250), kNoValidResponse);
    EXPECT_EQ(clock.sleeps(), (Sleeps{250, 100, 100, 100, 250, 100, 100, 100, 250, 100, 100, 100}));

    FakeLink missing;
    FakeClock quiet;
    Transactor other(missing, quiet, [this] { return line; });
    missing.openResults = {false};
    EXPECT_EQ(other.blockTransaction(300, blockRequest, std::span<uint8_t>(storage.data(), 600)),
              kPortFailed);
    EXPECT_TRUE(quiet.sleeps().empty());
}

// Pieces are 2, 3, 40 and the remaining 62 bytes. Whichever poll the abort falls on, there is one
// attempt, one close and no success.
TEST_F(BlockTransactionTest, AbortDuringHeaderOrBodyPollEndsWithMinusThreeAndClosesThePort) {
    const Bytes block = buildResponse(0x1A, payloadOf(100, 6));
    for (int abortAt : {0, 1, 3}) {
        FakeLink link;
        FakeClock clock;
        Transactor transactor(link, clock, [this] { return line; });
        // Polls: 0 = first header piece, 1 = rest of the header, 2 = part of the body, 3 = the
        // rest of the body: a frame completed after the abort does not count either.
        link.attempts.push_back(inPieces(block, {2, 3, 40}));
        link.onPoll = [&transactor, abortAt](int poll) {
            if (poll == abortAt)
                transactor.abort();
        };
        EXPECT_EQ(transactor.blockTransaction(300, blockRequest,
                                              std::span<uint8_t>(storage.data(), kCapacity)),
                  kNoValidResponse)
            << abortAt;
        EXPECT_EQ(link.opens, 1) << abortAt;
        EXPECT_EQ(link.closes, 1) << abortAt;
        EXPECT_FALSE(link.isOpen) << abortAt;
    }
}

// The callback holds the transaction inside poll 0 until the other thread's abort returns. A
// deadlock would show as the 5 s bound running out.
TEST_F(BlockTransactionTest, AbortFromAnotherThreadEndsTheRunningTransaction) {
    std::promise<void> polling;
    std::promise<void> aborted;
    // Shared so the callback can wait on it by reference.
    std::shared_future<void> abortedFuture = aborted.get_future().share();
    link.onPoll = [&](int poll) {
        if (poll == 0) {
            polling.set_value();
            // Bounded so a broken abort fails the test instead of hanging it.
            abortedFuture.wait_for(std::chrono::seconds(5));
        }
    };
    std::thread canceller([&] {
        polling.get_future().wait();
        transactor.abort();  // must not wait for the transaction's lock
        aborted.set_value();
    });
    const int result = runBlock();
    canceller.join();
    EXPECT_EQ(result, kNoValidResponse);
    EXPECT_EQ(link.opens, 1);
    EXPECT_FALSE(link.isOpen);
    // The abort's clear of the flag is not undone when the transaction ends.
    EXPECT_EQ(link.transferEnabled.load(), 0);
}

// ---- every wait wakes on an abort ----

// A clock whose waits are instant except one, which really waits (up to 30 s) on the flag it is
// given. A transaction that hands a wait anything but the link's flag, or sleeps instead of
// waiting, never wakes from it when aborted.
class StallingClock : public Clock {
public:
    // stallAt is the zero-based index of the wait that really blocks.
    explicit StallingClock(size_t stallAt) : stallAt_(stallAt) {}

    // Transactions must wait only through waitMs with the flag; any plain sleep fails the test.
    void sleepMs(int) override { ADD_FAILURE() << "a transaction wait that an abort cannot end"; }

    // Returns true while the flag is still set, meaning no abort. Only the wait at stallAt blocks,
    // for up to 30 s; it signals stalled first and records how long it blocked.
    bool waitMs(int milliseconds, const TransferFlag& flag) override {
        // The number of waits before this one is this wait's index.
        const size_t index = waits.size();
        waits.push_back(milliseconds);
        if (index != stallAt_)
            return flag.load() != 0;
        stalled.set_value();
        const auto start = std::chrono::steady_clock::now();
        const bool fullTime = flag.waitWhileSet(30'000);
        stalledFor = std::chrono::steady_clock::now() - start;
        return fullTime;
    }

    std::vector<int> waits;
    std::promise<void> stalled;
    std::chrono::steady_clock::duration stalledFor{};

private:
    size_t stallAt_;
};

// For each kind of wait, the abort must end the stalled wait quickly (under 5 s) and no wait may
// follow it: exactly stallAt + 1 waits are recorded. The last recorded length shows which wait was
// hit.
TEST(TransactionWaits, AnAbortWakesEveryKindOfWaitAndNothingWaitsAfterIt) {
    const Bytes request = buildRequest(0x02, Bytes{0x03});
    const Bytes answer = buildResponse(0x02, payloadOf(19, 1));
    const Bytes blockRequest = buildRequest(0x1A, Bytes{0x00, 0x01});
    const Bytes block = buildResponse(0x1A, payloadOf(100, 6));
    struct Case {
        const char* name;
        bool isBlock;
        PollScript script;
        size_t stallAt;  // index of the wait the abort falls into
        int stalledWaitMs;
    };
    const Case cases[] = {
        {"first wait", false, whole(answer), 0, 200},
        {"pause after a piece", false, inPieces(answer, {5, 10}), 1, 50},
        {"pause after an empty poll", false, {}, 1, 100},
        {"block first wait of 20 s", true, whole(block), 0, 20'000},
        {"block pause between header and body", true, whole(block), 1, 50},
        {"block pause after an empty header poll", true, {}, 2, 100},
    };
    for (const Case& c : cases) {
        FakeLink link;
        StallingClock clock(c.stallAt);
        // Default line settings apart from three attempts.
        Transactor transactor(link, clock, [] { return LineSettings{.attemptLimit = 3}; });
        link.attempts.push_back(c.script);
        std::future<void> stalled = clock.stalled.get_future();
        std::thread aborter([&] {
            // Bounded, so a transaction that never makes the interruptible wait fails the test
            // instead of hanging it.
            stalled.wait_for(std::chrono::seconds(5));
            transactor.abort();
        });
        // Block cases get a 600-byte buffer; fixed ones get exactly the 26-byte answer size.
        Bytes buffer(c.isBlock ? 600 : answer.size());
        const int result = c.isBlock ? transactor.blockTransaction(20'000, blockRequest, buffer)
                                     : transactor.transaction(request, buffer);
        aborter.join();
        EXPECT_EQ(result, kNoValidResponse) << c.name;
        ASSERT_EQ(clock.waits.size(), c.stallAt + 1) << c.name;
        EXPECT_EQ(clock.waits.back(), c.stalledWaitMs) << c.name;
        EXPECT_LT(clock.stalledFor, std::chrono::seconds(5)) << c.name;
        EXPECT_EQ(link.opens, 1) << c.name;
        EXPECT_FALSE(link.isOpen) << c.name;
    }
}

// The real clock against a silent line: a 20 s first wait aborted after 50 ms. The bound is
// generous; the fault it catches is the whole first wait.
TEST(TransactionWaits, TheRealClocksFirstWaitEndsWhenAborted) {
    // The real steady clock on a silent line: the 20 s first wait must end within 3 s once
    // aborted.
    FakeLink link;
    Transactor transactor(link, steadyClock(), [] { return LineSettings{.attemptLimit = 3}; });
    const Bytes blockRequest = buildRequest(0x1A, Bytes{0x00, 0x01});
    Bytes buffer(600);
    std::thread aborter([&] {
        // Not before the transaction has raised the flag: that abort would be undone.
        while (link.events().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        transactor.abort();
    });
    const auto start = std::chrono::steady_clock::now();
    const int result = transactor.blockTransaction(20'000, blockRequest, buffer);
    const auto took = std::chrono::steady_clock::now() - start;
    aborter.join();
    EXPECT_EQ(result, kNoValidResponse);
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(link.opens, 1);
}

// ---- one transaction at a time ----

TEST(TransactorLock, TransactionsOfTwoThreadsNeverInterleave) {
    // Two threads share one transactor and one link, and the event log shows whether their
    // transactions ever mix.
    FakeLink link;
    FakeClock clock;
    // Each wait really yields for 100 µs, giving the other thread a chance to cut in.
    clock.realMicroseconds = 100;  // every wait really yields, inviting the other thread in
    Transactor transactor(link, clock, [] { return LineSettings{.attemptLimit = 3}; });
    // Each transaction's first answer is damaged and its second is good, so one transaction is
    // two attempts: open, write, close, open, write, close.
    std::mutex calls;
    std::map<std::thread::id, int> answered;
    // The per-thread count under the mutex makes each thread's even-numbered answers damaged and
    // odd ones good, so each transaction needs exactly two attempts. The answer echoes the code
    // (byte 2) and the first payload byte (byte 5).
    link.responder = [&](const Bytes& request) {
        int n;
        {
            std::lock_guard<std::mutex> guard(calls);
            n = answered[std::this_thread::get_id()]++;
        }
        // A one-byte payload gives an 8-byte response, the size of the worker's buffer.
        const Bytes good = buildResponse(request[2], Bytes{request[5]});
        return inPieces(n % 2 == 0 ? withBadChecksum(good) : good, {3, 2});
    };
    constexpr int kRounds = 25;
    auto worker = [&](uint8_t code, int* failures) {
        for (int i = 0; i < kRounds; ++i) {
            const Bytes request = buildRequest(code, Bytes{static_cast<uint8_t>(i)});
            Bytes response(8);
            // A wrong code or payload echo means a thread received the other thread's answer.
            if (transactor.transaction(request, response) != kTransactionOk ||
                response[2] != code || response[5] != i)
                ++*failures;
        }
    };
    int failuresA = 0, failuresB = 0;
    std::thread a(worker, 0x05, &failuresA);
    std::thread b(worker, 0x02, &failuresB);
    a.join();
    b.join();
    EXPECT_EQ(failuresA, 0);
    EXPECT_EQ(failuresB, 0);

    // Runs of events by one thread must be whole transactions (six events each).
    const auto events = link.events();
    // 2 threads × 25 rounds × 6 events = 300.
    ASSERT_EQ(events.size(), 2u * kRounds * 6);
    size_t runStart = 0;
    // Splits the log into runs by the same thread. Each run must be a multiple of six events, and
    // running i up to size closes the final run.
    for (size_t i = 1; i <= events.size(); ++i) {
        if (i == events.size() || events[i].thread != events[runStart].thread) {
            EXPECT_EQ((i - runStart) % 6, 0u) << "transactions interleaved at event " << i;
            runStart = i;
        }
    }
}

}  // namespace
}  // namespace durarodi
