// The ring of 500 readings: channels from the block, storing, wrapping, label and cell texts.
#include <gtest/gtest.h>

#include "RealTimeFixture.h"
#include "platform/LocalTime.h"
#include "realtime/RealTimeRing.h"

namespace durarodi {
namespace {

using testing::blockWithChannels;
using testing::kFirstReading;
using testing::reading;

// Channels follow the block's channel list, in that order, each starting visible and with every
// value slot empty.
TEST(RealTimeRing, ChannelsComeFromTheChannelListWithTheirOwnColours) {
    DeviceParameterBlock b = blockWithChannels({0, 1, 5, 6, 7});
    // The block keeps limits as signed little-endian tenths: 755 is 75.5 and -5 is -0.5.
    putLe16s(b.alarmUpper[1], 755);
    putLe16s(b.alarmLower[1], -5);
    RealTimeRing ring;
    ring.loadChannels(b);
    ASSERT_EQ(ring.channels.size(), 5u);
    const struct {
        int number;
        Colour colour;
    } expected[] = {{0, 0xFF0000}, {1, 0x0000FF}, {5, 0x800080}, {6, 0xFF0000}, {7, 0xFF0000}};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(ring.channels[k].channelNumber, expected[k].number);
        EXPECT_EQ(ring.channels[k].colour, expected[k].colour) << "channel " << expected[k].number;
        EXPECT_EQ(ring.channels[k].visible, 1);
        EXPECT_EQ(ring.channels[k].values[0], kNoValue);
    }
    EXPECT_DOUBLE_EQ(ring.channels[1].alarmUpper, 75.5);
    EXPECT_DOUBLE_EQ(ring.channels[1].alarmLower, -0.5);
    EXPECT_DOUBLE_EQ(ring.channels[0].rangeLower, -40.0);
    EXPECT_DOUBLE_EQ(ring.channels[0].rangeUpper, 85.0);
    // Numbers beyond the table's named ones: 2, 3, 4 and any other.
    for (auto [number, colour] :
         {std::pair{2, 0x00FF00u}, {3, 0x008080u}, {4, 0x808000u}, {9, 0xFF0000u}, {-1, 0xFF0000u}})
        EXPECT_EQ(realTimeColour(number), colour) << number;
}

TEST(RealTimeRing, AFailedReadingIsStoredWithoutValues) {
    RealTimeRing ring;
    ring.loadChannels(blockWithChannels({0, 2}));
    ring.storeReading(reading(0, {21.5, 60.0}));
    // The failed reading still takes a slot: the count, cursor and write slot advance, both
    // channels get no value (shown "ERR"), and its time is kept.
    ring.storeReading(reading(1, {}, false));
    EXPECT_EQ(ring.realSampleCount, 2);
    EXPECT_EQ(ring.cursorSlot, 1);
    EXPECT_EQ(ring.writeSlot, 2);
    EXPECT_EQ(ring.channels[0].values[0], 21.5);
    EXPECT_EQ(realValueText(ring.channels[0].values[1]), "ERR");
    EXPECT_EQ(realValueText(ring.channels[1].values[1]), "ERR");
    EXPECT_EQ(ring.readingTimes[1], kFirstReading + 1);
}

TEST(RealTimeRing, The501stReadingOverwritesSlot0AndTheLeftLabelMovesOn) {
    RealTimeRing ring;
    ring.loadChannels(blockWithChannels({0}));
    // With an interval of 1 the left label is simply the oldest reading's time.
    ring.labelInterval = 1;
    for (int i = 0; i < 500; ++i)
        ring.storeReading(reading(i, {i / 10.0}));
    EXPECT_EQ(ring.realSampleCount, 500);
    // The write slot wraps to 0 after 500 readings, but the oldest is still slot 0 until something
    // is overwritten.
    EXPECT_EQ(ring.writeSlot, 0);
    EXPECT_EQ(ring.oldestSlot, 0);
    EXPECT_EQ(realTimeLabels(ring)[0], formatTimeOfDay(kFirstReading));

    // The 501st reading lands in slot 0: the oldest moves to slot 1, and the cursor follows the
    // newest reading into slot 0.
    ring.storeReading(reading(500, {50.0}));
    EXPECT_EQ(ring.realSampleCount, 500);
    EXPECT_EQ(ring.channels[0].values[0], 50.0);
    EXPECT_EQ(ring.readingTimes[0], kFirstReading + 500);
    EXPECT_EQ(ring.oldestSlot, 1);
    EXPECT_EQ(ring.writeSlot, 1);
    EXPECT_EQ(ring.cursorSlot, 0);
    // slotOf maps an age from the oldest to a slot: age 0 is slot 1, age 499 is slot 0.
    EXPECT_EQ(ring.slotOf(0), 1);
    EXPECT_EQ(ring.slotOf(499), 0);
    EXPECT_EQ(realTimeLabels(ring)[0], formatTimeOfDay(kFirstReading + 1));

    // Another 499 readings: the oldest slot keeps following the write slot round the ring.
    for (int i = 501; i < 1000; ++i)
        ring.storeReading(reading(i, {1.0}));
    // After 1000 readings the ring has gone round twice, and the oldest held reading is reading
    // 500.
    EXPECT_EQ(ring.oldestSlot, 0);
    EXPECT_EQ(ring.writeSlot, 0);
    EXPECT_EQ(ring.readingTimes[static_cast<size_t>(ring.oldestSlot)], kFirstReading + 500);
}

TEST(RealTimeRing, LabelsSpanFiveHundredIntervalsFromTheOldestReading) {
    RealTimeRing ring;
    ring.loadChannels(blockWithChannels({0}));
    ring.labelInterval = 2;
    // With no readings all six labels are empty.
    EXPECT_EQ(realTimeLabels(ring), (std::array<std::string, 6>{}));
    ring.storeReading(reading(0, {1.0}));
    const auto labels = realTimeLabels(ring);
    // 07:08:09, then every 200 s: the left end, 2/10 .. 8/10, the right end at 1000 s.
    EXPECT_EQ(labels, (std::array<std::string, 6>{"07:08:09", "07:11:29", "07:14:49", "07:18:09",
                                                  "07:21:29", "07:24:49"}));
}

TEST(RealTimeRing, ValueTextsAndIntervals) {
    const struct {
        double value;
        const char* text;
    } texts[] = {{-1000.0, "ERR"},     {-1000.05, "ERR"}, {-999.9, "-999.9"},
                 {-1200.0, "-1200.0"}, {12.3, "12.3"},    {-0.1, "-0.1"}};
    for (const auto& t : texts)
        EXPECT_EQ(realValueText(t.value), t.text) << t.value;
    // A configured interval below 1 becomes 1, and one above kMaxRealInterval is held at it.
    for (auto [configured, used] :
         {std::pair{60, 60}, {0, 1}, {-5, 1}, {1, 1}, {kMaxRealInterval + 1, kMaxRealInterval}})
        EXPECT_EQ(effectiveRealInterval(configured), used) << configured;
}

TEST(RealTimeRing, RowTextsShowNameTypeUnitAndRange) {
    RealTimeRing ring;
    ring.loadChannels(blockWithChannels({2}));
    UnitTable units;
    const auto cells = realChannelRowTexts(ring.channels[0], units);
    // Channel number 2 is named "通道3"; the cells hold the unit from the UnitTable, then the upper
    // and then the lower range limit, with two cells left empty.
    EXPECT_EQ(cells, (std::array<std::string, 7>{"通道3", "温度", "", "℃", "", "85.0", "-40.0"}));
}

}  // namespace
}  // namespace durarodi
