// drawChart on the recording canvas: frame, ticks, axes, alarm lines, curves and breakpoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "StoreFixture.h"
#include "views/CurveChart.h"
#include "views/RecordingCanvas.h"

namespace durarodi {
namespace {

using testing::makeStore;

// A drawn line reduced to its two end points, so expected drawings compare as plain value lists
// with the defaulted ==; pen and op kind are dropped.
struct Seg {
    int x1, y1, x2, y2;
    friend bool operator==(const Seg&, const Seg&) = default;
};

// Reads from and to of every op in recorded order whatever its kind, so callers pass lists already
// filtered to lines, through lines() or linesWith().
std::vector<Seg> segs(const std::vector<CanvasOp>& ops) {
    std::vector<Seg> out;
    for (const CanvasOp& op : ops)
        out.push_back({op.from.x, op.from.y, op.to.x, op.to.y});
    return out;
}

// The default-constructed pen; the frame and tick tests expect all eight of those lines in it.
const Pen kBlack{};
// Tests pick one channel's lines by an exact pen match: solid width 1 for curve and axis, dotted
// for alarm lines and breakpoint drops. A change of width or style in drawChart makes these
// selections come back empty.
constexpr Pen solidOf(Colour c) {
    return Pen{c, 1, PenStyle::Solid};
}
constexpr Pen dottedOf(Colour c) {
    return Pen{c, 1, PenStyle::Dotted};
}

// The eight lines every chart starts with: the frame from the top-left corner around to it, on the
// last pixel row and column (w-1, h-1), then four bottom ticks at truncated multiples of a quarter
// of w-1. The third tick is 15 long, the others 10. For w = 401, s = 100 gives ticks at 0, 100,
// 200 and 300, and none at x = w-1.
std::vector<Seg> frameAndTicks(int w, int h) {
    const double s = (w - 1) * 0.25;
    std::vector<Seg> out = {
        {0, 0, w - 1, 0}, {w - 1, 0, w - 1, h - 1}, {w - 1, h - 1, 0, h - 1}, {0, h - 1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const int x = static_cast<int>(i * s);
        // Ticks rise from the bottom row, so the end y is smaller than the start y.
        out.push_back({x, h - 1, x, h - 1 - (i == 2 ? 15 : 10)});
    }
    return out;
}

// Widths 401, 402 and 7 give an exact quarter, a fractional one and a tiny one (s = 1.5: ticks at
// 0, 1, 3, 4).
TEST(CurveChart, FrameAndTicksOnlyWithoutChannels) {
    for (int w : {401, 402, 7}) {
        HistoryStore store;
        store.chartBackground = 0x123456;
        RecordingCanvas canvas;
        drawChart(canvas, w, 300, store);
        ASSERT_EQ(canvas.fills().size(), 1u);
        // The background fill covers the whole w x h, while the frame stops one pixel short of it.
        EXPECT_EQ(canvas.fills()[0].rect, (CanvasRect{0, 0, w, 300}));
        EXPECT_EQ(canvas.fills()[0].colour, 0x123456u);
        EXPECT_EQ(segs(canvas.lines()), frameAndTicks(w, 300)) << "w " << w;
        EXPECT_EQ(canvas.linesWith(kBlack).size(), 8u);
        EXPECT_TRUE(canvas.texts().empty());
    }
}

TEST(CurveChart, TickPositionsAreTruncatedQuarters) {
    HistoryStore store;
    RecordingCanvas canvas;
    drawChart(canvas, 402, 100, store);  // s = 100.25: ticks at 0, 100, 200 (200.5), 300 (300.75)
    const auto lines = segs(canvas.lines());
    EXPECT_EQ(lines[4], (Seg{0, 99, 0, 89}));
    EXPECT_EQ(lines[5], (Seg{100, 99, 100, 89}));
    EXPECT_EQ(lines[6], (Seg{200, 99, 200, 84}));
    EXPECT_EQ(lines[7], (Seg{300, 99, 300, 89}));
}

// Two channels with no rows still get full axes and labels, as long as their display limits
// differ.
TEST(CurveChart, ChannelsWithoutRowsDrawAxesButNoCurves) {
    HistoryStore store;
    makeStore(store, {{}, {}});
    store.channels[0].displayUpper = 100;
    store.channels[0].displayLower = 0;
    store.channels[1].displayUpper = 50;
    store.channels[1].displayLower = -30;
    RecordingCanvas canvas;
    // With h = 203 the axis spans 0..202: bracket first, then ticks at the middle (101) and the
    // upper and lower quarters (50, 152).
    drawChart(canvas, 400, 203, store);
    // Channel k's axis at X = 65 + 60k: bracket and three ticks in its colour.
    const auto axis1 = segs(canvas.linesWith(solidOf(store.channels[1].colour)));
    EXPECT_EQ(axis1, (std::vector<Seg>{{120, 0, 110, 0},
                                       {110, 0, 110, 202},
                                       {110, 202, 120, 202},
                                       {110, 101, 120, 101},
                                       {110, 50, 120, 50},
                                       {110, 152, 120, 152}}));
    // Keyed by position, so a label drawn twice at one point keeps only its last text. Each
    // channel has five labels in one-decimal format: upper, lower, middle and the two quarters,
    // e.g. -30..50 gives 50, -30, 10, 30, -10.
    std::map<std::pair<int, int>, std::string> labels;
    for (const CanvasOp& t : canvas.texts()) {
        labels[{t.at.x, t.at.y}] = t.text;
        EXPECT_EQ(t.style, (TextStyle{0x000000, store.chartBackground, true}));
    }
    const std::map<std::pair<int, int>, std::string> expected = {
        {{65, 1}, "100.0"},  {{65, 186}, "0.0"},   {{65, 93}, "50.0"},    {{65, 42}, "75.0"},
        {{65, 144}, "25.0"}, {{125, 1}, "50.0"},   {{125, 186}, "-30.0"}, {{125, 93}, "10.0"},
        {{125, 42}, "30.0"}, {{125, 144}, "-10.0"}};
    EXPECT_EQ(labels, expected);
    // No curve and no alarm line: every line is the frame, a tick or an axis.
    EXPECT_EQ(canvas.lines().size(), 8u + 2 * 6);
}

// Axis slots are indexed by the channel's position in the store, so channel 1 stays at slot 1
// (bracket at 110..120, labels at x 125) even when channel 0 is hidden.
TEST(CurveChart, HiddenChannelKeepsItsAxisSlotAndDrawsNothing) {
    HistoryStore store;
    makeStore(store, {{10, 20, 30}, {40, 50, 60}});
    store.channels[0].visible = 0;
    store.channels[0].alarmUpper = 50;  // would be drawn if the channel were shown
    RecordingCanvas canvas;
    drawChart(canvas, 300, 200, store);
    EXPECT_TRUE(canvas.linesWith(solidOf(store.channels[0].colour)).empty());
    EXPECT_TRUE(canvas.linesWith(dottedOf(store.channels[0].colour)).empty());
    const auto axis = segs(canvas.linesWith(solidOf(store.channels[1].colour)));
    ASSERT_FALSE(axis.empty());
    EXPECT_EQ(axis[0], (Seg{120, 0, 110, 0}));  // slot k = 1
    // Every label is at slot 1's x, so the hidden channel draws no labels.
    for (const CanvasOp& t : canvas.texts())
        EXPECT_EQ(t.at.x, 125);
}

// Without axes the channel's pen selects only curve segments. One row gives a flat line at y = 200
// - 2 * 10 = 180 running to x = w, not w-1.
TEST(CurveChart, AxesSwitchedOff) {
    HistoryStore store;
    makeStore(store, {{10}});
    store.showAxes = 0;
    RecordingCanvas canvas;
    drawChart(canvas, 300, 200, store);
    EXPECT_TRUE(canvas.texts().empty());
    // Just the curve: one flat segment.
    EXPECT_EQ(segs(canvas.linesWith(solidOf(store.channels[0].colour))),
              (std::vector<Seg>{{0, 180, 300, 180}}));
}

// The curve of channel 0 (range 0..100) on a 300 x 200 chart without axes: y = 200 - 2v.
std::vector<Seg> curveOf(HistoryStore& store, int w = 300, int h = 200) {
    // This changes the caller's store; the solid pen then matches curve segments alone, and
    // EveryRow keeps one segment per row.
    store.showAxes = 0;
    RecordingCanvas canvas;
    drawChart(canvas, w, h, store, nullptr, CurveDetail::EveryRow);
    return segs(canvas.linesWith(solidOf(store.channels[0].colour)));
}

// Row i (from 0) ends at x = trunc((i+1) * w / n), and row 0 also starts a flat piece at x 0. So n
// rows give n segments ending exactly at w. For w = 100 and 3 rows the step is 33.33 and the
// points fall at 33, 66, 100. Values go through y = 200 - 2v without clamping, so ERR and
// out-of-range values leave the canvas.
TEST(CurveChart, CurvePointsFollowTheStep) {
    struct Case {
        const char* name;
        std::vector<double> values;
        int w;
        std::vector<Seg> expected;
    };
    const std::vector<Case> cases = {
        {"one row is a flat line across", {25}, 300, {{0, 150, 300, 150}}},
        {"three rows",
         {25, 50, 0},
         300,
         {{0, 150, 100, 150}, {100, 150, 200, 100}, {200, 100, 300, 200}}},
        {"fractional step truncates",
         {25, 50, 0},
         100,
         {{0, 150, 33, 150}, {33, 150, 66, 100}, {66, 100, 100, 200}}},
        {"ERR plotted unclamped",
         {25, kErrValue, 25},
         300,
         {{0, 150, 100, 150}, {100, 150, 200, 2200}, {200, 2200, 300, 150}}},
        {"values outside the limits",
         {150, -50},
         300,
         {{0, -100, 150, -100}, {150, -100, 300, 300}}},
    };
    for (const Case& c : cases) {
        HistoryStore store;
        makeStore(store, {c.values});
        EXPECT_EQ(curveOf(store, c.w), c.expected) << c.name;
    }
}

// The window is inclusive: rows 2..4 hold 20, 30, 40, which map to y 160, 140, 120 and are spread
// over the full width.
TEST(CurveChart, CurveCoversOnlyTheViewWindow) {
    HistoryStore store;
    makeStore(store, {{0, 10, 20, 30, 40, 50}});
    store.viewFirst = 2;
    store.viewLast = 4;
    EXPECT_EQ(curveOf(store),
              (std::vector<Seg>{{0, 160, 100, 160}, {100, 160, 200, 140}, {200, 140, 300, 120}}));
}

// viewFirst > viewLast is an empty window, and it draws no segment.
TEST(CurveChart, EmptyWindowDrawsNoCurve) {
    HistoryStore store;
    makeStore(store, {{0, 10, 20}});
    store.viewFirst = 2;
    store.viewLast = 1;  // a query between two rows
    EXPECT_TRUE(curveOf(store).empty());
}

// A breakpoint at row r draws a dotted line from the point that ends row r-1 straight down to y =
// h. A breakpoint on the window's first or last row draws none. Unsorted lists still give the
// drops ordered by row.
TEST(CurveChart, BreakpointDropsFromThePreviousPoint) {
    struct Case {
        const char* name;
        std::vector<int> breakpoints;
        int showBreakLines;
        std::vector<Seg> drops;
    };
    // Rows 25, 50, 0, 75 on 400 px: points (0,150) (100,150) (200,100) (300,200) (400,50).
    const std::vector<Case> cases = {
        {"middle row", {2}, 1, {{200, 100, 200, 200}}},
        {"second row drops from the end of the flat first segment", {1}, 1, {{100, 150, 100, 200}}},
        {"at viewLast no drop", {3}, 1, {}},
        {"at viewFirst no drop", {0}, 1, {}},
        {"switched off", {1, 2}, 0, {}},
        {"unordered list", {2, 1}, 1, {{100, 150, 100, 200}, {200, 100, 200, 200}}},
    };
    for (const Case& c : cases) {
        HistoryStore store;
        makeStore(store, {{25, 50, 0, 75}});
        store.breakpoints = c.breakpoints;
        store.showBreakLines = c.showBreakLines;
        store.showAxes = 0;
        RecordingCanvas canvas;
        // No index or detail argument is given, so the default detail is used.
        drawChart(canvas, 400, 200, store);
        EXPECT_EQ(segs(canvas.linesWith(dottedOf(store.channels[0].colour))), c.drops) << c.name;
        // The solid curve is the same with or without drops.
        EXPECT_EQ(segs(canvas.linesWith(solidOf(store.channels[0].colour))),
                  (std::vector<Seg>{{0, 150, 100, 150},
                                    {100, 150, 200, 100},
                                    {200, 100, 300, 200},
                                    {300, 200, 400, 50}}))
            << c.name;
    }
}

// A line is drawn only for a limit strictly between the display limits: 90 and 10 map to y 20 and
// 180 and span 0..w.
TEST(CurveChart, AlarmLinesOnlyStrictlyInsideTheLimits) {
    struct Case {
        const char* name;
        double upper, lower;
        int show;
        std::vector<Seg> lines;
    };
    const std::vector<Case> cases = {
        {"both inside", 90, 10, 1, {{0, 20, 300, 20}, {0, 180, 300, 180}}},
        {"equal to the display limits", 100, 0, 1, {}},
        {"outside", 120, -5, 1, {}},
        {"switched off", 90, 10, 0, {}},
    };
    for (const Case& c : cases) {
        HistoryStore store;
        makeStore(store, {{50}});
        store.channels[0].alarmUpper = c.upper;
        store.channels[0].alarmLower = c.lower;
        store.showAlarmLines = c.show;
        store.showAxes = 0;
        RecordingCanvas canvas;
        drawChart(canvas, 300, 200, store);
        EXPECT_EQ(segs(canvas.linesWith(dottedOf(store.channels[0].colour))), c.lines) << c.name;
    }
}

// A channel whose display range has no height draws neither curve nor alarm line, while the next
// channel still draws one segment for each of its two rows.
TEST(CurveChart, ChannelWithEqualLimitsDrawsNoCurveNorAlarmLines) {
    HistoryStore store;
    makeStore(store, {{10, 20}, {30, 40}});
    store.channels[0].displayUpper = store.channels[0].displayLower = 20;
    store.channels[0].alarmUpper = 20;
    store.showAxes = 0;
    RecordingCanvas canvas;
    drawChart(canvas, 300, 200, store);
    EXPECT_TRUE(canvas.linesWith(solidOf(store.channels[0].colour)).empty());
    EXPECT_TRUE(canvas.linesWith(dottedOf(store.channels[0].colour)).empty());
    EXPECT_EQ(canvas.linesWith(solidOf(store.channels[1].colour)).size(), 2u);
}

// The step is computed from the rows that actually exist, so the last segment still ends at x = w.
TEST(CurveChart, WindowPastTheRowsIsCutToThem) {
    HistoryStore store;
    makeStore(store, {{10, 20}});
    store.viewLast = 5;  // a damaged window must not read past the samples
    const auto curve = curveOf(store);
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve.back().x2, 300);
}

// The visible pixels (0 <= y < h) that the upright lines, and the start points of the others,
// cover in each column (a line covers its start and not its end); and the slanted or level
// lines themselves, which both drawings must share.
struct Coverage {
    // For each column, the y values 0 <= y < h that vertical lines cover, plus the start pixel of
    // each other line; a merged or split vertical run gives the same set.
    std::map<int, std::set<int>> upright;
    // A multiset, so a slanted or level line drawn twice counts twice.
    std::multiset<std::tuple<int, int, int, int>> others;
    friend bool operator==(const Coverage&, const Coverage&) = default;
};

// A vertical line covers from.y up to but not including to.y, so a zero-length vertical covers
// nothing.
Coverage coverageOf(const std::vector<CanvasOp>& lines, int h) {
    Coverage out;
    for (const CanvasOp& op : lines) {
        if (op.from.x != op.to.x) {
            out.others.insert({op.from.x, op.from.y, op.to.x, op.to.y});
            if (op.from.y >= 0 && op.from.y < h)
                out.upright[op.from.x].insert(op.from.y);  // its start pixel
            continue;
        }
        const int dir = op.to.y > op.from.y ? 1 : -1;
        for (int y = op.from.y; y != op.to.y; y += dir)
            if (y >= 0 && y < h)
                out.upright[op.from.x].insert(y);
    }
    return out;
}

// Drops are found as vertical lines ending exactly at y = h and not starting there, keyed by their
// start point; the set collapses repeats.
std::set<std::pair<int, int>> dropsOf(const std::vector<CanvasOp>& lines, int h) {
    std::set<std::pair<int, int>> out;
    for (const CanvasOp& op : lines)
        if (op.from.x == op.to.x && op.to.y == h && op.from.y != h)
            out.insert({op.from.x, op.from.y});
    return out;
}

// Automatic detail must match EveryRow pixel for pixel in every column, over several sizes,
// windows and both with and without an index, while drawing at most two lines per column boundary.
TEST(CurveChart, SummaryKeepsEveryColumnsExtentAndEveryDrop) {
    struct Case {
        int rows, w, first, last;
        bool withIndex;
    };
    const std::vector<Case> cases = {
        {20000, 300, 0, 19999, true},   {20000, 300, 0, 19999, false},
        {20000, 257, 777, 15432, true}, {50000, 1000, 3, 49990, true},
        {5000, 100, 0, 4999, false},
    };
    for (const Case& c : cases) {
        HistoryStore store;
        testing::makeRandomStore(store, 3, c.rows, 7u + static_cast<unsigned>(c.rows), 0.003, 500);
        store.viewFirst = c.first;
        store.viewLast = c.last;
        store.showAxes = 0;
        store.showAlarmLines = 0;
        MinMaxIndex index;
        index.update(store);
        const MinMaxIndex* used = c.withIndex ? &index : nullptr;
        RecordingCanvas full, summary;
        drawChart(full, c.w, 400, store, used, CurveDetail::EveryRow);
        drawChart(summary, c.w, 400, store, used, CurveDetail::Automatic);
        for (size_t j = 0; j < store.channels.size(); ++j) {
            const Colour colour = store.channels[j].colour;
            const auto fullLines = full.linesWith(solidOf(colour));
            const auto summaryLines = summary.linesWith(solidOf(colour));
            // EveryRow draws exactly one segment per row in the inclusive window.
            EXPECT_EQ(fullLines.size(), static_cast<size_t>(c.last - c.first + 1));
            EXPECT_LE(summaryLines.size(), static_cast<size_t>(2 * (c.w + 1)));
            EXPECT_EQ(coverageOf(fullLines, 400), coverageOf(summaryLines, 400))
                << "rows " << c.rows << " w " << c.w << " channel " << j;
            const auto fullDrops = dropsOf(full.linesWith(dottedOf(colour)), 400);
            // Without this, empty drop sets would make the next comparison pass trivially.
            EXPECT_FALSE(fullDrops.empty());
            EXPECT_EQ(fullDrops, dropsOf(summary.linesWith(dottedOf(colour)), 400));
            // Each distinct drop once.
            EXPECT_EQ(summary.linesWith(dottedOf(colour)).size(), fullDrops.size());
        }
    }
}

// The whole output, frame included, must be identical, so this density takes the row-by-row path.
TEST(CurveChart, SmallWindowsAreDrawnRowByRow) {
    HistoryStore store;
    testing::makeRandomStore(store, 1, 1200, 3u);
    store.showAxes = 0;
    RecordingCanvas automatic, full;
    drawChart(automatic, 300, 200, store);  // 1200 rows = 4 per pixel: not summarised
    drawChart(full, 300, 200, store, nullptr, CurveDetail::EveryRow);
    EXPECT_EQ(segs(automatic.lines()), segs(full.lines()));
}

// A CurveChart keeps its own index across redraws of a store that grows by appends; each redraw
// must equal an unindexed drawChart.
TEST(CurveChart, ChartObjectFollowsAGrowingRecordSet) {
    HistoryStore store;
    testing::makeRandomStore(store, 2, 40000, 11u, 0.001, 0);
    std::vector<std::vector<double>> all;
    for (auto& c : store.channels)
        all.push_back(c.samples);
    // Keep the full rows so they can be appended back in batches; reserving room first keeps the
    // arrays' storage in place, as in a download.
    std::vector<int64_t> times = store.sampleTimes;
    // A download in progress: room reserved, rows appended between redraws.
    store.sampleTimes.clear();
    store.sampleTimes.reserve(times.size());
    for (auto& c : store.channels) {
        c.samples.clear();
        c.samples.reserve(times.size());
    }
    CurveChart chart;
    store.showAxes = 0;
    for (int rows : {0, 1000, 25000, 40000}) {
        while (static_cast<int>(store.sampleTimes.size()) < rows) {
            const size_t r = store.sampleTimes.size();
            store.sampleTimes.push_back(times[r]);
            for (size_t j = 0; j < store.channels.size(); ++j)
                store.channels[j].samples.push_back(all[j][r]);
        }
        // sampleCount is set by hand to follow the arrays; rows = 0 makes viewLast -1, which is an
        // empty window.
        store.sampleCount = rows;
        store.viewFirst = 0;
        store.viewLast = rows - 1;
        RecordingCanvas viaChart, direct;
        chart.draw(viaChart, 500, 300, store);
        drawChart(direct, 500, 300, store);
        EXPECT_EQ(segs(viaChart.lines()), segs(direct.lines())) << rows;
        // Only whole blocks are indexed: for 25000 rows the count is 25000 / kBlockRows *
        // kBlockRows.
        EXPECT_EQ(chart.index().indexedRows(),
                  rows / MinMaxIndex::kBlockRows * MinMaxIndex::kBlockRows);
    }
}

}  // namespace
}  // namespace durarodi
