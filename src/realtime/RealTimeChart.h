// The real-time chart drawn on a canvas, and the reading chosen by the pointer.
#pragma once

#include <string>
#include <vector>

#include "realtime/RealTimeRing.h"
#include "settings/UnitTable.h"
#include "views/Canvas.h"

namespace durarodi {

inline constexpr int kRealReadoutShift = 138;  // the readout moves left by this at the edge
inline constexpr int kRealReadoutLineHeight = 20;
inline constexpr int kRealTickCount = 10;

// Draws the chart on (0, 0, w, h), the caller holding realTimeLock:
//  1. fill with realBackground; frame with the default pen through (0,0), (w-1,0), (w-1,h-1),
//     (0,h-1);
//  2. with readings, per visible channel with a usable range (rangeUpper != rangeLower): its
//     curve, oldest reading first, step = w / 500. Reading k ends at x = (k + 1) step (the last
//     one at x = w once the ring is full); the first is a flat segment from x = 0. A reading
//     without a value breaks the curve: a dashed drop to the bottom from the last point before
//     it; the curve restarts at the x of the last missing reading with a dashed drop from the
//     new height, then a flat segment to the new reading;
//  3. with showRealAxes, the value axis of every visible channel k (k counts all channels) at
//     X = 65 + 60 k, labelled from rangeUpper and rangeLower;
//  4. with showRealValues and readings, the readout: cursorX follows the newest reading
//     (realSampleCount x step) when it is -1 or lies beyond it (the ring's cursorX is updated);
//     a vertical line there, and one line per channel "通道%d:%s%s" then the reading's time,
//     20 px apart, at cursorX (138 px further left near the right edge) and readoutY (60 px
//     higher near the bottom, h/2 - 40 when not set);
//  5. ten ticks 10 px high up from the bottom at x = k w / 10, k = 0..9.
void drawRealChart(Canvas& canvas, int w, int h, RealTimeRing& ring, UnitTable& units);

// The slot of the reading under pointer x on a chart w wide: k = trunc(x / (w / 500)), at most
// realSampleCount - 1 (and at least 0), taken oldest first; -1 without readings.
int pointerSlot(const RealTimeRing& ring, double x, int w);

// The readout lines of a slot: "通道%d:%s%s" per channel (value "%.1f" or "ERR", unit text),
// then its time "%d-%02d-%02d %02d:%02d:%02d".
std::vector<std::string> readoutLines(const RealTimeRing& ring, int slot, UnitTable& units);

}  // namespace durarodi
