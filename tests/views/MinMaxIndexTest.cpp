// The block index: answers equal to reading the rows, growth during a download, record-set changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoreFixture.h"
#include "views/MinMaxIndex.h"

namespace durarodi {
namespace {

SampleExtent bruteExtent(const std::vector<double>& v, int a, int b) {
    return {*std::min_element(v.begin() + a, v.begin() + b + 1),
            *std::max_element(v.begin() + a, v.begin() + b + 1)};
}

TEST(MinMaxIndex, ExtentsEqualReadingTheRows) {
    HistoryStore store;
    testing::makeRandomStore(store, 3, 10000, 21u, 0.01, 0);
    MinMaxIndex index;
    index.update(store);
    ASSERT_TRUE(index.current(store));
    EXPECT_EQ(index.indexedRows(), 9984);  // the last, partial block is read directly
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> row(0, 9999);
    std::vector<std::pair<int, int>> windows = {{0, 9999},    {0, 63}, {64, 127}, {63, 64},
                                                {9980, 9999}, {5, 5},  {100, 300}};
    for (int i = 0; i < 200; ++i) {
        const int a = row(rng), b = row(rng);
        windows.push_back({std::min(a, b), std::max(a, b)});
    }
    for (auto [a, b] : windows) {
        for (int j = 0; j < 3; ++j) {
            const SampleExtent e = index.extent(store, j, a, b);
            const SampleExtent want =
                bruteExtent(store.channels[static_cast<size_t>(j)].samples, a, b);
            EXPECT_EQ(e.lowest, want.lowest) << a << ".." << b;
            EXPECT_EQ(e.highest, want.highest) << a << ".." << b;
            const SampleSummary s = index.summarise(store, j, a, b);
            EXPECT_EQ(s.lowest, want.lowest);
            EXPECT_EQ(s.highest, want.highest);
        }
    }
}

TEST(MinMaxIndex, SummaryOfErrOnlyRunsAndEmptyRuns) {
    const std::vector<double> v = {kErrValue, kErrValue, 5, kErrValue};
    const SampleSummary errs = summariseRows(v.data(), 0, 1);
    EXPECT_FALSE(errs.empty);
    EXPECT_EQ(errs.validCount, 0);
    EXPECT_EQ(errs.lowest, kErrValue);
    const SampleSummary some = summariseRows(v.data(), 1, 3);
    EXPECT_EQ(some.validCount, 1);
    EXPECT_EQ(some.validMin, 5);
    EXPECT_EQ(some.validMax, 5);
    EXPECT_TRUE(summariseRows(v.data(), 2, 1).empty);
    SampleSummary joined = errs;
    appendSummary(joined, some);
    EXPECT_EQ(joined.validCount, 1);
    EXPECT_EQ(joined.validMin, 5);
    EXPECT_EQ(joined.highest, 5);
}

// The arrays may have room reserved for far more rows than they hold (a logger's capacity claim):
// the index is sized by the rows present, and doubles as rows are appended.
TEST(MinMaxIndex, MemoryFollowsTheRowsPresentNotTheRoomReserved) {
    HistoryStore store;
    testing::makeStore(store, {{}});
    store.sampleTimes.reserve(2'000'000);
    store.channels[0].samples.reserve(2'000'000);
    MinMaxIndex index;
    size_t largest = 0;
    for (int r = 0; r < 416; ++r) {
        store.sampleTimes.push_back(r);
        store.channels[0].samples.push_back(r % 13);
        store.sampleCount = r + 1;
        index.update(store);
        largest = std::max(largest, index.memoryBytes());
    }
    EXPECT_TRUE(index.current(store));
    EXPECT_EQ(index.extent(store, 0, 0, 415).highest, 12);
    // 416 rows are 6 blocks of 64; room for 16 blocks is the least an index keeps.
    EXPECT_LT(largest, 16 * (sizeof(SampleSummary) + 4 * sizeof(SampleExtent)) + 1024);

    // Growing to 100 000 rows rebuilds a logarithmic number of times, never by the reserve.
    for (int r = 416; r < 100'000; ++r) {
        store.sampleTimes.push_back(r);
        store.channels[0].samples.push_back(r % 13);
        store.sampleCount = r + 1;
        if (r % 1000 == 0)
            index.update(store);
    }
    index.update(store);
    EXPECT_EQ(index.indexedRows(), 100'000 / 64 * 64);
    EXPECT_LT(index.memoryBytes(),
              2 * (100'000 / 64 + 1) * (sizeof(SampleSummary) + 4 * sizeof(SampleExtent)) + 1024);
}

TEST(MinMaxIndex, GrowsWithAppendedRowsAndRebuildsForANewRecordSet) {
    HistoryStore store;
    testing::makeStore(store, {{}});
    store.sampleTimes.reserve(1000);
    store.channels[0].samples.reserve(1000);
    MinMaxIndex index;
    for (int r = 0; r < 1000; ++r) {
        store.sampleTimes.push_back(r);
        store.channels[0].samples.push_back(r % 97);
        store.sampleCount = r + 1;
        if (r % 50 == 0) {
            index.update(store);
            EXPECT_TRUE(index.current(store));
            EXPECT_EQ(index.indexedRows(), (r + 1) / 64 * 64);
        }
    }
    index.update(store);
    EXPECT_EQ(index.extent(store, 0, 0, 999).highest, 96);

    // A different record set in other arrays: no longer current, and rebuilt on update.
    HistoryStore other;
    testing::makeStore(other, {std::vector<double>(500, 3.0)});
    EXPECT_FALSE(index.current(other));
    EXPECT_EQ(index.extent(other, 0, 0, 499).highest, 3);  // read directly meanwhile
    index.update(other);
    EXPECT_TRUE(index.current(other));
    EXPECT_EQ(index.indexedRows(), 448);

    // The same arrays refilled with other values: invalidate() makes the index rebuild.
    std::fill(other.channels[0].samples.begin(), other.channels[0].samples.end(), 8.0);
    index.invalidate();
    EXPECT_FALSE(index.current(other));
    index.update(other);
    EXPECT_EQ(index.extent(other, 0, 0, 499).lowest, 8);

    // Fewer rows than indexed: not current.
    other.sampleCount = 100;
    EXPECT_FALSE(index.current(other));
}

TEST(MinMaxIndex, SortedBreakpointsFollowTheList) {
    HistoryStore store;
    testing::makeStore(store, {std::vector<double>(100, 1.0)});
    store.breakpoints = {40, 7, 40, 90, 3};
    MinMaxIndex index;
    index.update(store);
    EXPECT_EQ(index.sortedBreakpoints(), (std::vector<int>{3, 7, 40, 90}));
    store.breakpoints.push_back(1);
    index.update(store);
    EXPECT_EQ(index.sortedBreakpoints(), (std::vector<int>{1, 3, 7, 40, 90}));
}

TEST(MinMaxIndex, MoreChannelsThanTheLoggerHasAreReadDirectly) {
    HistoryStore store;
    testing::makeStore(store, std::vector<std::vector<double>>(9, std::vector<double>(300, 2.0)));
    store.channels[8].samples[150] = -7;
    MinMaxIndex index;
    index.update(store);
    EXPECT_FALSE(index.current(store));
    EXPECT_EQ(index.extent(store, 8, 0, 299).lowest, -7);
}

}  // namespace
}  // namespace durarodi
