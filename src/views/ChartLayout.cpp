// The history window's layout formulas.
#include "views/ChartLayout.h"

namespace durarodi {

ChartControlsLayout chartControlsLayout(int W, int H) {
    ChartControlsLayout l;
    // The chart leaves a 75 px column on the right for the controls. For example, W = 1000 and H =
    // 700 give a 925 x 487 chart at (2, 108).
    l.chartArea = {2, 108, W - 75, H - 213};
    for (int k = 0; k < 4; ++k)
        l.checkBoxes[static_cast<size_t>(k)] = {W - 69, 116 + 25 * k, 65, 18};
    // With H = 700, gap = 379/6 = 63, so the buttons start at y = 216, 279, …, 531.
    const int gap = (H - 321) / 6;
    for (int k = 0; k < 6; ++k)
        l.buttons[static_cast<size_t>(k)] = {W - 62, 216 + k * gap, 50, 43};
    l.startLabel = {2, H - 104, 165, 20};
    l.endLabel = {W - 238, H - 104, 165, 20};
    l.middleLabel = {(W - 75) / 2 - 80, H - 104, 165, 20};
    return l;
}

HistoryTextLayout historyTextLayout(int W, int H) {
    HistoryTextLayout l;
    const int half = W / 2;
    // With W = 1000, half = 500: the left part is 143 wide, the middle spans 143..857, and the
    // right part starts at 857, 143 wide, ending at W.
    l.titleLeft = {0, 0, half - 357, 30};
    l.titleMiddle = {half - 357, 0, 714, 30};
    l.titleRight = {half + 357, 0, half - 357, 30};
    l.summaryTable = {2, 31, W - 4, 50};
    l.tabControl = {2, 82, W - 4, 25};
    l.dataList = {2, 108, W - 4, H - 192};
    l.channelTable = {2, H - 83, W - 4, 80};
    return l;
}

}  // namespace durarodi
