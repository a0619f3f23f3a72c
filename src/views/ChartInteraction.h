// Zoom, reset and drag of the history chart: what they do to the view window and value limits.
#pragma once

#include <optional>

#include "history/HistoryStore.h"
#include "views/Canvas.h"

namespace durarodi {

// A zoom rectangle in chart coordinates, (x1, y1) top-left and (x2, y2) bottom-right.
struct ZoomCorners {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const ZoomCorners&, const ZoomCorners&) = default;
};

// The rectangle of a rubber band pressed at `press` and released at `release`: the release point
// is first clamped into the chart (0..chartW-1, 0..chartH-1), then the corners are ordered.
// Nothing when the corners agree in both x and y (a click is not a zoom).
std::optional<ZoomCorners> zoomCorners(CanvasPoint press, CanvasPoint release, int chartW,
                                       int chartH);

// Zooms the chart to the rectangle. With p = chartW / n (n rows in the window), a = x1 / p and
// b = x2 / p truncated: viewLast = min(viewLast, viewFirst + b), viewFirst += a; for every
// channel, shown or not, the limits become those of the rectangle's top and bottom edge
// (scale = chartH / (displayUpper - displayLower), measured from the chart bottom chartH).
// Mends: a rectangle of zero height (y1 == y2), or a channel whose limits are equal, keeps that
// channel's limits (no infinite scale); a keeps the window at least one row long; a window
// without rows keeps its rows. The caller holds storeLock and afterwards recomputes the
// statistics and redraws.
void applyZoom(HistoryStore& store, int x1, int y1, int x2, int y2, int chartW, int chartH);

// Every channel's limits back to its range, the window back to all rows (viewLast =
// sampleCount - 1). The caller holds storeLock and afterwards refreshes the time labels,
// recomputes the statistics and redraws.
void resetZoom(HistoryStore& store);

// One drag step from `from` to `to`, whatever the distance:
// values: moving down (dy > 0) raises both limits by 0.05, stopping at rangeUpper; otherwise
// (up, or purely sideways) both fall by 0.05, stopping at rangeLower;
// rows: moving right (dx > 0) shows one row earlier unless viewFirst is 0; otherwise (left, or
// purely up or down) one row later, stopping at the last row.
// Mends: a step that would make a channel's limits equal keeps them; a store without rows keeps
// its window. The caller holds storeLock and afterwards refreshes the time labels, recomputes
// the statistics and redraws.
void applyDragStep(HistoryStore& store, CanvasPoint from, CanvasPoint to);

inline constexpr double kDragValueStep = 0.05;

}  // namespace durarodi
