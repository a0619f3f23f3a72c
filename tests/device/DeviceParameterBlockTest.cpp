// The parameter block's helpers: byte order, tenths, code texts, text fields, channel list, time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "device/DeviceParameterBlock.h"

namespace durarodi {
namespace {

TEST(ParameterBlock, BigEndianFieldsReadAsTheLoggerSendsThem) {
    DeviceParameterBlock b{};
    const uint8_t count[4] = {0x00, 0x01, 0x23, 0x45};
    std::memcpy(b.recordCount, count, 4);
    // The bytes are read big-endian from byte 0: 0x012345 = 74565.
    EXPECT_EQ(recordCountOf(b), 74565);

    putBe32(b.capacity, 0x80000001u);
    EXPECT_EQ(b.capacity[0], 0x80);
    EXPECT_EQ(b.capacity[3], 0x01);
    EXPECT_EQ(be32(b.capacity), 0x80000001u);
    // 0x80000001 has its top bit set, so it reads as a negative signed 32-bit value.
    EXPECT_LT(capacityOf(b), 0);  // signed, as the panel prints it

    putBe16(b.stopCount, 0xFFFE);
    EXPECT_EQ(b.stopCount[0], 0xFF);
    EXPECT_EQ(b.stopCount[1], 0xFE);
    EXPECT_EQ(stopCountOf(b), 0xFFFE);

    putBe32(b.recordInterval, 3725);
    // 3725 s is 1 h 2 min 5 s, stored as a plain 32-bit count.
    EXPECT_EQ(recordIntervalOf(b), 3725u);
}

TEST(ParameterBlock, LimitsAreSignedLittleEndianTenths) {
    struct Case {
        uint8_t bytes[2];
        int16_t value;
    };
    // The low byte comes first: {0x83, 0xFF} is 0xFF83, which is -125 in two's complement.
    const Case cases[] = {{{0x83, 0xFF}, -125},
                          {{0x7B, 0x00}, 123},
                          {{0x00, 0x80}, -32768},
                          {{0xFF, 0x7F}, 32767},
                          {{0x00, 0x00}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(le16s(c.bytes), c.value);
        // Filling with 0x55 makes a byte that putLe16s does not write show up as a mismatch.
        uint8_t out[2] = {0x55, 0x55};
        putLe16s(out, c.value);
        EXPECT_EQ(out[0], c.bytes[0]) << c.value;
        EXPECT_EQ(out[1], c.bytes[1]) << c.value;
    }
    // -125 tenths is -12.5.
    EXPECT_DOUBLE_EQ(valueFromTenths(-125), -12.5);
}

TEST(ParameterBlock, TenthsAreTruncatedTowardZero) {
    struct Case {
        double value;
        int16_t tenths;
    };
    const Case cases[] = {
        {12.34, 123},
        {-0.05, 0},
        {-12.5, -125},
        {-12.35, -123},
        {12.39, 123},
        {0.0, 0},
        {-0.09, 0},
        {0.1, 1},
        {99.99, 999},
        {-99.99, -999},
        // Decimal inputs whose binary product falls just short of the whole number.
        {2.3, 23},
        {-2.3, -23},
        {4.35, 43},
        {0.7, 7},
        {1.1, 11},
        {3276.7, 32767},
        {-3276.8, -32768},
        // Beyond 16 bits the value is clamped instead of wrapping.
        {5000.0, 32767},
        {-1e9, -32768},
    };
    // Truncation goes toward zero: -12.35 gives -123.5 tenths, kept as -123, and 12.39 gives 123.
    for (const Case& c : cases)
        EXPECT_EQ(tenthsFromValue(c.value), c.tenths) << c.value;
    // NaN gives 0 tenths instead of an undefined conversion.
    EXPECT_EQ(tenthsFromValue(std::nan("")), 0);
}

TEST(ParameterBlock, CodeTexts) {
    // Codes 0 to 27 have names. 28 and above, and -1, give an empty text.
    EXPECT_EQ(channelTypeName(0), "无");
    EXPECT_EQ(channelTypeName(1), "温度");
    EXPECT_EQ(channelTypeName(27), "电导率");
    EXPECT_EQ(channelTypeName(28), "");
    EXPECT_EQ(channelTypeName(255), "");
    EXPECT_EQ(channelTypeName(-1), "");

    // Only codes 1 to 6 and 0x88 have their own reason. Every other code gives the not-stopped
    // text.
    const std::pair<uint8_t, const char*> reasons[] = {
        {1, "停机原因：手动停止"},
        {2, "停机原因：记满停止"},
        {3, "停机原因：定时停止"},
        {4, "停机原因：PC停机"},
        {5, "停机原因：定时启动，还未启动"},
        {6, "停机原因：达到设定的记录次数停止"},
        {0x88, "停机原因：未启动"},
        {0, "停机原因：未停止"},
        {7, "停机原因：未停止"},
        {0x87, "停机原因：未停止"},
        {0xFF, "停机原因：未停止"},
    };
    for (const auto& [code, text] : reasons)
        EXPECT_EQ(stopReasonText(code), text) << int(code);
}

TEST(ParameterBlock, ChannelListFollowsEnabledChannels) {
    struct Case {
        uint8_t mask;
        std::vector<uint8_t> list;
    };
    const Case cases[] = {
        {0x00, {}},  {0x81, {0, 7}}, {0x15, {0, 2, 4}}, {0xFF, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0x40, {6}},
    };
    for (const Case& c : cases) {
        DeviceParameterBlock b{};
        // The stale 0x09 entries must be overwritten, and entries past the count must become 0.
        std::memset(b.channelList, 0x09, sizeof b.channelList);  // a stale list
        // channelMask is set to all channels, so a result built from it instead of enabledChannels
        // would show up.
        b.channelMask = 0xFF;                                    // only enabledChannels counts
        b.enabledChannels = c.mask;
        // For example, 0x15 has bits 0, 2 and 4 set, which gives the list {0, 2, 4} and a count of
        // 3.
        deriveChannelList(b);
        ASSERT_EQ(b.channelCount, c.list.size()) << int(c.mask);
        for (size_t i = 0; i < 8; ++i) {
            const uint8_t expected = i < c.list.size() ? c.list[i] : 0;
            EXPECT_EQ(b.channelList[i], expected) << int(c.mask) << " entry " << i;
        }
    }
}

TEST(ParameterBlock, TextFieldsAreGbkWithoutTerminatorWhenFull) {
    DeviceParameterBlock b{};
    const std::string fifteen = "温湿度记录仪测试用户名称十五字";  // 15 characters, 30 GBK bytes
    setUserName(b, fifteen);
    setTitle(b, "ABC");
    // A full 30-byte field keeps no terminating zero.
    EXPECT_NE(b.userName[29], 0);
    EXPECT_EQ(static_cast<uint8_t>(b.userName[0]), 0xCE);  // GBK of 温 is CE C2
    EXPECT_EQ(static_cast<uint8_t>(b.userName[1]), 0xC2);
    EXPECT_EQ(userNameText(b), fifteen);
    EXPECT_EQ(titleText(b), "ABC");
    EXPECT_EQ(b.title[3], 0);

    // A 16th character does not fit: it is left out whole, never split.
    setUserName(b, fifteen + "多");
    EXPECT_EQ(userNameText(b), fifteen);
    // "A" plus 30 bytes makes 31. The last two-byte character is dropped whole, leaving 29 bytes
    // with a zero at byte 29.
    setUserName(b, "A" + fifteen);  // 31 bytes: the last character goes, byte 29 stays zero
    EXPECT_EQ(userNameText(b), "A温湿度记录仪测试用户名称十五");
    EXPECT_EQ(b.userName[29], 0);
    // Writing the user name leaves the title untouched.
    EXPECT_EQ(titleText(b), "ABC");
}

// Pins the local zone to UTC+8 without daylight saving for the fixed times below, whatever
// the environment says, and puts the previous zone back afterwards.
class ShanghaiTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // The zone's presence is recorded so TearDown can tell unsetting TZ apart from restoring
        // it.
        hadZone_ = zone != nullptr;
        if (hadZone_)
            previous_ = zone;
        setenv("TZ", "Asia/Shanghai", 1);
        // tzset makes the C library read TZ again, so the new zone takes effect.
        tzset();
    }
    void TearDown() override {
        if (hadZone_)
            setenv("TZ", previous_.c_str(), 1);
        else
            unsetenv("TZ");
        // tzset again, so later tests use the restored zone.
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string previous_;
};

TEST_F(ShanghaiTime, LoggerTimeIsLocalCalendarTime) {
    const LoggerTime t{24, 3, 5, 7, 8, 9};
    // 2024-03-05 07:08:09 at UTC+8 is 2024-03-04 23:08:09 UTC, which is 1709593689.
    EXPECT_EQ(loggerTimeToTime(t), 1709593689);
    const LoggerTime back = loggerTimeFromTime(1709593689);
    // memcmp compares every byte, so the round trip must be exact.
    EXPECT_EQ(std::memcmp(&back, &t, sizeof t), 0);

    const LoggerTime y2015 = loggerTimeFromTime(1435679999);  // 2015-06-30 23:59:59
    EXPECT_EQ(y2015.year, 15);
    EXPECT_EQ(y2015.month, 6);
    EXPECT_EQ(y2015.day, 30);
    EXPECT_EQ(y2015.hour, 23);
    EXPECT_EQ(y2015.second, 59);
}

TEST_F(ShanghaiTime, YearByteIsTakenModulo256) {
    // 1999 is year -1 counted from 2000, which is stored as 255 modulo 256.
    EXPECT_EQ(loggerTimeFromTime(946655999).year, 255);  // 1999-12-31 23:59:59 local
    EXPECT_EQ(loggerTimeFromTime(946656000).year, 0);    // 2000-01-01 00:00:00 local
}

TEST(ParameterBlock, NowIsThePcsLocalTime) {
    // The times before and after bracket the call. Both bounds are inclusive because the logger
    // time holds whole seconds.
    const time_t before = time(nullptr);
    const LoggerTime now = loggerTimeNow();
    const time_t after = time(nullptr);
    const time_t seen = loggerTimeToTime(now);
    EXPECT_GE(seen, before);
    EXPECT_LE(seen, after);
}

}  // namespace
}  // namespace durarodi
