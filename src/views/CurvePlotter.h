// One channel's curve over the view window: every row, or summarised per pixel column.
#pragma once

#include <vector>

#include "history/HistoryStore.h"
#include "views/Canvas.h"
#include "views/MinMaxIndex.h"

namespace durarodi {

// The geometry of the curves of one drawing: rows first..last (first <= last, all present in
// every plotted channel) over width w and height h. Row first + k ends at x = (k + 1) * step,
// step = w / n, except the last row, which is placed at x = w.
class CurvePlotter {
public:
    // breakpoints: ascending, each once (rows outside the window are ignored).
    CurvePlotter(int w, int h, int first, int last, const std::vector<int>& breakpoints,
                 bool breakLines, const MinMaxIndex* index, bool summarise);

    // Draws the channel's curve with its solid pen and the breakpoint drops with its dotted pen.
    // scale = h / (displayUpper - displayLower), finite and non-zero.
    void plot(Canvas& canvas, const HistoryStore& store, int channel, double scale,
              const Pen& solid, const Pen& dotted);

    bool summarising() const { return summarise_; }

private:
    struct Column {
        int firstK, lastK, x;
    };
    int columnOf(int k) const;
    void buildColumns();
    void plotEveryRow(Canvas& canvas, const double* v, const Pen& solid, const Pen& dotted);
    void plotSummary(Canvas& canvas, const HistoryStore& store, int channel, const double* v,
                     const Pen& dotted);
    int yOf(double value) const;

    int w_, h_, first_, last_, n_;
    double step_;
    std::vector<int> windowBreaks_;  // breakpoints r with first < r < last, ascending
    const MinMaxIndex* index_;
    bool summarise_;
    std::vector<Column> columns_;
    std::vector<CanvasPoint> drops_;
    double lower_ = 0, scale_ = 1;
};

}  // namespace durarodi
