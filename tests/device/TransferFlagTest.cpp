// The transfer flag's wait: it runs its time out while the flag stays set and ends as soon as
// another thread clears it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/Clock.h"
#include "device/TransferFlag.h"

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

}  // namespace
}  // namespace durarodi
