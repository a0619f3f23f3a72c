// Channel and summary table texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HistoryFixtures.h"
#include "history/ChannelTexts.h"

namespace durarodi {
namespace {

using testing::blockFrame;
using testing::decode;
using testing::kErrCount;
using testing::makeParams;
using testing::prepareStore;
using testing::record;
using testing::TimeZoneGuard;

class ChannelTextsTest : public ::testing::Test {
protected:
    ChannelTextsTest() {
        // Channel numbers 0 and 6 with a 600 s interval; the device number comes back in the
        // summary row.
        params = makeParams({0, 6}, 600, 50, "AB12CD34");
        params.channelType[6] = 99;  // outside the type table
        params.channelUnit[6] = 35;  // not in the unit table
        // Unit code 32 is the one the expected row shows as ℉.
        params.channelUnit[0] = 32;
        prepareStore(store, params, 50);
        // Channel 0 gets -15, an error count and 256 (shown -1.5, ERR, 25.6); channel 6 gets only
        // error counts, so it has no valid sample.
        decode(store,
               blockFrame({record(2024, 3, 5, 7, 8, 9, {-15, kErrCount}),
                           record(2024, 3, 5, 7, 18, 9, {kErrCount, kErrCount}),
                           record(2024, 3, 5, 8, 0, 0, {256, kErrCount})}),
               50);
        // Maximum, minimum and average are read after this call, so it has to follow the decode.
        store.finishStatistics();
    }

    // Fixes the zone so the local record times in the expected texts hold on any host; it is
    // active for the whole constructor body.
    TimeZoneGuard zone{"Asia/Shanghai"};
    UnitTable units;
    DeviceParameterBlock params{};
    HistoryStore store;
};

TEST_F(ChannelTextsTest, ChannelRowCells) {
    const ChannelRowTexts row = channelRowTexts(store, 0, units, StatisticsFill::ZeroWhenNoValid);
    // 25.6 and -1.5 are the two valid samples; 12.1 is their mean (25.6 - 1.5) / 2 = 12.05 to one
    // decimal, with the ERR row left out.
    const ChannelRowTexts expected{"通道1", "温度", "",     "℉",     "",      "25.6",
                                   "-1.5",  "12.1", "80.0", "-10.5", "100.0", "-20.0"};
    EXPECT_EQ(row, expected);
}

TEST_F(ChannelTextsTest, StatisticsOfAChannelWithoutValidSamplesFollowTheFillRule) {
    // Index 1 is channel 6, whose samples are all error counts.
    const ChannelRowTexts filled =
        channelRowTexts(store, 1, units, StatisticsFill::ZeroWhenNoValid);
    const ChannelRowTexts windowed =
        channelRowTexts(store, 1, units, StatisticsFill::EmptyWhenNoValid);
    for (int column : {kColumnMaximum, kColumnMinimum, kColumnAverage}) {
        EXPECT_EQ(filled[static_cast<size_t>(column)], "0.0") << column;
        EXPECT_EQ(windowed[static_cast<size_t>(column)], "") << column;
    }
    // Channel number 6 is shown counted from one.
    EXPECT_EQ(filled[kColumnChannel], "通道7");
    EXPECT_EQ(filled[kColumnType], "");  // type 99 has no name
    EXPECT_EQ(filled[kColumnUnit], "");  // unit 35 is not in the table
    EXPECT_EQ(filled[kColumnAlarmUpper], "80.6");
    // A channel with valid samples is not affected by the rule.
    EXPECT_EQ(channelRowTexts(store, 0, units, StatisticsFill::EmptyWhenNoValid)[kColumnMaximum],
              "25.6");
}

TEST_F(ChannelTextsTest, CursorRowFillsTheSelectedValueAndItsTime) {
    // Each case is store channel index, row, expected value and expected time; rows beyond the
    // third and kNoCursorRow leave both cells empty.
    const std::vector<std::tuple<size_t, int, const char*, const char*>> cases{
        {0, 0, "-1.5", "2024-03-05 07:08:09"},
        {0, 1, "ERR", "2024-03-05 07:18:09"},
        {1, 2, "ERR", "2024-03-05 08:00:00"},
        {0, 3, "", ""},  // beyond the rows
        {0, kNoCursorRow, "", ""}};
    for (const auto& [channel, row, value, time] : cases) {
        const ChannelRowTexts cells =
            channelRowTexts(store, channel, units, StatisticsFill::ZeroWhenNoValid, row);
        EXPECT_EQ(cells[kColumnSelected], value) << channel << "/" << row;
        EXPECT_EQ(cells[kColumnRecordTime], time) << channel << "/" << row;
    }
    // Index 5 is past the two channels, so every cell is empty.
    EXPECT_EQ(channelRowTexts(store, 5, units, StatisticsFill::ZeroWhenNoValid), ChannelRowTexts{});
}

TEST_F(ChannelTextsTest, TableTextsHaveOneRowPerChannelInStoreOrder) {
    const std::vector<ChannelRowTexts> rows =
        channelTableTexts(store, units, StatisticsFill::ZeroWhenNoValid);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][kColumnChannel], "通道1");
    EXPECT_EQ(rows[1][kColumnChannel], "通道7");
    // The title is the channel text with the unit in parentheses.
    EXPECT_EQ(channelColumnTitle(rows[0][kColumnChannel], rows[0][kColumnUnit]), "通道1(℉)");
}

TEST_F(ChannelTextsTest, SummaryRow) {
    const SummaryRowTexts row = summaryRowTexts(store, params, DataSource::Download);
    // Device number, source, channel count 2, interval 600, record count 3, then the first and
    // last record times.
    const SummaryRowTexts expected{
        "AB12CD34", "下载", "2", "600", "3", "2024-03-05 07:08:09", "2024-03-05 08:00:00"};
    EXPECT_EQ(row, expected);
    EXPECT_EQ(summaryRowTexts(store, params, DataSource::File)[kSummarySource], "文件");
}

TEST_F(ChannelTextsTest, SummaryOfAnEmptySetAndShortDeviceNumbers) {
    HistoryStore empty;
    DeviceParameterBlock shortNumber = makeParams({0}, 10, 5, "X9");
    prepareStore(empty, shortNumber, 5);
    const SummaryRowTexts row = summaryRowTexts(empty, shortNumber, DataSource::File);
    // With no records the count is 0 and both times are empty; the two-character device number is
    // shown as it is.
    const SummaryRowTexts expected{"X9", "文件", "1", "10", "0", "", ""};
    EXPECT_EQ(row, expected);
    DeviceParameterBlock none{};
    EXPECT_EQ(deviceNumberText(none), "");
}

}  // namespace
}  // namespace durarodi
