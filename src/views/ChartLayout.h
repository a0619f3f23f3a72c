// Where the history window puts its chart controls and its text parts for a client size W x H.
#pragma once

#include <array>

#include "views/Canvas.h"

namespace durarodi {

// The chart area, the four option check boxes ("移动线", "超标线", "坐标线", "断点线" in that
// order), the six buttons ("正常", "缩放", "拖动", "查询", "保存", "打印") and the start, end
// and middle time labels.
struct ChartControlsLayout {
    CanvasRect chartArea;
    std::array<CanvasRect, 4> checkBoxes;
    std::array<CanvasRect, 6> buttons;
    CanvasRect startLabel, endLabel, middleLabel;
};

// Chart area (2, 108) sized (W-75) x (H-213); check boxes 65 x 18 at x = W-69, y = 116 + 25k;
// buttons 50 x 43 at x = W-62, y = 216 + k * ((H-321)/6); labels 165 x 20 at y = H-104, x = 2
// (start), W-238 (end) and (W-75)/2 - 80 (middle). Divisions are integer divisions.
ChartControlsLayout chartControlsLayout(int W, int H);

// The title strip (three pictures), the summary table, the tab control, the data list and the
// channel table.
struct HistoryTextLayout {
    CanvasRect titleLeft, titleMiddle, titleRight;
    CanvasRect summaryTable, tabControl, dataList, channelTable;
};

// Title middle 714 x 30 at (W/2-357, 0), the outer ones (W/2-357) x 30 at (0, 0) and
// (W/2+357, 0); summary (2, 31) (W-4) x 50; tabs (2, 82) (W-4) x 25; data list (2, 108)
// (W-4) x (H-192); channel table (2, H-83) (W-4) x 80.
HistoryTextLayout historyTextLayout(int W, int H);

}  // namespace durarodi
