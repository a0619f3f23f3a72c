// Excursion statistics: a table of small record sets against their CSV lines, the kinetic
// temperature against a hand computation and at its numeric edges, and the texts around them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HistoryFixtures.h"
#include "history/ExcursionStatistics.h"
#include "history/ExcursionTable.h"
#include "platform/LocalTime.h"
#include "views/TimeQuery.h"

namespace durarodi {
namespace {

using testing::makeParams;
using testing::TimeZoneGuard;

constexpr double E = kErrValue;
constexpr int kCelsius = 1, kHumidity = 4, kFahrenheit = 32;

int64_t rowTime(int r) {
    return makeLocalTime(2024, 3, 5, 7, 0, 0) + 60 * r;
}

// One channel (通道1) with the given readings one minute apart, record interval 60 s.
struct OneChannel {
    DeviceParameterBlock params{};
    HistoryStore store;

    OneChannel(const std::vector<double>& values, int unitCode, bool alarmOn, double lower,
               double upper, const std::vector<int>& breakpoints = {}) {
        params = makeParams({0}, 60, static_cast<int32_t>(values.size()));
        params.channelUnit[0] = static_cast<uint8_t>(unitCode);
        params.alarmEnabled[0] = alarmOn ? 1 : 0;
        putLe16s(params.alarmLower[0], tenthsFromValue(lower));
        putLe16s(params.alarmUpper[0], tenthsFromValue(upper));
        store.loadChannels(params);
        store.channels[0].samples = values;
        for (size_t r = 0; r < values.size(); ++r)
            store.sampleTimes.push_back(rowTime(static_cast<int>(r)));
        store.sampleCount = static_cast<int>(values.size());
        store.viewFirst = 0;
        store.viewLast = store.sampleCount - 1;
        for (int b : breakpoints)
            store.addBreakpoint(b);
    }
};

struct Case {
    const char* name;
    std::vector<double> values;
    int unitCode;
    bool alarmOn;
    double lower, upper;
    std::vector<int> breakpoints;
    // A time query from..to (seconds after row 0's time); without it, every row.
    std::optional<std::pair<int, int>> query;
    const char* csvLine;
};

// The MKT figures were worked out separately with dH/R = 10000 K (e.g. 5, 9, 9, 5 ℃ give 7.24).
const Case kCases[] = {
    {"run across a no-value row",
     {5, 9, E, 9, 5},
     kCelsius,
     true,
     2,
     8,
     {},
     {},
     "通道1,℃,2.0,8.0,5,4,5.0,9.0,7.0,7.2,2,0,120,2,60,2024-03-05 07:01:00"},
    {"run across a breakpoint",
     {9, 9, 9, 5},
     kCelsius,
     true,
     2,
     8,
     {2},
     {},
     "通道1,℃,2.0,8.0,4,4,5.0,9.0,8.0,8.2,3,0,180,2,120,2024-03-05 07:00:00"},
    {"values equal to a limit are inside; above then below is one run",
     {2, 8, 8.1, 1.9},
     kCelsius,
     true,
     2,
     8,
     {},
     {},
     "通道1,℃,2.0,8.0,4,4,1.9,8.1,5.0,5.6,1,1,120,1,120,2024-03-05 07:02:00"},
    {"alarm off leaves the band fields empty",
     {9, 1},
     kHumidity,
     false,
     2,
     8,
     {},
     {},
     "通道1,%RH,,,2,2,1.0,9.0,5.0,,,,,,,"},
    {"a Fahrenheit channel",
     {41, 50, 35},
     kFahrenheit,
     true,
     35.6,
     46.4,
     {},
     {},
     "通道1,℉,35.6,46.4,3,3,35.0,50.0,42.0,43.3,1,1,120,1,120,2024-03-05 07:01:00"},
    {"all values invalid",
     {E, E},
     kCelsius,
     true,
     2,
     8,
     {},
     {},
     "通道1,℃,2.0,8.0,2,0,,,,,0,0,0,0,0,"},
    {"a window narrowed by time",
     {9, 9, 1, 5, 9},
     kCelsius,
     true,
     2,
     8,
     {},
     std::make_pair(30, 210),
     "通道1,℃,2.0,8.0,3,3,1.0,9.0,5.0,5.6,1,1,120,1,120,2024-03-05 07:01:00"},
    {"a query between two rows selects none",
     {9, 9},
     kCelsius,
     true,
     2,
     8,
     {},
     std::make_pair(10, 50),
     "通道1,℃,2.0,8.0,0,0,,,,,0,0,0,0,0,"},
    {"a breakpoint inside the band changes nothing",
     {9, 5, 9, 9},
     kCelsius,
     true,
     2,
     8,
     {1},
     {},
     "通道1,℃,2.0,8.0,4,4,5.0,9.0,8.0,8.2,3,0,180,2,120,2024-03-05 07:00:00"},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ExcursionCaseTest : public ::testing::TestWithParam<Case> {
protected:
    TimeZoneGuard zone{"Asia/Shanghai"};
    UnitTable units;
};

TEST_P(ExcursionCaseTest, GivesTheExpectedLine) {
    const Case& c = GetParam();
    OneChannel set(c.values, c.unitCode, c.alarmOn, c.lower, c.upper, c.breakpoints);
    if (c.query) {
        ASSERT_TRUE(
            applyTimeQuery(set.store, rowTime(0) + c.query->first, rowTime(0) + c.query->second));
    }
    const std::vector<ChannelExcursions> table =
        excursionStatistics(set.store, set.params, units, viewRowWindow(set.store));
    const std::string csv = excursionCsv(table);
    const std::string header =
        "通道,单位,报警下限,报警上限,记录数,有效记录,最小值,最大值,平均值,平均动力学温度,"
        "高于上限记录,低于下限记录,超限时长(秒),超限事件,最长超限(秒),首次超限时间\n";
    EXPECT_EQ(csv, header + c.csvLine + "\n");
}

INSTANTIATE_TEST_SUITE_P(RecordSets, ExcursionCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Two readings, 20.0 and 30.0 ℃, dH = 83.144 kJ/mol, R = 8.3144 J/(mol K), so dH/R = 10000 K:
//   T1 = 293.15 K: 10000 / 293.15 = 34.11223
//   T2 = 303.15 K: 10000 / 303.15 = 32.98697
//   mean of exp(-34.11223) and exp(-32.98697) = exp(-32.98697) * (1 + exp(-1.12526)) / 2
//                                              = exp(-32.98697) * (1 + 0.32457) / 2
//   ln(mean) = -32.98697 + ln(0.66228) = -32.98697 - 0.41206 = -33.39903
//   T = 10000 / 33.39903 = 299.4099 K = 26.2599 ℃, shown "26.3"
TEST(MeanKineticTemperatureTest, MatchesTheHandComputation) {
    MeanKineticTemperature mkt(TemperatureScale::Celsius, kDefaultActivationEnergy);
    mkt.add(20.0);
    mkt.add(30.0);
    ASSERT_TRUE(mkt.result());
    EXPECT_NEAR(*mkt.result(), 26.2599, 0.0005);
}

// The same two temperatures as Fahrenheit readings (68 ℉ and 86 ℉) give the same temperature in
// ℉: 26.2599 ℃ * 9 / 5 + 32 = 79.2678 ℉.
TEST(MeanKineticTemperatureTest, FahrenheitReadingsConvertBothWays) {
    MeanKineticTemperature mkt(TemperatureScale::Fahrenheit, kDefaultActivationEnergy);
    mkt.add(68.0);
    mkt.add(86.0);
    ASSERT_TRUE(mkt.result());
    EXPECT_NEAR(*mkt.result(), 79.2678, 0.001);
}

// A constant temperature is its own MKT, whatever the energy: cold readings with a large energy
// make every exp(-dH/RT) underflow to zero when summed unscaled (-150 ℃, 1000 kJ/mol:
// exp(-976.6)), which would give 0 K.
TEST(MeanKineticTemperatureTest, ColdReadingsAndLargeEnergiesDoNotUnderflow) {
    for (double energy : {kDefaultActivationEnergy, 1000.0, 5000.0}) {
        MeanKineticTemperature mkt(TemperatureScale::Celsius, energy);
        for (int i = 0; i < 3; ++i)
            mkt.add(-150.0);
        ASSERT_TRUE(mkt.result()) << energy;
        EXPECT_NEAR(*mkt.result(), -150.0, 1e-9) << energy;
    }
}

// Values off the tenth grid (a record file may hold any double) are summed directly; the result
// agrees with a direct evaluation of the formula over the mixed readings.
TEST(MeanKineticTemperatureTest, OffGridReadingsJoinTheTenthCounts) {
    const std::vector<double> readings{4.0, 4.05, 7.3, 7.3, 12.345, -2.0};
    MeanKineticTemperature mkt(TemperatureScale::Celsius, 60.0);
    long double sum = 0;
    const long double energyOverR = 60000.0L / 8.3144L;
    for (double v : readings) {
        mkt.add(v);
        sum += std::exp(-energyOverR / (v + 273.15L));
    }
    const long double expected = energyOverR / -std::log(sum / readings.size()) - 273.15L;
    ASSERT_TRUE(mkt.result());
    EXPECT_NEAR(*mkt.result(), static_cast<double>(expected), 1e-9);
}

TEST(MeanKineticTemperatureTest, HasNoValueWhereTheFormulaHasNone) {
    MeanKineticTemperature none(TemperatureScale::Celsius, kDefaultActivationEnergy);
    EXPECT_FALSE(none.result());  // no readings

    MeanKineticTemperature humidity(TemperatureScale::None, kDefaultActivationEnergy);
    humidity.add(50.0);
    EXPECT_FALSE(humidity.result());

    MeanKineticTemperature belowZero(TemperatureScale::Celsius, kDefaultActivationEnergy);
    belowZero.add(20.0);
    belowZero.add(-3276.8);  // the lowest count a logger can send: below absolute zero
    EXPECT_FALSE(belowZero.result());

    MeanKineticTemperature noEnergy(TemperatureScale::Celsius, 0.0);
    noEnergy.add(20.0);
    EXPECT_FALSE(noEnergy.result());
}

TEST(MeanKineticTemperatureTest, KnowsTheTemperatureUnits) {
    EXPECT_EQ(temperatureScaleOf("℃"), TemperatureScale::Celsius);
    EXPECT_EQ(temperatureScaleOf("℉"), TemperatureScale::Fahrenheit);
    EXPECT_EQ(temperatureScaleOf("%RH"), TemperatureScale::None);
    EXPECT_EQ(temperatureScaleOf(""), TemperatureScale::None);
}

TEST(ExcursionStatisticsTest, ChannelsKeepStoreOrderAndTheirOwnAlarmSwitch) {
    TimeZoneGuard zone{"Asia/Shanghai"};
    UnitTable units;
    DeviceParameterBlock params = makeParams({1, 4}, 600, 3);
    params.alarmEnabled[1] = 1;
    params.alarmEnabled[4] = 2;  // anything but 1 is off
    HistoryStore store;
    store.loadChannels(params);
    store.channels[0].samples = {100.0, 0.0, 100.0};  // limits -10.6 .. 80.1
    store.channels[1].samples = {100.0, 100.0, 100.0};
    store.sampleTimes = {rowTime(0), rowTime(10), rowTime(20)};
    store.sampleCount = 3;
    store.viewLast = 2;

    const std::vector<ChannelExcursions> table =
        excursionStatistics(store, params, units, viewRowWindow(store));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].channelNumber, 1);
    EXPECT_TRUE(table[0].alarmOn);
    EXPECT_EQ(table[0].events, 2);
    EXPECT_EQ(table[0].outsideSeconds, 1200);  // two rows x 600 s
    EXPECT_EQ(table[0].longestSeconds, 600);
    EXPECT_EQ(table[1].channelNumber, 4);
    EXPECT_FALSE(table[1].alarmOn);
    EXPECT_EQ(table[1].above, 0);
}

// Limits set the wrong way round (lower above upper) make a reading between them both above and
// below; its row still counts once towards the time outside.
TEST(ExcursionStatisticsTest, ARowOutsideBothLimitsCountsOnceInTheDuration) {
    UnitTable units;
    OneChannel set({5.0, 5.0}, kHumidity, true, 8, 2);
    const ChannelExcursions c =
        channelExcursions(set.store, set.params, units, 0, viewRowWindow(set.store));
    EXPECT_EQ(c.above, 2);
    EXPECT_EQ(c.below, 2);
    EXPECT_EQ(c.outsideSeconds, 120);
    EXPECT_EQ(c.longestSeconds, 120);
    EXPECT_EQ(c.events, 1);
}

// Breakpoints a record file lists out of order still split runs.
TEST(ExcursionStatisticsTest, UnorderedBreakpointsStillSplitRuns) {
    UnitTable units;
    OneChannel set({9, 9, 9, 9, 9}, kCelsius, true, 2, 8, {3, 1});
    ASSERT_FALSE(set.store.breakpointsAscending);
    const ChannelExcursions c =
        channelExcursions(set.store, set.params, units, 0, viewRowWindow(set.store));
    EXPECT_EQ(c.events, 3);
    EXPECT_EQ(c.longestSeconds, 120);
}

TEST(ExcursionTableTest, DurationsReadAsDaysHoursMinutesSeconds) {
    EXPECT_EQ(durationText(0), "0天0小时0分0秒");
    EXPECT_EQ(durationText(59), "0天0小时0分59秒");
    EXPECT_EQ(durationText(90061), "1天1小时1分1秒");
    EXPECT_EQ(durationText(40LL * 86400 + 23 * 3600 + 59 * 60 + 59), "40天23小时59分59秒");
}

TEST(ExcursionTableTest, CsvQuotesAFieldThatHoldsACommaOrQuote) {
    ChannelExcursions c;
    c.unit = "g,\"m\"";
    const std::string csv = excursionCsv({c});
    EXPECT_NE(csv.find("\n通道1,\"g,\"\"m\"\"\",,,0,0,"), std::string::npos) << csv;
}

TEST(ExcursionTableTest, ReadableTextShowsDurationsAndTheAlarmSwitch) {
    TimeZoneGuard zone{"Asia/Shanghai"};
    ChannelExcursions on;
    on.unit = "℃";
    on.alarmOn = true;
    on.alarmLower = 2;
    on.alarmUpper = 8;
    on.rows = on.validRows = 100;
    on.above = 50;
    on.outsideSeconds = 90061;
    on.events = 1;
    on.longestSeconds = 3600;
    on.firstExcursion = rowTime(1);
    on.meanKinetic = 6.25;
    ChannelExcursions off;
    off.channelNumber = 2;
    const std::string text = excursionReadableText({on, off});
    EXPECT_NE(text.find("超限时长：1天1小时1分1秒 (90061秒)"), std::string::npos) << text;
    EXPECT_NE(text.find("最长超限：0天1小时0分0秒 (3600秒)"), std::string::npos) << text;
    EXPECT_NE(text.find("首次超限时间：2024-03-05 07:01:00"), std::string::npos) << text;
    EXPECT_NE(text.find("平均动力学温度：6.2℃"), std::string::npos) << text;
    EXPECT_NE(text.find("通道3  单位：-\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  报警：关闭\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("高于上限记录", text.find("通道3")), std::string::npos) << text;
}

}  // namespace
}  // namespace durarodi
