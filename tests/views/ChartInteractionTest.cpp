// Zoom, reset and drag steps: view window and value limits.
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "views/ChartInteraction.h"

namespace durarodi {
namespace {

using testing::makeStore;

// 100 rows, two channels with range 0..100 (the second one -50..50).
void hundredRows(HistoryStore& store) {
    // Every value is 10; only the ranges matter to the zoom and drag steps checked here.
    std::vector<double> v(100, 10.0);
    makeStore(store, {v, v});
    store.channels[1].rangeLower = store.channels[1].displayLower = -50;
    store.channels[1].rangeUpper = store.channels[1].displayUpper = 50;
}

// The release point is clamped into 0..width-1 and 0..height-1 before the corners are sorted:
// (900, -30) becomes (399, 0) and gives {50, 0, 399, 60}. A zero-width box is kept, but the same
// point twice gives none, even when it arises from clamping (500, 700) to (399, 199).
TEST(ZoomCorners, ClampsTheReleasePointAndOrdersTheCorners) {
    EXPECT_EQ(zoomCorners({50, 60}, {10, 20}, 400, 200), (ZoomCorners{10, 20, 50, 60}));
    EXPECT_EQ(zoomCorners({50, 60}, {900, -30}, 400, 200), (ZoomCorners{50, 0, 399, 60}));
    EXPECT_EQ(zoomCorners({50, 60}, {50, 90}, 400, 200), (ZoomCorners{50, 60, 50, 90}));
    EXPECT_FALSE(zoomCorners({50, 60}, {50, 60}, 400, 200).has_value());
    EXPECT_FALSE(zoomCorners({399, 199}, {500, 700}, 400, 200).has_value());
}

TEST(ApplyZoom, NarrowsRowsAndLimits) {
    // In the first case, 100 rows in 400 px make 4 px a row, so x 40..120 keeps rows 10..30; a
    // 100-unit span over 200 px makes 2 px a unit, so y 50..150 keeps 75 down to 25 on channel 0
    // and 25..-25 on channel 1.
    struct Case {
        const char* name;
        int viewFirst, viewLast;
        int x1, y1, x2, y2;
        int expectFirst, expectLast;
        double upper0, lower0, upper1, lower1;
    };
    // 400 x 200 chart. Channel 0 (0..100): scale 2; channel 1 (-50..50): scale 2.
    const std::vector<Case> cases = {
        {"rectangle", 0, 99, 40, 50, 120, 150, 10, 30, 75, 25, 25, -25},
        {"zero width keeps one row", 0, 99, 40, 50, 40, 150, 10, 10, 75, 25, 25, -25},
        {"zero height keeps the limits", 0, 99, 40, 80, 120, 80, 10, 30, 100, 0, 50, -50},
        {"counted from the old viewFirst", 20, 59, 100, 0, 299, 199, 30, 49, 100, 0.5, 50, -49.5},
        {"right edge", 0, 99, 396, 0, 399, 199, 99, 99, 100, 0.5, 50, -49.5},
    };
    for (const Case& c : cases) {
        HistoryStore store;
        hundredRows(store);
        store.viewFirst = c.viewFirst;
        store.viewLast = c.viewLast;
        // In the "counted from the old viewFirst" case, 40 rows fill 400 px at 10 px a row: x
        // 100..299 gives rows 20 + 10 = 30 to 20 + 29 = 49, and y 199 gives 100 - 199 / 2 = 0.5.
        applyZoom(store, c.x1, c.y1, c.x2, c.y2, 400, 200);
        EXPECT_EQ(store.viewFirst, c.expectFirst) << c.name;
        EXPECT_EQ(store.viewLast, c.expectLast) << c.name;
        EXPECT_DOUBLE_EQ(store.channels[0].displayUpper, c.upper0) << c.name;
        EXPECT_DOUBLE_EQ(store.channels[0].displayLower, c.lower0) << c.name;
        EXPECT_DOUBLE_EQ(store.channels[1].displayUpper, c.upper1) << c.name;
        EXPECT_DOUBLE_EQ(store.channels[1].displayLower, c.lower1) << c.name;
    }
}

// Equal limits leave no span to scale, so they are kept; the hidden channel 1 still narrows to y
// 50..150, which is 25..-25.
TEST(ApplyZoom, ChannelWithEqualLimitsKeepsThem) {
    HistoryStore store;
    hundredRows(store);
    store.channels[0].displayUpper = store.channels[0].displayLower = 30;
    store.channels[1].visible = 0;  // hidden channels zoom too
    applyZoom(store, 0, 50, 399, 150, 400, 200);
    EXPECT_EQ(store.channels[0].displayUpper, 30);
    EXPECT_EQ(store.channels[0].displayLower, 30);
    EXPECT_DOUBLE_EQ(store.channels[1].displayUpper, 25);
    EXPECT_DOUBLE_EQ(store.channels[1].displayLower, -25);
}

// A zero-width box at the last column keeps the single row 99 however often it is repeated, and
// each zoom to y 10..190 keeps 90% of the value span, which is still positive after twenty rounds.
TEST(ApplyZoom, RepeatedZoomsNeverEmptyTheWindow) {
    HistoryStore store;
    hundredRows(store);
    for (int i = 0; i < 20; ++i)
        applyZoom(store, 399, 10, 399, 190, 400, 200);
    EXPECT_EQ(store.viewFirst, 99);
    EXPECT_EQ(store.viewLast, 99);
    EXPECT_LT(store.channels[0].displayLower, store.channels[0].displayUpper);
}

TEST(ResetZoom, RestoresRangesAndAllRows) {
    HistoryStore store;
    hundredRows(store);
    applyZoom(store, 40, 50, 120, 150, 400, 200);
    resetZoom(store);
    EXPECT_EQ(store.viewFirst, 0);
    EXPECT_EQ(store.viewLast, 99);
    EXPECT_EQ(store.channels[0].displayUpper, 100);
    EXPECT_EQ(store.channels[0].displayLower, 0);
    EXPECT_EQ(store.channels[1].displayUpper, 50);
    EXPECT_EQ(store.channels[1].displayLower, -50);
}

TEST(ApplyDragStep, OneFixedStepWhateverTheDistance) {
    struct Case {
        const char* name;
        CanvasPoint from, to;
        double upper, lower;  // channel 0 (range 0..100) displayed as 80..20 before the step
        int first, last;      // window 40..59 before the step
    };
    // Each step moves one row and 0.05 in value, whatever the distance. Only a move to the right
    // steps the rows back; any other move, or none, steps them on. Only a move down raises the
    // values; any other move lowers them.
    const std::vector<Case> cases = {
        {"right: values down, one row earlier", {100, 100}, {300, 100}, 79.95, 19.95, 39, 58},
        {"left: values down, one row later", {100, 100}, {10, 100}, 79.95, 19.95, 41, 60},
        {"down: values up, one row later", {100, 100}, {100, 150}, 80.05, 20.05, 41, 60},
        {"up: values down, one row later", {100, 100}, {100, 40}, 79.95, 19.95, 41, 60},
        {"down and right", {100, 100}, {101, 101}, 80.05, 20.05, 39, 58},
        {"no movement", {100, 100}, {100, 100}, 79.95, 19.95, 41, 60},
    };
    for (const Case& c : cases) {
        HistoryStore store;
        hundredRows(store);
        store.channels[0].displayUpper = 80;
        store.channels[0].displayLower = 20;
        store.viewFirst = 40;
        store.viewLast = 59;
        applyDragStep(store, c.from, c.to);
        EXPECT_DOUBLE_EQ(store.channels[0].displayUpper, c.upper) << c.name;
        EXPECT_DOUBLE_EQ(store.channels[0].displayLower, c.lower) << c.name;
        EXPECT_EQ(store.viewFirst, c.first) << c.name;
        EXPECT_EQ(store.viewLast, c.last) << c.name;
    }
}

// A step that would leave the range stops at its edge and keeps the span: 99.98 + 0.05 passes 100,
// so upper becomes 100 and lower moves by the same 0.02, to 10.02.
TEST(ApplyDragStep, StopsAtTheRangesAndTheRowEnds) {
    HistoryStore store;
    hundredRows(store);
    // Channel 0 at its full range: down is stopped at rangeUpper, keeping the span.
    store.channels[0].displayUpper = 99.98;
    store.channels[0].displayLower = 10;
    applyDragStep(store, {0, 0}, {0, 5});
    EXPECT_DOUBLE_EQ(store.channels[0].displayUpper, 100);
    EXPECT_DOUBLE_EQ(store.channels[0].displayLower, 10.02);
    // Up against rangeLower.
    store.channels[1].displayUpper = 20;
    store.channels[1].displayLower = -49.99;
    applyDragStep(store, {0, 5}, {0, 0});
    EXPECT_DOUBLE_EQ(store.channels[1].displayLower, -50);
    EXPECT_DOUBLE_EQ(store.channels[1].displayUpper, 19.99);

    // Right at the first row: the window stays.
    store.viewFirst = 0;
    store.viewLast = 9;
    applyDragStep(store, {0, 0}, {5, 0});
    EXPECT_EQ(store.viewFirst, 0);
    EXPECT_EQ(store.viewLast, 9);
    // Left at the last row: the window stays at the end.
    store.viewFirst = 90;
    store.viewLast = 99;
    applyDragStep(store, {5, 0}, {0, 0});
    EXPECT_EQ(store.viewFirst, 90);
    EXPECT_EQ(store.viewLast, 99);
}

TEST(ApplyDragStep, StoreWithoutRowsKeepsItsWindow) {
    HistoryStore store;
    // One channel with no rows: a step leaves the 0..0 window as it is.
    makeStore(store, {{}});
    store.viewFirst = store.viewLast = 0;
    applyDragStep(store, {5, 0}, {0, 0});
    EXPECT_EQ(store.viewFirst, 0);
    EXPECT_EQ(store.viewLast, 0);
}

TEST(ApplyDragStep, NeverMakesEqualLimits) {
    HistoryStore store;
    hundredRows(store);
    // Limits inverted beyond the range: the clamped step would make them meet.
    store.channels[0].displayUpper = 99.99;
    store.channels[0].displayLower = 200;
    applyDragStep(store, {0, 0}, {0, 5});
    EXPECT_NE(store.channels[0].displayUpper, store.channels[0].displayLower);
}

}  // namespace
}  // namespace durarodi
