// The normal-mode cursor readout: the row under the pointer, its texts, and the box that shows
// them.
#pragma once

#include <string>
#include <vector>

#include "settings/UnitTable.h"
#include "history/HistoryStore.h"
#include "views/Canvas.h"

namespace durarodi {

inline constexpr int kReadoutBoxWidth = 138;
inline constexpr int kReadoutLineHeight = 20;
inline constexpr Colour kCursorLineColour = 0x969696;

struct CursorReadout {
    // False when the point lies outside the chart or the window has no rows: nothing is read
    // out and the chart is restored from its snapshot.
    bool inside = false;
    int row = -1;
    std::vector<std::string> valueTexts;  // per channel, shown or not: "%.1f" or "ERR"
    std::string timeText;                 // the row's time, "%d-%02d-%02d %02d:%02d:%02d"
    // "通道%d:%s%s" per channel (number + 1, value text, unit text), then the time text.
    std::vector<std::string> lines;
    int cursorX = 0;  // the pointer's x: where the cursor line goes
    // The box: 138 px wide, 20 px per line; shown only on a chart wider than 138 px and taller
    // than the box. Its top-left is the pointer, moved 138 px left when the box would pass the
    // right edge and up by its height when it would pass the bottom.
    bool boxShown = false;
    CanvasRect box;
};

// Reads out the row under `point` (chart coordinates): r = viewFirst + trunc(x / step), step as
// in drawing, limited to viewLast. Needs at least one row in the store and in the window. The
// caller holds storeLock.
CursorReadout cursorReadout(const HistoryStore& store, CanvasPoint point, int chartW, int chartH,
                            UnitTable& units);

// Draws the cursor line (1 px, 0x969696, from the top over the whole height) and, when shown,
// the box filled with `background` holding the lines in black, line i at the box top + 20 i.
void drawCursorOverlay(Canvas& canvas, const CursorReadout& readout, int chartH, Colour background);

}  // namespace durarodi
