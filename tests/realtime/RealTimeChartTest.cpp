// The real-time chart on the recording canvas: frame, curves and gaps, axes, readout, ticks.
#include <gtest/gtest.h>

#include <algorithm>

#include "RealTimeFixture.h"
#include "platform/LocalTime.h"
#include "realtime/RealTimeChart.h"
#include "views/RecordingCanvas.h"

namespace durarodi {
namespace {

using testing::fillRing;
using testing::kFirstReading;

// Shorthand for a reading without value, so gaps can be written inline in the value lists below.
constexpr double E = kNoValue;

// Only a line's end points, without its pen, so expectations compare geometry alone; the defaulted
// equality lets EXPECT_EQ and std::find compare whole segments.
struct Seg {
    int x1, y1, x2, y2;
    friend bool operator==(const Seg&, const Seg&) = default;
};

// Keeps the recorded order, so comparing whole vectors also checks the order in which the chart
// drew its lines.
std::vector<Seg> segs(const std::vector<CanvasOp>& ops) {
    std::vector<Seg> out;
    for (const CanvasOp& op : ops)
        out.push_back({op.from.x, op.from.y, op.to.x, op.to.y});
    return out;
}

// Width-1 pens in a channel's colour: solid for curve segments and axes, dashed for the vertical
// drops and rises at a gap.
Pen solid(Colour c) {
    return Pen{c, 1, PenStyle::Solid};
}
Pen dashed(Colour c) {
    return Pen{c, 1, PenStyle::Dashed};
}

// The curve lines only: the axes are switched off, the readout too.
std::vector<CanvasOp> drawCurves(RealTimeRing& ring, int w, int h) {
    // These flags stay cleared on the ring after the call, so later code that wants axes or
    // readout has to set them again.
    ring.showRealAxes = 0;
    ring.showRealValues = 0;
    RecordingCanvas canvas;
    UnitTable units;
    drawRealChart(canvas, w, h, ring, units);
    std::vector<CanvasOp> out;
    // The frame, the ticks and the readout line are drawn with the default Pen, so dropping those
    // lines leaves only the pens in channel colours.
    for (const CanvasOp& op : canvas.lines())
        if (op.pen != Pen{})
            out.push_back(op);
    return out;
}

// With no channels there are no axis labels and no readout text, so only the background fill, the
// frame and the ticks remain.
TEST(RealTimeChart, FrameAndTenTicksWithoutReadings) {
    RealTimeRing ring;
    ring.realBackground = 0x102030;
    RecordingCanvas canvas;
    UnitTable units;
    drawRealChart(canvas, 1000, 300, ring, units);
    ASSERT_EQ(canvas.fills().size(), 1u);
    EXPECT_EQ(canvas.fills()[0].rect, (CanvasRect{0, 0, 1000, 300}));
    EXPECT_EQ(canvas.fills()[0].colour, 0x102030u);
    // Top, right and bottom edges, running to w - 1 and h - 1; no left edge is drawn.
    std::vector<Seg> expected = {{0, 0, 999, 0}, {999, 0, 999, 299}, {999, 299, 0, 299}};
    // Ticks fall at every tenth of the width and rise 10 px from the bottom row: 0, 100, …, 900
    // for w 1000.
    for (int k = 0; k < 10; ++k)
        expected.push_back({k * 100, 299, k * 100, 289});
    EXPECT_EQ(segs(canvas.lines()), expected);
    EXPECT_TRUE(canvas.texts().empty());
}

TEST(RealTimeChart, TheFirstReadingIsAFlatSegmentAndTheRestFollowAtTheirSteps) {
    RealTimeRing ring;
    // Reading k ends at x = (k + 1) * step, and step = w / 500: the first reading is a flat line
    // from 0 to 2, the second is joined at x 4, the third at x 6.
    fillRing(ring, {0}, {{50, 25, 75}});
    // w 1000: step 2; y = 200 - 2 v.
    EXPECT_EQ(segs(drawCurves(ring, 1000, 200)),
              (std::vector<Seg>{{0, 100, 2, 100}, {2, 100, 4, 150}, {4, 150, 6, 50}}));
    // With no value there is no point to draw, so not even the flat first segment appears.
    fillRing(ring, {0}, {{E}});
    EXPECT_TRUE(drawCurves(ring, 1000, 200).empty()) << "a single missing reading draws nothing";
}

// Values 10, E, E, 20, 30 sit at x 2, 4, 6, 8, 10. The curve drops dashed to the bottom (y = h) at
// the last drawn point, x 2. It rises dashed at x 6, the last missing reading, to the next value's
// height, then runs flat and solid to that value's own x, 8.
TEST(RealTimeChart, AGapDropsDashedAndRestartsAtTheLastMissingReading) {
    RealTimeRing ring;
    fillRing(ring, {1}, {{10, E, E, 20, 30}});
    // Colour keeps red in its low byte (0x1E140A is red 10, green 20, blue 30 in the dialog test),
    // so 0x0000FF is red; it is channel 1's colour.
    const Colour red = 0x0000FF;
    const std::vector<CanvasOp> ops = drawCurves(ring, 1000, 200);
    EXPECT_EQ(segs(ops), (std::vector<Seg>{{0, 180, 2, 180},
                                           {2, 180, 2, 200},
                                           {6, 160, 6, 200},
                                           {6, 160, 8, 160},
                                           {8, 160, 10, 140}}));
    // The pens match the segments one by one: the flat start, the dashed drop, the dashed rise,
    // then the solid flat and join.
    const std::vector<Pen> pens = {solid(red), dashed(red), dashed(red), solid(red), solid(red)};
    for (size_t i = 0; i < ops.size(); ++i)
        EXPECT_EQ(ops[i].pen, pens[i]) << i;

    // A first reading without value: the curve starts after it, dropping from x = step.
    fillRing(ring, {1}, {{E, 40}});
    // There is no point before the gap, so there is no drop: only the dashed rise at x 2 to 40 (y
    // 120), then the flat segment to x 4.
    EXPECT_EQ(segs(drawCurves(ring, 1000, 200)),
              (std::vector<Seg>{{2, 120, 2, 200}, {2, 120, 4, 120}}));
}

TEST(RealTimeChart, AFullRingStartsAtTheOldestReadingAndEndsAtTheRightEdge) {
    RealTimeRing ring;
    // 501 readings into 500 slots: reading 0 is overwritten by reading 500, so the curve starts
    // with reading 1.
    std::vector<double> values(501);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i % 100);
    fillRing(ring, {0}, {values});
    // w 750: step 1.5. The oldest is reading 1 (value 1) in slot 1; the newest (500 % 100 = 0)
    // sits at x = 750.
    const std::vector<Seg> s = segs(drawCurves(ring, 750, 100));
    // One flat segment plus 499 joins for the 500 readings held.
    ASSERT_EQ(s.size(), 500u);
    EXPECT_EQ(s.front(), (Seg{0, 99, 1, 99}));
    // The flat segment ends at x 1.5, which lands on pixel 1; the second reading (value 2) is
    // joined at x 3, y 98.
    EXPECT_EQ(s[1], (Seg{1, 99, 3, 98}));
    EXPECT_EQ(s.back().x2, 750);
    EXPECT_EQ(s.back().y2, 100);
}

TEST(RealTimeChart, ChannelsSixAndSevenAreDrawnBlueAndHiddenChannelsNotAtAll) {
    RealTimeRing ring;
    // Channel list index 0 is number 5; numbers 6 and 7 both have colour 0xFF0000, which is blue
    // in Colour's byte order.
    fillRing(ring, {5, 6, 7}, {{10, 20}, {30, 40}, {50, 60}});
    ring.channels[0].visible = 0;
    const std::vector<CanvasOp> ops = drawCurves(ring, 1000, 100);
    // Two visible channels with two readings each give one flat segment and one join apiece; the
    // hidden channel adds nothing.
    ASSERT_EQ(ops.size(), 4u);
    for (const CanvasOp& op : ops)
        EXPECT_EQ(op.pen, solid(0xFF0000));
}

// Each axis sits at X = 65 + 60 * its index in the channel list. The labels come in the order top,
// bottom, half, three quarters, one quarter, with one decimal: for -40 .. 85, three quarters is
// 53.75, which prints as "53.8".
TEST(RealTimeChart, ValueAxesSitAtTheirChannelPositionsWithTheRangeLabels) {
    RealTimeRing ring;
    fillRing(ring, {0, 1, 2}, {{1}, {2}, {3}});
    ring.channels[1].visible = 0;
    ring.channels[2].rangeLower = -40;
    ring.channels[2].rangeUpper = 85;
    ring.showRealValues = 0;
    RecordingCanvas canvas;
    UnitTable units;
    drawRealChart(canvas, 800, 400, ring, units);
    std::vector<std::pair<int, std::string>> labels;
    for (const CanvasOp& t : canvas.texts())
        labels.emplace_back(t.at.x, t.text);
    // Channel 0 at X = 65, channel 2 (the hidden one still counts) at X = 185.
    EXPECT_EQ(labels, (std::vector<std::pair<int, std::string>>{{65, "100.0"},
                                                                {65, "0.0"},
                                                                {65, "50.0"},
                                                                {65, "75.0"},
                                                                {65, "25.0"},
                                                                {185, "85.0"},
                                                                {185, "-40.0"},
                                                                {185, "22.5"},
                                                                {185, "53.8"},
                                                                {185, "-8.8"}}));
    // Channel 2's colour is 0x00FF00 (green). The axis has short horizontal marks between X - 15
    // and X - 5 on the top and bottom rows.
    const std::vector<Seg> green = segs(canvas.linesWith(solid(ring.channels[2].colour)));
    EXPECT_NE(std::find(green.begin(), green.end(), Seg{180, 0, 170, 0}), green.end());
    EXPECT_NE(std::find(green.begin(), green.end(), Seg{170, 399, 180, 399}), green.end());
    // A hidden channel keeps its axis position but draws no lines in its colour.
    const std::vector<Seg> hidden = segs(canvas.linesWith(solid(ring.channels[1].colour)));
    EXPECT_TRUE(hidden.empty());
    // Values were already off, so with the axes off as well nothing writes text.
    ring.showRealAxes = 0;
    RecordingCanvas bare;
    drawRealChart(bare, 800, 400, ring, units);
    EXPECT_TRUE(bare.texts().empty());
}

// Equal range limits leave no scale: that channel's axis and labels are drawn, its curve is not,
// and the other channels draw as ever.
TEST(RealTimeChart, EqualRangeLimitsDrawTheAxisButNoCurve) {
    RealTimeRing ring;
    // Both channels hold the same readings, so the only difference between them is channel 1's
    // zero-width range.
    fillRing(ring, {0, 1}, {{10, 20, 30}, {10, 20, 30}});
    ring.channels[1].rangeLower = 50;
    ring.channels[1].rangeUpper = 50;
    const Pen flat = solid(ring.channels[1].colour);
    std::vector<CanvasOp> curves = drawCurves(ring, 1000, 100);
    EXPECT_TRUE(std::none_of(curves.begin(), curves.end(),
                             [&](const CanvasOp& op) { return op.pen == flat; }));
    EXPECT_EQ(
        std::count_if(curves.begin(), curves.end(),
                      [&](const CanvasOp& op) { return op.pen == solid(ring.channels[0].colour); }),
        3);
    // drawCurves cleared the flag, so it is set again here; the readout stays off.
    ring.showRealAxes = 1;
    RecordingCanvas canvas;
    UnitTable units;
    drawRealChart(canvas, 1000, 100, ring, units);
    std::vector<std::string> labels;
    for (const CanvasOp& t : canvas.texts())
        if (t.at.x == 125)
            labels.push_back(t.text);
    EXPECT_EQ(labels, std::vector<std::string>(5, "50.0"));
    const std::vector<Seg> axis = segs(canvas.linesWith(flat));
    ASSERT_FALSE(axis.empty());
    for (const Seg& s : axis) {
        EXPECT_GE(std::min(s.x1, s.x2), 110) << "only the axis, at X - 15 .. X";
        EXPECT_LE(std::max(s.x1, s.x2), 125);
    }
}

TEST(RealTimeChart, TheReadoutFollowsTheNewestReadingOrThePointer) {
    RealTimeRing ring;
    // The second channel's first reading has no value; unit code 4 prints "%RH", while the
    // fixture's unit code 1 prints "℃".
    fillRing(ring, {0, 2}, {{12.3, 14.0}, {E, 55.5}});
    ring.channels[1].unitCode = 4;
    ring.showRealAxes = 0;
    UnitTable units;
    // The readout time is that of the newest reading, kFirstReading + 1.
    const std::string time = formatDateTime(kFirstReading + 1);

    // A cursorX of -1 means no pointer. Values come from cursorSlot, which storeReading keeps on
    // the newest reading, so all four cases print 14.0 and 55.5 and only the positions move: a
    // pointer at 500 snaps back to the newest point at x 4, and a readoutY of 350 puts the text
    // block at 290.
    const struct {
        const char* name;
        double cursorX, readoutY;
        int lineX, textX, textY;
    } cases[] = {
        {"the newest reading, centred", -1.0, -1.0, 4, 4, 160},
        {"the pointer, left of the newest", 3.0, 100.0, 3, 3, 100},
        {"a pointer beyond the newest snaps back", 500.0, 100.0, 4, 4, 100},
        {"near the bottom the text moves up", 3.0, 350.0, 3, 3, 290},
    };
    for (const auto& c : cases) {
        ring.cursorX = c.cursorX;
        ring.readoutY = c.readoutY;
        RecordingCanvas canvas;
        drawRealChart(canvas, 1000, 400, ring, units);
        const std::vector<CanvasOp> texts = canvas.texts();
        ASSERT_EQ(texts.size(), 3u) << c.name;
        EXPECT_EQ(texts[0].text, "通道1:14.0℃") << c.name;
        EXPECT_EQ(texts[1].text, "通道3:55.5%RH") << c.name;
        EXPECT_EQ(texts[2].text, time) << c.name;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(texts[i].at, (CanvasPoint{c.textX, c.textY + 20 * static_cast<int>(i)}))
                << c.name;
        EXPECT_EQ(texts[0].style, (TextStyle{0x000000, 0xFFFFFF, true}));
        // The readout line is drawn with the default pen from y 0 down to h itself, not h - 1.
        const std::vector<CanvasOp> black = canvas.linesWith(Pen{});
        EXPECT_TRUE(std::any_of(black.begin(), black.end(), [&](const CanvasOp& op) {
            return op.from == CanvasPoint{c.lineX, 0} && op.to == CanvasPoint{c.lineX, 400};
        })) << c.name;
    }
    // Near the right edge the text moves 138 px left; the values are those of the cursor slot.
    std::vector<double> first(500, 1.0), second(500, 2.0);
    first[0] = 12.3;
    second[0] = E;
    fillRing(ring, {0, 2}, {first, second});
    ring.channels[1].unitCode = 4;
    ring.showRealAxes = 0;
    // Setting cursorSlot directly picks the values, whatever cursorX is.
    ring.cursorSlot = 0;
    ring.cursorX = 950;
    ring.readoutY = 10;
    RecordingCanvas canvas;
    drawRealChart(canvas, 1000, 400, ring, units);
    ASSERT_EQ(canvas.texts().size(), 3u);
    EXPECT_EQ(canvas.texts()[0].text, "通道1:12.3℃");
    EXPECT_EQ(canvas.texts()[1].text, "通道3:ERR%RH");
    // At x 950 there would be no room on the right for the text, so it starts at 950 - 138 = 812.
    EXPECT_EQ(canvas.texts()[0].at, (CanvasPoint{950 - 138, 10}));
}

TEST(RealTimeChart, NoReadoutWhileValuesAreOff) {
    RealTimeRing ring;
    fillRing(ring, {0}, {{12.3}});
    ring.showRealAxes = 0;
    ring.showRealValues = 0;
    RecordingCanvas canvas;
    UnitTable units;
    drawRealChart(canvas, 1000, 400, ring, units);
    EXPECT_TRUE(canvas.texts().empty());
    // 3 frame lines + 10 ticks: no readout line is drawn either.
    EXPECT_EQ(canvas.linesWith(Pen{}).size(), 3u + 10u) << "frame and ticks only";
}

TEST(RealTimeChart, ThePointerChoosesTheReadingUnderIt) {
    RealTimeRing ring;
    // Not full: slot = x / step rounded down, held to the last reading, so 600 / 2 = 300 becomes
    // slot 9.
    fillRing(ring, {0}, {std::vector<double>(10, 1.0)});
    // w 1000: step 2. Not full: the slot is k, limited to the readings held.
    for (auto [x, slot] : {std::pair{0.0, 0}, {1.9, 0}, {2.0, 1}, {19.9, 9}, {600.0, 9}})
        EXPECT_EQ(pointerSlot(ring, x, 1000), slot) << x;
    // 503 readings wrap three slots past the end, so the oldest reading sits in slot 3. The k-th
    // reading from the oldest is in slot (3 + k) % 500: x 995 gives k 497 and slot 0, x 999 gives
    // k 499 and slot 2.
    std::vector<double> full(503, 1.0);
    fillRing(ring, {0}, {full});
    ASSERT_EQ(ring.writeSlot, 3);
    for (auto [x, slot] : {std::pair{0.0, 3}, {2.0, 4}, {995.0, 0}, {999.0, 2}})
        EXPECT_EQ(pointerSlot(ring, x, 1000), slot) << x;
    RealTimeRing empty;
    // An empty ring has no slot to point at and answers -1.
    EXPECT_EQ(pointerSlot(empty, 10, 1000), -1);
}

}  // namespace
}  // namespace durarodi
