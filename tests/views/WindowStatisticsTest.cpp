// Window statistics, time labels and the time-range query.
#include <gtest/gtest.h>

#include <climits>

#include "StoreFixture.h"
#include "views/CurveChart.h"
#include "views/RecordingCanvas.h"
#include "views/TimeLabels.h"
#include "views/TimeQuery.h"
#include "views/WindowStatistics.h"

namespace durarodi {
namespace {

using testing::makeStore;

TEST(WindowStatistics, OverTheWindowSkippingErr) {
    HistoryStore store;
    makeStore(store, {{50, 1.5, kErrValue, 3.5, -2, 99},
                      {kErrValue, kErrValue, kErrValue, kErrValue, kErrValue, 7}});
    store.viewFirst = 1;
    store.viewLast = 4;
    const auto texts = recomputeWindowStatistics(store);
    EXPECT_EQ(store.channels[0].validCount, 3);
    EXPECT_EQ(store.channels[0].maxValue, 3.5);
    EXPECT_EQ(store.channels[0].minValue, -2);
    EXPECT_DOUBLE_EQ(store.channels[0].avgValue, 1.0);
    EXPECT_EQ(texts[0], (StatisticsTexts{"3.5", "-2.0", "1.0"}));
    // Only ERR in the window: zeros, empty texts, no division by zero.
    EXPECT_EQ(store.channels[1].validCount, 0);
    EXPECT_EQ(store.channels[1].avgValue, 0);
    EXPECT_EQ(texts[1], StatisticsTexts{});
    EXPECT_EQ(windowStatisticsTexts(store), texts);
}

TEST(WindowStatistics, EmptyWindowGivesEmptyTexts) {
    HistoryStore store;
    makeStore(store, {{1, 2, 3}});
    store.channels[0].maxValue = 9;
    store.viewFirst = 2;
    store.viewLast = 1;
    const auto texts = recomputeWindowStatistics(store);
    EXPECT_EQ(store.channels[0].validCount, 0);
    EXPECT_EQ(store.channels[0].maxValue, 0);
    EXPECT_EQ(texts[0], StatisticsTexts{});
}

TEST(WindowStatistics, IndexGivesTheSameNumbers) {
    HistoryStore store;
    testing::makeRandomStore(store, 4, 30000, 5u, 0.01, 0);
    MinMaxIndex index;
    index.update(store);
    ASSERT_TRUE(index.current(store));
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> row(0, 29999);
    for (int i = 0; i < 50; ++i) {
        int a = row(rng), b = row(rng);
        if (i % 7 == 0)
            b = a + 63 < 30000 ? a + 63 : a;  // windows inside one or two blocks
        store.viewFirst = std::min(a, b);
        store.viewLast = std::max(a, b);
        HistoryStore& s = store;
        recomputeWindowStatistics(s);
        std::vector<ChannelRecord> direct = s.channels;
        recomputeWindowStatistics(s, &index);
        for (size_t j = 0; j < direct.size(); ++j) {
            EXPECT_EQ(direct[j].validCount, s.channels[j].validCount);
            EXPECT_EQ(direct[j].maxValue, s.channels[j].maxValue);
            EXPECT_EQ(direct[j].minValue, s.channels[j].minValue);
            // Bit for bit: both add the same pieces in the same order.
            EXPECT_EQ(direct[j].avgValue, s.channels[j].avgValue);
            // And close to a plain sum in row order.
            double sum = 0;
            int count = 0;
            for (int r = s.viewFirst; r <= s.viewLast; ++r) {
                const double v = s.channels[j].samples[static_cast<size_t>(r)];
                if (v != kErrValue) {
                    sum += v;
                    ++count;
                }
            }
            ASSERT_EQ(count, s.channels[j].validCount);
            EXPECT_NEAR(sum / count, s.channels[j].avgValue, 1e-9);
        }
    }
}

TEST(TimeLabels, StartEndAndMiddle) {
    HistoryStore store;
    makeStore(store, {{1, 2, 3, 4, 5}});  // 60 s apart from 2024-03-05 07:08:09
    store.viewFirst = 1;
    store.viewLast = 4;
    EXPECT_EQ(
        refreshTimeLabels(store),
        (TimeLabelTexts{"2024-03-05 07:09:09", "2024-03-05 07:12:09", "2024-03-05 07:10:39"}));
    // A window that runs backwards (a query between two rows) still names its two rows.
    store.viewFirst = 3;
    store.viewLast = 2;
    EXPECT_EQ(
        refreshTimeLabels(store),
        (TimeLabelTexts{"2024-03-05 07:11:09", "2024-03-05 07:10:09", "2024-03-05 07:11:09"}));
    HistoryStore empty;
    makeStore(empty, {{}});
    EXPECT_EQ(refreshTimeLabels(empty), TimeLabelTexts{});
}

TEST(TimeLabels, MiddleTime) {
    struct Case {
        int64_t start, end, middle;
    };
    // Times so far apart that end - start overflows still get their true middle.
    for (const Case& c : {Case{100, 201, 150}, Case{100, 100, 100}, Case{-7, 0, -4},
                          Case{200, 100, 200},  // end before start: the middle would fall below
                          Case{INT64_MIN, INT64_MAX, -1},
                          Case{0x7000000000000000, -0x7000000000000000, 0x7000000000000000},
                          Case{INT64_MAX - 1, INT64_MAX, INT64_MAX - 1},
                          Case{-0x7000000000000000, 0x7000000000000000, 0}})
        EXPECT_EQ(middleTime(c.start, c.end), c.middle) << c.start << " " << c.end;
}

TEST(TimeQuery, RangeCheck) {
    EXPECT_STREQ(checkQueryRange(11, 10), "起始时间不能大于结束时间");
    EXPECT_EQ(checkQueryRange(10, 10), nullptr);
    EXPECT_EQ(checkQueryRange(9, 10), nullptr);
}

TEST(TimeQuery, RowsSelectedByTime) {
    // Rows at t0, t0+60, ..., t0+240.
    HistoryStore store;
    makeStore(store, {{1, 2, 3, 4, 5}});
    const int64_t t0 = store.sampleTimes[0];
    struct Case {
        const char* name;
        int64_t start, end;
        QueryRows rows;
    };
    const std::vector<Case> cases = {
        {"everything", t0 - 1000, t0 + 1000, {0, 4}},
        {"start after the last row: the last row", t0 + 241, t0 + 1000, {4, 4}},
        {"end before the first row: row 0", t0 - 1000, t0 - 1, {0, 0}},
        {"exactly one row", t0 + 120, t0 + 120, {2, 2}},
        {"between two rows", t0 + 61, t0 + 119, {2, 1}},
        {"inner range", t0 + 30, t0 + 190, {1, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findQueryRows(store, c.start, c.end), c.rows) << c.name;
}

TEST(TimeQuery, TimesRunningBackwardsAfterABreakpoint) {
    HistoryStore store;
    makeStore(store, {{1, 2, 3, 4, 5, 6}});
    store.sampleTimes = {1000, 1060, 1120, 500, 560, 620};
    store.breakpoints = {3};
    // Scanning forward, the first row at or after 1010 is row 1; scanning backward, the last at
    // or before 1070 is row 5, although rows 3..5 lie before row 1 in time.
    EXPECT_EQ(findQueryRows(store, 1010, 1070), (QueryRows{1, 5}));
    EXPECT_EQ(findQueryRows(store, 550, 1070), (QueryRows{0, 5}));
    EXPECT_EQ(findQueryRows(store, 1100, 530), (QueryRows{2, 3}));
    EXPECT_EQ(findQueryRows(store, 2000, 400), (QueryRows{5, 0}));
}

TEST(TimeQuery, ApplySetsWindowStatisticsAndLimits) {
    HistoryStore store;
    makeStore(
        store,
        {{10, 20, 30, 40, 50}, {90, 97, 99, 98, 60}, {kErrValue, kErrValue, kErrValue, 1, 2}});
    const int64_t t0 = store.sampleTimes[0];
    store.channels[2].displayUpper = 70;
    store.channels[2].displayLower = 30;
    std::vector<StatisticsTexts> texts;
    ASSERT_TRUE(applyTimeQuery(store, t0 + 60, t0 + 180, &texts));
    EXPECT_EQ(store.viewFirst, 1);
    EXPECT_EQ(store.viewLast, 3);
    // Far inside the range: maximum + 5, minimum - 0.5.
    EXPECT_DOUBLE_EQ(store.channels[0].displayUpper, 45);
    EXPECT_DOUBLE_EQ(store.channels[0].displayLower, 19.5);
    // Maximum + 5 beyond rangeUpper: rangeUpper.
    EXPECT_DOUBLE_EQ(store.channels[1].displayUpper, 100);
    EXPECT_DOUBLE_EQ(store.channels[1].displayLower, 96.5);
    EXPECT_EQ(texts[1], (StatisticsTexts{"99.0", "97.0", "98.0"}));
    // One valid sample in the window.
    EXPECT_DOUBLE_EQ(store.channels[2].displayUpper, 6);
    EXPECT_DOUBLE_EQ(store.channels[2].displayLower, 0.5);

    // A range between two rows: nothing valid, texts empty, limits kept, no curve drawn.
    ASSERT_TRUE(applyTimeQuery(store, t0 + 61, t0 + 119, &texts));
    EXPECT_GT(store.viewFirst, store.viewLast);
    for (const StatisticsTexts& t : texts)
        EXPECT_EQ(t, StatisticsTexts{});
    EXPECT_DOUBLE_EQ(store.channels[0].displayUpper, 45);
    EXPECT_DOUBLE_EQ(store.channels[0].displayLower, 19.5);
    store.showAxes = 0;
    RecordingCanvas canvas;
    drawChart(canvas, 400, 200, store);
    for (const ChannelRecord& c : store.channels)
        EXPECT_TRUE(canvas.linesWith(Pen{c.colour, 1, PenStyle::Solid}).empty());
}

TEST(TimeQuery, NothingWithoutRows) {
    HistoryStore store;
    makeStore(store, {{}});
    store.viewFirst = store.viewLast = 0;
    EXPECT_FALSE(applyTimeQuery(store, 0, 100));
    EXPECT_EQ(store.viewFirst, 0);
    EXPECT_EQ(store.viewLast, 0);
}

}  // namespace
}  // namespace durarodi
