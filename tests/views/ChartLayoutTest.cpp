// The history window's layout formulas.
#include <gtest/gtest.h>

#include "views/ChartLayout.h"

namespace durarodi {
namespace {

// Rectangles are left, top, width, height. The check boxes are 25 px apart (116 to 191 over three
// steps), and the buttons start at 216 with 63 px between tops: 216, 279, ..., 531.
TEST(ChartLayout, ChartControls) {
    const ChartControlsLayout l = chartControlsLayout(1000, 700);
    EXPECT_EQ(l.chartArea, (CanvasRect{2, 108, 925, 487}));
    EXPECT_EQ(l.checkBoxes[0], (CanvasRect{931, 116, 65, 18}));
    EXPECT_EQ(l.checkBoxes[3], (CanvasRect{931, 191, 65, 18}));
    // (700 - 321) / 6 = 63 between buttons.
    EXPECT_EQ(l.buttons[0], (CanvasRect{938, 216, 50, 43}));
    EXPECT_EQ(l.buttons[1], (CanvasRect{938, 279, 50, 43}));
    EXPECT_EQ(l.buttons[5], (CanvasRect{938, 531, 50, 43}));
    EXPECT_EQ(l.startLabel, (CanvasRect{2, 596, 165, 20}));
    EXPECT_EQ(l.endLabel, (CanvasRect{762, 596, 165, 20}));
    EXPECT_EQ(l.middleLabel, (CanvasRect{382, 596, 165, 20}));  // (925 / 2) - 80
}

// Integer division truncates toward zero: (300 - 321) / 6 is -3.5 and becomes -3, not -4.
TEST(ChartLayout, SmallWindowDivisionsTruncateTowardZero) {
    const ChartControlsLayout l = chartControlsLayout(300, 300);
    EXPECT_EQ(l.buttons[1].top, 216 - 3);  // (300 - 321) / 6 = -3
    EXPECT_EQ(l.middleLabel.left, 112 - 80);
}

// The rows below the title stack with one pixel between them: 31 + 50 = 81, the next starts at 82;
// 82 + 25 = 107, then 108; 108 + 508 = 616, then 617.
TEST(ChartLayout, TextParts) {
    const HistoryTextLayout l = historyTextLayout(1001, 700);
    EXPECT_EQ(l.titleLeft, (CanvasRect{0, 0, 143, 30}));
    EXPECT_EQ(l.titleMiddle, (CanvasRect{143, 0, 714, 30}));
    EXPECT_EQ(l.titleRight, (CanvasRect{857, 0, 143, 30}));
    EXPECT_EQ(l.summaryTable, (CanvasRect{2, 31, 997, 50}));
    EXPECT_EQ(l.tabControl, (CanvasRect{2, 82, 997, 25}));
    EXPECT_EQ(l.dataList, (CanvasRect{2, 108, 997, 508}));
    EXPECT_EQ(l.channelTable, (CanvasRect{2, 617, 997, 80}));
}

}  // namespace
}  // namespace durarodi
