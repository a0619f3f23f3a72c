// The history curve chart: drawChart over the view window, and the chart object that keeps the
// record set's block index between redraws.
#pragma once

#include <utility>

#include "history/HistoryStore.h"
#include "views/Canvas.h"
#include "views/MinMaxIndex.h"

namespace durarodi {

// Automatic draws every row of a small window and a per-pixel-column summary of a large one;
// EveryRow always draws every row (the reference the summary is compared with).
enum class CurveDetail { Automatic, EveryRow };

// A window of more than kDecimationFactor rows per pixel of chart width is summarised per pixel
// column. The summary draws, per column and channel, one upright bar from the column's lowest to
// its highest y and the line from its last row to the next column's first row, so each column
// covers exactly the pixels the full drawing covers; the dotted breakpoint drops are drawn as
// the full drawing draws them (each distinct one once).
inline constexpr int kDecimationFactor = 4;

// Draws the store's chart on the rectangle (0, 0, w, h): background and frame, time ticks, then
// (with channels) the value axes of the visible channels, and (with rows) the alarm lines and
// curves of rows viewFirst..viewLast. The index, when given and current, speeds up large windows
// and holds the sorted breakpoints. The caller holds storeLock.
//
// A channel whose displayUpper equals displayLower has no usable scale: it gets its axis but no
// alarm lines and no curve. A window with viewFirst > viewLast draws no curve.
void drawChart(Canvas& canvas, int w, int h, const HistoryStore& store,
               const MinMaxIndex* index = nullptr, CurveDetail detail = CurveDetail::Automatic);

// The chart of one history window: draws through drawChart with a block index it keeps up to
// date. Used on the thread that paints, with storeLock held around draw().
class CurveChart {
public:
    void draw(Canvas& canvas, int w, int h, const HistoryStore& store);
    // Call when the store gets a new record set (download start, file open, clear).
    void recordSetChanged() { index_.invalidate(); }
    // Takes an index built elsewhere (on a worker, for a record set that is now the store's):
    // the next draw extends or rebuilds it only when it does not belong to the store.
    void adoptIndex(MinMaxIndex&& index) { index_ = std::move(index); }
    void setDetail(CurveDetail detail) { detail_ = detail; }
    CurveDetail detail() const { return detail_; }
    MinMaxIndex& index() { return index_; }
    const MinMaxIndex& index() const { return index_; }

private:
    MinMaxIndex index_;
    CurveDetail detail_ = CurveDetail::Automatic;
};

}  // namespace durarodi
