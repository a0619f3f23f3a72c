// Cursor readout: the row under the pointer, the texts, the box placement and the overlay.
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "views/CursorReadout.h"
#include "views/RecordingCanvas.h"

namespace durarodi {
namespace {

using testing::makeStore;

TEST(CursorReadout, RowTextsAndLines) {
    HistoryStore store;
    makeStore(store, {{1.5, 2.25, kErrValue, -0.04}, {10, 20, 30, 40}});
    // Channel number 5 is shown as 通道6 and unit code 4 as %RH, while channel 0 shows ℃.
    store.channels[1].channelNumber = 5;
    store.channels[1].unitCode = 4;
    store.channels[0].visible = 0;  // hidden channels are read out too
    UnitTable units;
    // 400 px over 4 rows: 100 px per row.
    struct Case {
        int x, viewFirst, row;
    };
    // The pixels cover the rows from viewFirst on. From row 0, each of the four rows gets 100 px,
    // so x 99 is row 0 and x 100 is row 1. From row 1, three rows share 400 px, so x 250 gives 1 +
    // 250 * 3 / 400, which is row 2.
    for (const Case& c : {Case{0, 0, 0}, Case{99, 0, 0}, Case{100, 0, 1}, Case{399, 0, 3},
                          Case{250, 1, 2}, Case{399, 1, 3}}) {
        store.viewFirst = c.viewFirst;
        const CursorReadout r = cursorReadout(store, {c.x, 10}, 400, 300, units);
        ASSERT_TRUE(r.inside);
        EXPECT_EQ(r.row, c.row) << c.x;
        EXPECT_EQ(r.cursorX, c.x);
    }
    store.viewFirst = 0;
    // x 210 is row 2, where channel 0 holds the error value and reads ERR; values get one decimal,
    // and -0.04 at row 3 keeps its sign as -0.0.
    const CursorReadout r = cursorReadout(store, {210, 10}, 400, 300, units);
    EXPECT_EQ(r.valueTexts, (std::vector<std::string>{"ERR", "30.0"}));
    EXPECT_EQ(r.timeText, "2024-03-05 07:10:09");
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"通道1:ERR℃", "通道6:30.0%RH", "2024-03-05 07:10:09"}));
    EXPECT_EQ(cursorReadout(store, {390, 10}, 400, 300, units).valueTexts[0], "-0.0");
}

TEST(CursorReadout, NothingOutsideTheChartOrWithoutRows) {
    HistoryStore store;
    makeStore(store, {{1, 2, 3}});
    UnitTable units;
    // Each point lies one pixel outside, so inside means 0 <= x < 400 and 0 <= y < 300.
    for (CanvasPoint p :
         {CanvasPoint{-1, 5}, CanvasPoint{5, -1}, CanvasPoint{400, 5}, CanvasPoint{5, 300}})
        EXPECT_FALSE(cursorReadout(store, p, 400, 300, units).inside);
    store.viewFirst = 2;
    store.viewLast = 1;  // a query between two rows
    EXPECT_FALSE(cursorReadout(store, {5, 5}, 400, 300, units).inside);
    HistoryStore empty;
    makeStore(empty, {{}});
    EXPECT_FALSE(cursorReadout(empty, {5, 5}, 400, 300, units).inside);
}

// The box is 138 px wide and 20 px per channel plus the time line, 60 for two channels. It moves
// left by its width when x + 138 passes the chart width (263 + 138 = 401 gives 125) and up by its
// height when y + 60 passes the chart height (241 gives 181). It is hidden unless the chart is
// both wider and taller than the box.
TEST(CursorReadout, BoxPlacement) {
    struct Case {
        const char* name;
        int w, h, channels;
        CanvasPoint at;
        bool shown;
        CanvasRect box;
    };
    // Box: 138 wide, 20 px per line (channels + the time line).
    const std::vector<Case> cases = {
        {"at the pointer", 400, 300, 2, {10, 20}, true, {10, 20, 138, 60}},
        {"fits exactly", 400, 300, 2, {262, 240}, true, {262, 240, 138, 60}},
        {"moved left", 400, 300, 2, {263, 20}, true, {125, 20, 138, 60}},
        {"moved up", 400, 300, 2, {10, 241}, true, {10, 181, 138, 60}},
        {"moved left and up", 400, 300, 2, {390, 290}, true, {252, 230, 138, 60}},
        {"chart 138 wide: hidden", 138, 300, 2, {0, 0}, false, {0, 0, 138, 60}},
        {"just past the right edge", 400, 300, 2, {263, 0}, true, {125, 0, 138, 60}},
        {"chart 139 wide", 139, 300, 2, {0, 0}, true, {0, 0, 138, 60}},
        {"chart as tall as the box: hidden", 400, 60, 2, {0, 0}, false, {0, 0, 138, 60}},
        {"chart one taller than the box", 400, 61, 2, {0, 0}, true, {0, 0, 138, 60}},
        {"eight channels", 400, 300, 8, {0, 200}, true, {0, 20, 138, 180}},
    };
    UnitTable units;
    for (const Case& c : cases) {
        HistoryStore store;
        // Each channel has two rows; eight channels make a 180 px box, so y 200 moves up to 20.
        makeStore(store, std::vector<std::vector<double>>(static_cast<size_t>(c.channels), {1, 2}));
        const CursorReadout r = cursorReadout(store, c.at, c.w, c.h, units);
        ASSERT_TRUE(r.inside) << c.name;
        EXPECT_EQ(r.boxShown, c.shown) << c.name;
        EXPECT_EQ(r.box, c.box) << c.name;
    }
}

TEST(CursorReadout, OverlayDrawsLineBoxAndTexts) {
    HistoryStore store;
    makeStore(store, {{1, 2}});
    UnitTable units;
    // One channel makes a 40 px box: 300 + 138 passes 400, so x becomes 162, and 250 + 40 passes
    // 280, so y becomes 210; the texts start at the box's corner, 20 px apart.
    const CursorReadout r = cursorReadout(store, {300, 250}, 400, 280, units);
    RecordingCanvas canvas;
    drawCursorOverlay(canvas, r, 280, 0x00FFEE);
    ASSERT_EQ(canvas.lines().size(), 1u);
    EXPECT_EQ(canvas.lines()[0].pen, (Pen{0x969696, 1, PenStyle::Solid}));
    EXPECT_EQ(canvas.lines()[0].from, (CanvasPoint{300, 0}));
    EXPECT_EQ(canvas.lines()[0].to, (CanvasPoint{300, 280}));
    ASSERT_EQ(canvas.fills().size(), 1u);
    EXPECT_EQ(canvas.fills()[0].rect, (CanvasRect{162, 210, 138, 40}));
    EXPECT_EQ(canvas.fills()[0].colour, 0x00FFEEu);
    const auto texts = canvas.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "通道1:2.0℃");
    EXPECT_EQ(texts[0].at, (CanvasPoint{162, 210}));
    EXPECT_EQ(texts[1].at, (CanvasPoint{162, 230}));

    RecordingCanvas narrow;
    // A 120 px chart hides the box, yet the grey cursor line is still drawn.
    drawCursorOverlay(narrow, cursorReadout(store, {10, 10}, 120, 280, units), 280, 0xFFFFFF);
    EXPECT_EQ(narrow.lines().size(), 1u);
    EXPECT_TRUE(narrow.fills().empty());
    EXPECT_TRUE(narrow.texts().empty());

    RecordingCanvas outside;
    drawCursorOverlay(outside, cursorReadout(store, {500, 10}, 400, 280, units), 280, 0xFFFFFF);
    EXPECT_TRUE(outside.ops().empty());
}

}  // namespace
}  // namespace durarodi
