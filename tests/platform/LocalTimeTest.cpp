// Local calendar time: conversions in a fixed zone, daylight saving decided by the C library.
#include "platform/LocalTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace durarodi {
namespace {

// Switches the process time zone for one test and puts the old one back.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (hadOld_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

TEST(LocalTime, ShanghaiCalendarRoundTrip) {
    ZoneGuard zone("Asia/Shanghai");
    const int64_t t = makeLocalTime(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(t, 1709593689);
    EXPECT_EQ(formatDateTime(t), "2024-03-05 07:08:09");
    EXPECT_EQ(formatTimeOfDay(t), "07:08:09");
    EXPECT_EQ(asctimeText(t), "Tue Mar  5 07:08:09 2024");
    std::tm fields{};
    ASSERT_TRUE(splitLocalTime(t, fields));
    EXPECT_EQ(fields.tm_year, 124);
    EXPECT_EQ(fields.tm_mon, 2);
    EXPECT_EQ(fields.tm_mday, 5);
}

TEST(LocalTime, DaylightSavingIsDecidedByTheLibrary) {
    ZoneGuard zone("America/New_York");
    // Summer (EDT, UTC-4) and winter (EST, UTC-5) both come out right without a caller's hint.
    EXPECT_EQ(makeLocalTime(2024, 7, 1, 12, 0, 0), 1719849600);
    EXPECT_EQ(makeLocalTime(2024, 1, 15, 12, 0, 0), 1705338000);
    EXPECT_EQ(formatDateTime(1719849600), "2024-07-01 12:00:00");
}

TEST(LocalTime, FieldsOutOfRangeAreNormalised) {
    ZoneGuard zone("Asia/Shanghai");
    EXPECT_EQ(makeLocalTime(2024, 13, 1, 0, 0, 0), 1735660800);  // = 2025-01-01
    EXPECT_EQ(makeLocalTime(2024, 12, 31, 23, 59, 60), 1735660800);
}

TEST(LocalTime, UnconvertibleTimesGiveZeroFields) {
    const int64_t huge = std::numeric_limits<int64_t>::max();
    std::tm fields{};
    EXPECT_FALSE(splitLocalTime(huge, fields));
    EXPECT_EQ(formatDateTime(huge), "0-00-00 00:00:00");
    EXPECT_EQ(formatTimeOfDay(huge), "00:00:00");
    EXPECT_EQ(asctimeText(huge), "");
}

}  // namespace
}  // namespace durarodi
