// Record store: channel setup, block decoding, statistics, breakpoints, row reservation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "HistoryFixtures.h"
#include "history/DebugSink.h"
#include "history/HistoryStore.h"
#include "platform/LocalTime.h"

namespace durarodi {
namespace {

using testing::blockFrame;
using testing::decode;
using testing::kErrCount;
using testing::makeParams;
using testing::prepareStore;
using testing::record;
using testing::Record;
using testing::TimeZoneGuard;

class HistoryStoreTest : public ::testing::Test {
protected:
    // Declared before store, so the time zone is set before the store is constructed and reset
    // only after it is destroyed.
    TimeZoneGuard zone{"Asia/Shanghai"};
    HistoryStore store;
};

TEST(ChannelColourTest, FollowsTheTableWithBlueForZeroAndUnknown) {
    // Channels 1 to 7 each have their own colour; channel 0, the out-of-range 8 and -1 all get
    // 0xFF0000.
    const std::vector<std::pair<int, Colour>> cases{
        {0, 0xFF0000}, {1, 0x0000FF}, {2, 0x00FF00}, {3, 0x008080}, {4, 0x808000},
        {5, 0x800080}, {6, 0xC1B6FF}, {7, 0xA09E5F}, {8, 0xFF0000}, {-1, 0xFF0000}};
    for (const auto& [number, colour] : cases)
        EXPECT_EQ(channelColour(number), colour) << "channel " << number;
}

TEST_F(HistoryStoreTest, LoadChannelsTakesEachPositionFromItsLoggerChannel) {
    const DeviceParameterBlock params = makeParams({1, 3, 6}, 600, 100);
    // Channel c gets type and unit c + 1 from makeParams. Limits are raw counts divided by 10, so
    // channel 3's upper alarm of 803 reads as 80.3.
    store.loadChannels(params);
    ASSERT_EQ(store.channelCount, 3);
    ASSERT_EQ(store.channels.size(), 3u);
    EXPECT_EQ(store.recordInterval, 600);
    const int expectedNumbers[] = {1, 3, 6};
    for (size_t j = 0; j < 3; ++j) {
        const ChannelRecord& ch = store.channels[j];
        const int c = expectedNumbers[j];
        SCOPED_TRACE(c);
        EXPECT_EQ(ch.channelNumber, c);
        EXPECT_EQ(ch.typeCode, c + 1);
        EXPECT_EQ(ch.unitCode, c + 1);
        EXPECT_DOUBLE_EQ(ch.alarmUpper, (800 + c) / 10.0);
        EXPECT_DOUBLE_EQ(ch.alarmLower, (-105 - c) / 10.0);
        EXPECT_DOUBLE_EQ(ch.rangeUpper, (1000 + 10 * c) / 10.0);
        EXPECT_DOUBLE_EQ(ch.rangeLower, (-200 - 10 * c) / 10.0);
        // The display limits start out equal to the range limits.
        EXPECT_EQ(ch.displayUpper, ch.rangeUpper);
        EXPECT_EQ(ch.displayLower, ch.rangeLower);
        EXPECT_EQ(ch.colour, channelColour(c));
        EXPECT_EQ(ch.visible, 1);
        EXPECT_EQ(ch.validCount, 0);
    }
}

TEST_F(HistoryStoreTest, NoChannelsStillSetsTheInterval) {
    // An empty channel list must still set the record interval, so it cannot depend on any channel
    // being present.
    store.loadChannels(makeParams({}, 30, 10));
    EXPECT_EQ(store.channelCount, 0);
    EXPECT_TRUE(store.channels.empty());
    EXPECT_EQ(store.recordInterval, 30);
}

TEST_F(HistoryStoreTest, ChannelCountAboveEightIsCappedAndBadIndicesReadNothing) {
    DeviceParameterBlock params = makeParams({0}, 1, 10);
    // The count of 200 must be capped at kMaxChannels. Position 1 points at channel 250, which
    // does not exist, so the loaded fields stay zero and its number is kept as given.
    params.channelCount = 200;
    params.channelList[1] = 250;  // outside the eight channels
    store.loadChannels(params);
    ASSERT_EQ(store.channelCount, kMaxChannels);
    EXPECT_EQ(store.channels[1].channelNumber, 250);
    EXPECT_EQ(store.channels[1].typeCode, 0);
    EXPECT_EQ(store.channels[1].rangeUpper, 0.0);
}

TEST_F(HistoryStoreTest, DecodesValuesAndTheNoReadingMark) {
    struct Case {
        uint8_t high, low;
        double value;
    };
    // Values are big-endian int16 counts divided by 10: 0xFF9C is -100, giving -10.0, and 0x8000
    // is -32768, giving -3276.8. Only 0x8001 becomes kErrValue; its neighbour 0x8002 decodes
    // normally as -3276.6.
    const std::vector<Case> cases{
        {0x00, 0xFF, 25.5},   {0xFF, 0x9C, -10.0}, {0x80, 0x01, kErrValue}, {0x80, 0x00, -3276.8},
        {0x7F, 0xFF, 3276.7}, {0x00, 0x00, 0.0},   {0xFF, 0xFF, -0.1},      {0x80, 0x02, -3276.6}};
    const DeviceParameterBlock params = makeParams({0}, 1, 100);
    prepareStore(store, params, 100);
    std::vector<Record> records;
    for (size_t i = 0; i < cases.size(); ++i) {
        Record r = record(2024, 1, 1, 0, 0, static_cast<int>(i), {});
        r.values = {cases[i].high, cases[i].low};
        records.push_back(r);
    }
    decode(store, blockFrame(records), 100);
    ASSERT_EQ(store.sampleCount, static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(store.channels[0].samples[i], cases[i].value) << "row " << i;
}

TEST_F(HistoryStoreTest, TimesAreTheLoggerCalendarReadAsLocalTime) {
    prepareStore(store, makeParams({0}, 1, 10), 10);
    // The year byte is an offset from 2000, as record() writes it.
    decode(store, blockFrame({record(2024, 3, 5, 7, 8, 9, {1})}), 10);
    ASSERT_EQ(store.sampleCount, 1);
    EXPECT_EQ(store.sampleTimes[0], 1709593689);  // 2024-03-04 23:08:09 UTC
    // Formatting in the Shanghai zone of the fixture gives back the logger's own calendar fields.
    EXPECT_EQ(formatDateTime(store.sampleTimes[0]), "2024-03-05 07:08:09");
}

TEST_F(HistoryStoreTest, StatisticsSkipTheNoReadingValue) {
    // Counts are tenths, so -50 and -30 read as -5.0 and -3.0, averaging -4.0; kErrCount is the
    // no-reading mark and is left out of every statistic.
    prepareStore(store, makeParams({0, 1, 2}, 1, 10), 10);
    decode(store,
           blockFrame({record(2024, 1, 1, 0, 0, 0, {-50, kErrCount, 10}),
                       record(2024, 1, 1, 0, 0, 1, {kErrCount, kErrCount, 30}),
                       record(2024, 1, 1, 0, 0, 2, {-30, kErrCount, 20})}),
           10);
    // Statistics are computed only here, after decoding; decoding alone does not set max, min or
    // average.
    store.finishStatistics();
    const ChannelRecord& negative = store.channels[0];
    EXPECT_EQ(negative.validCount, 2);
    EXPECT_DOUBLE_EQ(negative.maxValue, -3.0);  // seeded by the first value, not by 0
    EXPECT_DOUBLE_EQ(negative.minValue, -5.0);
    EXPECT_DOUBLE_EQ(negative.avgValue, -4.0);
    const ChannelRecord& allErr = store.channels[1];
    EXPECT_EQ(allErr.validCount, 0);
    // A channel with no valid value gets zeros rather than a minimum and maximum taken from the
    // error value.
    EXPECT_EQ(allErr.maxValue, 0.0);
    EXPECT_EQ(allErr.minValue, 0.0);
    EXPECT_EQ(allErr.avgValue, 0.0);
    const ChannelRecord& plain = store.channels[2];
    EXPECT_EQ(plain.validCount, 3);
    EXPECT_DOUBLE_EQ(plain.maxValue, 3.0);
    EXPECT_DOUBLE_EQ(plain.minValue, 1.0);
    EXPECT_DOUBLE_EQ(plain.avgValue, 2.0);
    // viewLast is the index of the last row, so it is 2 for three rows.
    EXPECT_EQ(store.viewLast, 2);
}

// A record with an invalid time is dropped with its values; the record after it is still read.
TEST_F(HistoryStoreTest, InvalidTimesSkipTheWholeRecord) {
    struct Case {
        const char* what;
        int year, month, day, hour, minute, second;
    };
    // Accepted years run from 2001 to 2033 (see the boundary test), months 1 to 12, days 1 to 31,
    // hours 0 to 23, and minutes and seconds 0 to 59.
    const std::vector<Case> invalid{
        {"year 2000", 2000, 5, 5, 5, 5, 5}, {"year 2034", 2034, 5, 5, 5, 5, 5},
        {"month 0", 2024, 0, 5, 5, 5, 5},   {"month 13", 2024, 13, 5, 5, 5, 5},
        {"day 0", 2024, 5, 0, 5, 5, 5},     {"day 32", 2024, 5, 32, 5, 5, 5},
        {"hour 24", 2024, 5, 5, 24, 5, 5},  {"minute 60", 2024, 5, 5, 5, 60, 5},
        {"second 60", 2024, 5, 5, 5, 5, 60}};
    // The interval is set to an hour so that the one-second step between the valid rows never
    // creates a breakpoint.
    const DeviceParameterBlock params = makeParams({0, 1}, 3600, 10);
    for (const Case& c : invalid) {
        SCOPED_TRACE(c.what);
        prepareStore(store, params, 10);
        decode(store,
               blockFrame({record(2024, 5, 5, 5, 5, 5, {11, 12}),
                           record(c.year, c.month, c.day, c.hour, c.minute, c.second, {21, 22}),
                           record(2024, 5, 5, 5, 5, 6, {31, 32})}),
               10);
        ASSERT_EQ(store.sampleCount, 2);
        // Raw counts 11 and 31 read as 1.1 and 3.1; the middle record's 21 never appears.
        EXPECT_EQ(store.channels[0].samples, (std::vector<double>{1.1, 3.1}));
        EXPECT_EQ(store.channels[1].samples, (std::vector<double>{1.2, 3.2}));
        // The kept rows lie one second apart, so the invalid record did not shift the decoding of
        // the record after it.
        EXPECT_EQ(store.sampleTimes[1] - store.sampleTimes[0], 1);
    }
}

TEST_F(HistoryStoreTest, BoundaryTimesAreValid) {
    prepareStore(store, makeParams({0}, 1, 10), 10);
    decode(store,
           blockFrame({record(2001, 1, 1, 0, 0, 0, {1}), record(2033, 12, 31, 23, 59, 59, {2})}),
           10);
    ASSERT_EQ(store.sampleCount, 2);
    EXPECT_EQ(formatDateTime(store.sampleTimes[0]), "2001-01-01 00:00:00");
    EXPECT_EQ(formatDateTime(store.sampleTimes[1]), "2033-12-31 23:59:59");
}

TEST_F(HistoryStoreTest, BreakpointsAreGapsAboveTheIntervalOrTimeGoingBack) {
    struct Case {
        int secondsAfter;  // of the second row after the first
        bool breakpoint;
    };
    // Interval 600: a step of exactly 600 or of 0 is continuous, while 601, any step backwards, or
    // a day's jump marks the later row.
    const std::vector<Case> cases{{600, false}, {601, true},  {599, false}, {0, false},
                                  {-1, true},   {-600, true}, {86400, true}};
    const DeviceParameterBlock params = makeParams({0}, 600, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAfter);
        prepareStore(store, params, 10);
        const int64_t base = 1709593689;
        const double values[] = {1.0};
        // The test holds storeLock around these appendRow calls.
        std::lock_guard guard(store.storeLock);
        store.appendRow(base, values, 1);
        store.appendRow(base + c.secondsAfter, values, 1);
        EXPECT_EQ(store.isBreakpoint(1), c.breakpoint);
        // Row 0 has no row before it and is never a breakpoint.
        EXPECT_FALSE(store.isBreakpoint(0));
        EXPECT_EQ(store.breakpoints.size(), c.breakpoint ? 1u : 0u);
    }
}

TEST_F(HistoryStoreTest, DecodedGapsBecomeBreakpointsAndReachTheDebugSink) {
    std::vector<std::string> texts;
    std::mutex textsLock;
    // The sink receives one text per breakpoint, and the mutex guards the collected texts.
    setDebugSink([&](std::string_view text) {
        std::lock_guard guard(textsLock);
        texts.emplace_back(text);
    });
    prepareStore(store, makeParams({0}, 600, 10), 10);
    // The steps are 600 s (no break), 601 s (row 2) and a jump back of 20 minutes 1 second (row
    // 3).
    decode(store,
           blockFrame({record(2024, 1, 1, 0, 0, 0, {1}), record(2024, 1, 1, 0, 10, 0, {2}),
                       record(2024, 1, 1, 0, 20, 1, {3}), record(2024, 1, 1, 0, 0, 0, {4})}),
           10);
    // The sink is removed before texts and textsLock go out of scope, so later output cannot reach
    // the destroyed locals.
    setDebugSink(nullptr);
    EXPECT_EQ(store.breakpoints, (std::vector<int>{2, 3}));
    EXPECT_EQ(texts, (std::vector<std::string>{"断点：2\r\n", "断点：3\r\n"}));
}

TEST_F(HistoryStoreTest, IsBreakpointFindsIndicesAppendedOutOfOrder) {
    // Appending out of order clears breakpointsAscending; lookup must still find every entry,
    // presumably without relying on a sorted search.
    for (int row : {9, 2, 40, 5})
        store.addBreakpoint(row);
    EXPECT_FALSE(store.breakpointsAscending);
    for (int row : {9, 2, 40, 5})
        EXPECT_TRUE(store.isBreakpoint(row)) << row;
    for (int row : {0, 3, 10, 41})
        EXPECT_FALSE(store.isBreakpoint(row)) << row;
    // Clearing the store restores the ascending flag, and rows added in rising order keep it set.
    store.clearStore(true);
    EXPECT_TRUE(store.breakpointsAscending);
    store.addBreakpoint(3);
    store.addBreakpoint(7);
    EXPECT_TRUE(store.breakpointsAscending);
    EXPECT_TRUE(store.isBreakpoint(7));
}

TEST_F(HistoryStoreTest, RowsBeyondTheExpectedCountAreNeverStored) {
    // Room and the expected count are both 3, so two decodes of five records together keep only
    // the first three.
    prepareStore(store, makeParams({0}, 1, 3), 3);
    std::vector<Record> records;
    for (int i = 0; i < 5; ++i)
        records.push_back(record(2024, 1, 1, 0, 0, i, {i}));
    decode(store, blockFrame(records), 3);
    decode(store, blockFrame(records), 3);
    EXPECT_EQ(store.sampleCount, 3);
    EXPECT_EQ(store.sampleTimes.size(), 3u);
    EXPECT_EQ(store.channels[0].samples, (std::vector<double>{0.0, 0.1, 0.2}));
    // Dropped rows add nothing to validCount.
    EXPECT_EQ(store.channels[0].validCount, 3);
    EXPECT_EQ(store.viewLast, 2);
}

TEST_F(HistoryStoreTest, FramesOfTenBytesOrFewerStoreNothing) {
    prepareStore(store, makeParams({0}, 1, 10), 10);
    // A buffer that holds a valid record from byte 7 on, handed over with short lengths.
    const std::vector<uint8_t> frame =
        blockFrame({record(2024, 1, 1, 0, 0, 0, {}), record(2024, 1, 1, 0, 0, 1, {})});
    // Lengths of 10 or fewer store nothing even though real records follow in the buffer, and a
    // null buffer with a large length stores nothing either.
    for (int length : {0, 7, 10})
        store.decodeHistoryBlock(frame.data(), length, 10);
    EXPECT_EQ(store.sampleCount, 0);
    store.decodeHistoryBlock(nullptr, 600, 10);
    EXPECT_EQ(store.sampleCount, 0);
}

TEST_F(HistoryStoreTest, ABlockEndingInsideARecordKeepsWhatIsThere) {
    const DeviceParameterBlock params = makeParams({0, 1}, 1, 10);
    prepareStore(store, params, 10);
    // Second record: its time, one of its two values and a lone byte.
    Record partial = record(2024, 1, 1, 0, 0, 1, {77});
    std::vector<uint8_t> payload{0, 0};
    for (const Record& r : {record(2024, 1, 1, 0, 0, 0, {1, 2}), partial}) {
        payload.insert(payload.end(), r.time, r.time + 6);
        payload.insert(payload.end(), r.values.begin(), r.values.end());
    }
    // A single leftover byte that is too short for a value and must be ignored.
    payload.push_back(0x05);
    const std::vector<uint8_t> frame = buildResponse(0x1A, payload);
    decode(store, frame, 10);
    ASSERT_EQ(store.sampleCount, 2);
    EXPECT_EQ(store.channels[0].samples, (std::vector<double>{0.1, 7.7}));
    // The missing value becomes kErrValue, and validCount counts only the value that arrived.
    EXPECT_EQ(store.channels[1].samples, (std::vector<double>{0.2, kErrValue}));
    EXPECT_EQ(store.channels[1].validCount, 1);
}

TEST_F(HistoryStoreTest, TimeBytesMustLieInsideTheRecordArea) {
    // With no channels, a record is its 6 time bytes alone.
    prepareStore(store, makeParams({}, 1, 10), 10);
    // A frame whose last record time would need the checksum and end bytes: exactly one row.
    Record r = record(2024, 1, 1, 0, 0, 0, {});
    std::vector<uint8_t> payload{0, 0};
    payload.insert(payload.end(), r.time, r.time + 6);
    // Only 4 time bytes follow, so a second time could be formed only by reading into the checksum
    // and end bytes.
    payload.insert(payload.end(), r.time, r.time + 4);
    decode(store, buildResponse(0x1A, payload), 10);
    EXPECT_EQ(store.sampleCount, 1);
}

TEST_F(HistoryStoreTest, PrepareRowsRefusesCountsThatCannotBeHeld) {
    const DeviceParameterBlock params = makeParams({0, 1}, 1, 10);
    // A negative count, a count just past INT_MAX and INT64_MAX must all be refused.
    for (int64_t rows : {int64_t{-1}, int64_t{INT_MAX} + 1, INT64_MAX}) {
        SCOPED_TRACE(rows);
        prepareStore(store, params, 4);
        decode(store, blockFrame({record(2024, 1, 1, 0, 0, 0, {1, 2})}), 4);
        ASSERT_EQ(store.sampleCount, 1);
        EXPECT_FALSE(store.prepareRows(rows));
        // A refusal empties the rows and releases their memory, but the channel layout survives.
        EXPECT_EQ(store.sampleCount, 0);
        EXPECT_TRUE(store.sampleTimes.empty());
        EXPECT_EQ(store.sampleTimes.capacity(), 0u);
        EXPECT_EQ(store.channels.size(), 2u);
        EXPECT_TRUE(store.channels[0].samples.empty());
    }
}

TEST_F(HistoryStoreTest, PrepareRowsReservesSoDecodingDoesNotMove) {
    prepareStore(store, makeParams({0}, 1, 1000), 1000);
    // The pointer is taken after reserving and before decoding; an unchanged address after 50 rows
    // shows no reallocation happened.
    const double* before = store.channels[0].samples.data();
    std::vector<Record> records;
    for (int i = 0; i < 50; ++i)
        records.push_back(record(2024, 1, 1, 0, 0, i, {i}));
    decode(store, blockFrame(records), 1000);
    EXPECT_EQ(store.sampleCount, 50);
    EXPECT_GE(store.sampleTimes.capacity(), 1000u);
    EXPECT_EQ(store.channels[0].samples.data(), before);
}

// An allocation that fails for want of memory reports false and leaves no rows: the process
// gets a small address-space limit in a child so the reservation really fails.
TEST(HistoryStoreDeathTest, FailedAllocationReturnsFalseInsteadOfCrashing) {
    // The threadsafe style runs the child by re-executing the test binary, so the address-space
    // limit applies only to that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Eight channels plus the time array make 9 arrays of 100 000 000 eight-byte values, 800 MB
    // each, far above the 512 MiB limit. Exit code 0 means the call returned false and left
    // nothing allocated.
    EXPECT_EXIT(
        {
            HistoryStore store;
            store.loadChannels(makeParams({0, 1, 2, 3, 4, 5, 6, 7}, 1, 1));
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = 512ull << 20;
            setrlimit(RLIMIT_AS, &limit);
            const bool ok = store.prepareRows(100'000'000);  // 9 arrays of 800 MB
            const bool empty = store.sampleCount == 0 && store.sampleTimes.capacity() == 0 &&
                               store.channels[0].samples.capacity() == 0 &&
                               store.channels.size() == 8;
            std::exit(!ok && empty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HistoryStoreTest, ClearStoreEmptiesRowsChannelsAndBreakpoints) {
    prepareStore(store, makeParams({0, 1}, 1, 10), 10);
    // With interval 1, the hour between the two rows creates one breakpoint, so clearing has some
    // of every kind of content to remove.
    decode(store,
           blockFrame({record(2024, 1, 1, 0, 0, 0, {1, 2}), record(2024, 1, 1, 1, 0, 0, {1, 2})}),
           10);
    ASSERT_EQ(store.breakpoints.size(), 1u);
    store.clearStore(true);
    EXPECT_EQ(store.sampleCount, 0);
    EXPECT_EQ(store.channelCount, 0);
    EXPECT_TRUE(store.channels.empty());
    EXPECT_TRUE(store.sampleTimes.empty());
    EXPECT_TRUE(store.breakpoints.empty());
    // Clearing an already empty store must be harmless with either argument.
    store.clearStore(false);  // also fine on an empty store
    EXPECT_EQ(store.sampleCount, 0);
}

// A download's start: the old rows go, the logger's block becomes the record set's, and its
// channels are laid out (channels 2 and 5 of a logger that had two others before).
TEST_F(HistoryStoreTest, StartRecordSetTakesTheBlockAndItsChannelsOnly) {
    prepareStore(store, makeParams({0, 1}, 1, 10), 10);
    decode(store, blockFrame({record(2024, 1, 1, 0, 0, 0, {1, 2})}), 10);
    ASSERT_EQ(store.sampleCount, 1);
    // A different channel set, interval, capacity and serial, so every reloaded field is
    // distinguishable from the old ones.
    const DeviceParameterBlock logger = makeParams({2, 5}, 30, 40, "SN000777");
    store.startRecordSet(logger);
    // The whole parameter block must be taken over byte for byte, not only the fields that were
    // decoded.
    EXPECT_EQ(std::memcmp(&store.params, &logger, sizeof logger), 0);
    EXPECT_EQ(store.sampleCount, 0);
    EXPECT_TRUE(store.sampleTimes.empty());
    EXPECT_TRUE(store.breakpoints.empty());
    EXPECT_EQ(store.recordInterval, 30);
    ASSERT_EQ(store.channelCount, 2);
    EXPECT_EQ(store.channels[0].channelNumber, 2);
    EXPECT_EQ(store.channels[1].channelNumber, 5);
    EXPECT_TRUE(store.channels[0].samples.empty());
}

TEST_F(HistoryStoreTest, AdoptRecordSetKeepsTheChartSettings) {
    store.showAxes = 0;
    store.chartBackground = 0x123456;
    store.chartMode = 2;
    HistoryStore fresh;
    const DeviceParameterBlock freshParams = makeParams({4}, 60, 10);
    prepareStore(fresh, freshParams, 10);
    // params is assigned directly so adoptRecordSet has a known block to carry over and compare
    // against below.
    fresh.params = freshParams;
    decode(fresh,
           blockFrame({record(2024, 1, 1, 0, 0, 0, {5}), record(2024, 1, 1, 0, 1, 0, {6}),
                       record(2024, 1, 1, 0, 2, 0, {7})}),
           10);
    // Rows, channels, params and view range move over from fresh, while showAxes, chartBackground
    // and chartMode keep the values set above.
    store.adoptRecordSet(fresh);
    EXPECT_EQ(std::memcmp(&store.params, &freshParams, sizeof freshParams), 0);
    EXPECT_EQ(store.sampleCount, 3);
    EXPECT_EQ(store.channelCount, 1);
    EXPECT_EQ(store.recordInterval, 60);
    EXPECT_EQ(store.viewFirst, 0);
    EXPECT_EQ(store.viewLast, 2);
    EXPECT_EQ(store.showAxes, 0);
    EXPECT_EQ(store.chartBackground, 0x123456u);
    EXPECT_EQ(store.chartMode, 2);
    // fresh is left empty after the adoption.
    EXPECT_EQ(fresh.sampleCount, 0);
    EXPECT_TRUE(fresh.channels.empty());
}

}  // namespace
}  // namespace durarodi
