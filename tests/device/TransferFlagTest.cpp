// The transfer flag's waits: they run their time out while the flag stays set and end as soon as
// another thread clears it; the wait for a line's bytes (over a real pty) also ends when bytes
// arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "device/Clock.h"
#include "device/TransferFlag.h"
#include "platform/PtyFixture.h"

namespace durarodi {
namespace {

using Steady = std::chrono::steady_clock;

double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

TEST(TransferFlag, WaitRunsItsTimeWhileSetAndReturnsAtOnceWhenAlreadyClear) {
    TransferFlag flag;
    auto start = Steady::now();
    EXPECT_TRUE(flag.waitWhileSet(30));
    EXPECT_GE(secondsSince(start), 0.029);

    flag = 0;
    start = Steady::now();
    EXPECT_FALSE(flag.waitWhileSet(30'000));
    EXPECT_LT(secondsSince(start), 1.0);
}

// The real clock's wait is the one a stop request must cut short: a 30 s wait cleared from
// another thread after 50 ms. The bound is generous; the fault it catches is a full 30 s.
TEST(TransferFlag, ClearingFromAnotherThreadWakesTheRealClocksWait) {
    TransferFlag flag;
    std::thread clearer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        flag.store(0);
    });
    const auto start = Steady::now();
    const bool fullTime = steadyClock().waitMs(30'000, flag);
    const double waited = secondsSince(start);
    clearer.join();
    EXPECT_FALSE(fullTime);
    EXPECT_GE(waited, 0.04);
    EXPECT_LT(waited, 2.0);
}

TEST(TransferFlag, SettingTheFlagAgainDoesNotWakeAWait) {
    TransferFlag flag;
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        flag.store(1);
    });
    EXPECT_TRUE(flag.waitWhileSet(80));
    setter.join();
}

// The real clock's wait for bytes on the slave side of a pty, the logger played on the master.
class ReadableWaitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.ok()); }

    // Runs `action` on another thread after `delayMs` while the test waits.
    void after(int delayMs, std::function<void()> action) {
        helper = std::thread([delayMs, action = std::move(action)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            action();
        });
    }
    void TearDown() override {
        if (helper.joinable())
            helper.join();
    }

    testing::PtyPair pty;
    TransferFlag flag;
    std::thread helper;
};

// Both wake-ups of a 30 s wait: bytes and a cleared flag. The bounds are generous; the faults
// they catch are a wait that sits out its 30 s (or returns before anything happened).
TEST_F(ReadableWaitTest, BytesOrAClearedFlagEndALongWait) {
    struct Case {
        const char* name;
        bool clearFlag;  // else a byte arrives
        bool result;
    };
    // The byte stays queued, so it comes last.
    const Case cases[] = {{"the flag is cleared", true, false}, {"a byte arrives", false, true}};
    for (const Case& c : cases) {
        TransferFlag waitFlag;
        after(50, [&] {
            if (c.clearFlag)
                waitFlag.store(0);
            else
                pty.send({0x28});
        });
        const auto start = Steady::now();
        const bool result = steadyClock().waitReadable(pty.slave(), 30'000, waitFlag);
        const double waited = secondsSince(start);
        helper.join();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_GE(waited, 0.04) << c.name;
        EXPECT_LT(waited, 2.0) << c.name;
    }
    EXPECT_EQ(pty.slaveQueued(), 1);  // the wait never reads
}

TEST_F(ReadableWaitTest, WhatTheWaitReports) {
    EXPECT_EQ(flag.waitReadableWhileSet(pty.slave(), 10), ReadableWait::TimedOut);
    pty.send({0x28, 0x00});
    ASSERT_TRUE(testing::eventually([&] { return pty.slaveQueued() == 2; }));
    EXPECT_EQ(flag.waitReadableWhileSet(pty.slave(), 30'000), ReadableWait::Readable);
    // A cleared flag wins over bytes that are already there.
    flag = 0;
    EXPECT_EQ(flag.waitReadableWhileSet(pty.slave(), 30'000), ReadableWait::Woken);
    EXPECT_EQ(flag.waitReadableWhileSet(-1, 30'000), ReadableWait::Woken);
    TransferFlag bornClear{0};
    EXPECT_EQ(bornClear.waitReadableWhileSet(pty.slave(), 30'000), ReadableWait::Woken);
    EXPECT_FALSE(steadyClock().waitReadable(pty.slave(), 30'000, bornClear));
}

// After an abort the next transaction raises the flag again; a wake-up left behind would end
// every later wait at once and turn the fast link's waits into a busy loop.
TEST_F(ReadableWaitTest, RaisingTheFlagAgainEndsTheWakeUp) {
    flag = 0;
    flag = 0;  // cleared twice, raised once
    flag = 1;
    EXPECT_EQ(flag.waitReadableWhileSet(pty.slave(), 30), ReadableWait::TimedOut);
    const auto start = Steady::now();
    EXPECT_TRUE(steadyClock().waitReadable(pty.slave(), 30, flag));
    EXPECT_GE(secondsSince(start), 0.029);
}

// A line with nothing to watch, or one whose other side hung up (it polls as ready forever with
// nothing to read), falls back to a tick of the plain wait instead of returning at once.
TEST_F(ReadableWaitTest, AnUnwatchableLineWaitsATick) {
    EXPECT_EQ(flag.waitReadableWhileSet(-1, 30'000), ReadableWait::Unusable);
    pty.hangUp();
    EXPECT_EQ(flag.waitReadableWhileSet(pty.slave(), 30'000), ReadableWait::Unusable);
    for (int fd : {-1, pty.slave()}) {
        const auto start = Steady::now();
        EXPECT_TRUE(steadyClock().waitReadable(fd, 30'000, flag)) << fd;
        const double waited = secondsSince(start);
        EXPECT_GE(waited, (kReadableTickMs - 0.1) / 1000.0) << fd;
        EXPECT_LT(waited, 2.0) << fd;
    }
}

}  // namespace
}  // namespace durarodi
