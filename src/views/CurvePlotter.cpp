// Curve plotting: the row-by-row polyline with breakpoint drops, and its per-column summary.
#include "views/CurvePlotter.h"

#include <algorithm>

#include "views/ChartFrame.h"

namespace durarodi {

CurvePlotter::CurvePlotter(int w, int h, int first, int last, const std::vector<int>& breakpoints,
                           bool breakLines, const MinMaxIndex* index, bool summarise)
    : w_(w),
      h_(h),
      first_(first),
      last_(last),
      n_(last - first + 1),
      step_(static_cast<double>(w) / (last - first + 1)),
      index_(index),
      summarise_(summarise) {
    if (breakLines) {
        // No drop at the first row (it draws no line from a previous point) nor at the last.
        auto from = std::upper_bound(breakpoints.begin(), breakpoints.end(), first);
        auto to = std::lower_bound(breakpoints.begin(), breakpoints.end(), last);
        if (from < to)
            windowBreaks_.assign(from, to);
    }
    if (summarise_)
        buildColumns();
}

int CurvePlotter::columnOf(int k) const {
    return k == n_ - 1 ? w_ : toDevice((k + 1) * step_);
}

int CurvePlotter::yOf(double value) const {
    return toDevice(h_ - (value - lower_) * scale_);
}

void CurvePlotter::buildColumns() {
    columns_.clear();
    int k = 0;
    while (k < n_) {
        const int x = columnOf(k);
        // The last k of this column: estimate from the step, then settle on the exact test.
        int last = static_cast<int>((x + 1) / step_) - 1;
        last = std::clamp(last, k, n_ - 1);
        while (last > k && columnOf(last) > x)
            --last;
        while (last + 1 < n_ && columnOf(last + 1) == x)
            ++last;
        columns_.push_back({k, last, x});
        k = last + 1;
    }
}

void CurvePlotter::plot(Canvas& canvas, const HistoryStore& store, int channel, double scale,
                        const Pen& solid, const Pen& dotted) {
    const ChannelRecord& record = store.channels[static_cast<size_t>(channel)];
    lower_ = record.displayLower;
    scale_ = scale;
    const double* v = record.samples.data();
    canvas.setPen(solid);
    if (summarise_)
        plotSummary(canvas, store, channel, v, dotted);
    else
        plotEveryRow(canvas, v, solid, dotted);
}

void CurvePlotter::plotEveryRow(Canvas& canvas, const double* v, const Pen& solid,
                                const Pen& dotted) {
    const int y0 = yOf(v[first_]);
    CanvasPoint previous{columnOf(0), y0};
    canvas.moveTo(0, y0);
    canvas.lineTo(previous.x, previous.y);
    auto nextBreak = windowBreaks_.begin();
    for (int k = 1; k < n_; ++k) {
        const int r = first_ + k;
        if (nextBreak != windowBreaks_.end() && *nextBreak == r) {
            ++nextBreak;
            canvas.setPen(dotted);
            canvas.moveTo(previous.x, previous.y);
            canvas.lineTo(previous.x, h_);
            canvas.setPen(solid);
            canvas.moveTo(previous.x, previous.y);
        }
        previous = {columnOf(k), yOf(v[r])};
        canvas.lineTo(previous.x, previous.y);
    }
}

void CurvePlotter::plotSummary(Canvas& canvas, const HistoryStore& store, int channel,
                               const double* v, const Pen& dotted) {
    // Within one pixel column the row-by-row polyline runs up and down through every row's y;
    // each of its lines covers its start pixel, so together they cover the column from its
    // lowest to its highest y (the last row's pixel is the start of the line to the next
    // column). The lines between columns join the last row of one column to the first row of
    // the next. So the summary draws per column one upright bar over that extent, cut to the
    // chart, and the same joining lines: the same pixels, each drawn once.
    const int y0 = yOf(v[first_]);
    canvas.moveTo(0, y0);
    canvas.lineTo(columns_.front().x, y0);
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        const int a = first_ + c.firstK;
        const int b = first_ + c.lastK;
        const int yFirst = yOf(v[a]);
        const int yLast = yOf(v[b]);
        int top = std::min(yFirst, yLast);
        int bottom = std::max(yFirst, yLast);
        if (b - a >= 2) {
            const SampleExtent e = index_ != nullptr
                                       ? index_->extent(store, channel, a + 1, b - 1)
                                       : SampleExtent{*std::min_element(v + a + 1, v + b),
                                                      *std::max_element(v + a + 1, v + b)};
            const int y1 = yOf(e.lowest);
            const int y2 = yOf(e.highest);
            top = std::min({top, y1, y2});
            bottom = std::max({bottom, y1, y2});
        }
        top = std::max(top, 0);
        bottom = std::min(bottom, h_ - 1);
        if (c.x < w_ && top <= bottom) {
            canvas.moveTo(c.x, top);
            canvas.lineTo(c.x, bottom + 1);
        }
        if (i + 1 < columns_.size()) {
            const Column& next = columns_[i + 1];
            canvas.moveTo(c.x, yLast);
            canvas.lineTo(next.x, yOf(v[first_ + next.firstK]));
        }
    }

    if (windowBreaks_.empty())
        return;
    // Each drop starts at the point of the row before the breakpoint; equal drops are drawn once.
    drops_.clear();
    size_t column = 0;
    for (int r : windowBreaks_) {
        const int k = r - first_ - 1;
        while (columns_[column].lastK < k)
            ++column;
        drops_.push_back({columns_[column].x, yOf(v[r - 1])});
    }
    std::sort(drops_.begin(), drops_.end(), [](const CanvasPoint& p, const CanvasPoint& q) {
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    drops_.erase(std::unique(drops_.begin(), drops_.end()), drops_.end());
    canvas.setPen(dotted);
    for (const CanvasPoint& p : drops_) {
        canvas.moveTo(p.x, p.y);
        canvas.lineTo(p.x, h_);
    }
}

}  // namespace durarodi
