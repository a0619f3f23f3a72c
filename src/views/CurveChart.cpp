// drawChart: frame, ticks, value axes, alarm lines and curves of the history view window.
#include "views/CurveChart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "views/ChartFrame.h"
#include "views/CurvePlotter.h"

namespace durarodi {

namespace {

// Rows present in the time array and in every channel that will be read.
int presentRows(const HistoryStore& store, int channels) {
    size_t rows = static_cast<size_t>(std::max(store.sampleCount, 0));
    for (int j = 0; j < channels; ++j)
        rows = std::min(rows, store.channels[static_cast<size_t>(j)].samples.size());
    return static_cast<int>(rows);
}

std::vector<int> sortedBreakpoints(const HistoryStore& store) {
    std::vector<int> sorted = store.breakpoints;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

}  // namespace

void drawChart(Canvas& canvas, int w, int h, const HistoryStore& store, const MinMaxIndex* index,
               CurveDetail detail) {
    drawChartFrame(canvas, w, h, store.chartBackground);
    const int channels = std::min<int>(store.channelCount, static_cast<int>(store.channels.size()));
    if (channels <= 0)
        return;

    if (store.showAxes) {
        for (int k = 0; k < channels; ++k) {
            const ChannelRecord& c = store.channels[static_cast<size_t>(k)];
            if (c.visible)
                drawValueAxis(canvas, k, h, c.displayUpper, c.displayLower,
                              Pen{c.colour, 1, PenStyle::Solid}, store.chartBackground);
        }
    }
    if (store.sampleCount <= 0)
        return;

    // Rows that are really there; a window reaching past them is cut to them.
    const int rows = presentRows(store, channels);
    const int first = std::max(store.viewFirst, 0);
    const int last = std::min(store.viewLast, rows - 1);
    const bool haveRows = first <= last;
    const bool indexed = index != nullptr && index->current(store);
    std::vector<int> ownBreaks;
    if (haveRows && store.showBreakLines && !indexed)
        ownBreaks = sortedBreakpoints(store);
    const std::vector<int>& breaks = indexed ? index->sortedBreakpoints() : ownBreaks;
    const int n = haveRows ? last - first + 1 : 0;
    const bool summarise = detail == CurveDetail::Automatic && w > 0 &&
                           static_cast<int64_t>(n) > static_cast<int64_t>(kDecimationFactor) * w;
    // The plotter is only built for a window with rows.
    std::optional<CurvePlotter> plotter;
    if (haveRows)
        plotter.emplace(w, h, first, last, breaks, store.showBreakLines != 0,
                        indexed ? index : nullptr, summarise);

    // A summarised picture is a bounded number of lines (a few per pixel column and channel):
    // the canvas may put them down together.
    if (summarise)
        canvas.beginLineBatch();
    for (int k = 0; k < channels; ++k) {
        const ChannelRecord& c = store.channels[static_cast<size_t>(k)];
        if (!c.visible)
            continue;
        const double scale = h / (c.displayUpper - c.displayLower);
        if (!std::isfinite(scale) || scale == 0)
            continue;
        const Pen solid{c.colour, 1, PenStyle::Solid};
        const Pen dotted{c.colour, 1, PenStyle::Dotted};
        if (store.showAlarmLines) {
            for (double limit : {c.alarmUpper, c.alarmLower}) {
                if (limit > c.displayLower && limit < c.displayUpper) {
                    const int y = toDevice(h - (limit - c.displayLower) * scale);
                    canvas.setPen(dotted);
                    canvas.moveTo(0, y);
                    canvas.lineTo(w, y);
                }
            }
        }
        if (plotter)
            plotter->plot(canvas, store, k, scale, solid, dotted);
    }
    if (summarise)
        canvas.endLineBatch();
}

void CurveChart::draw(Canvas& canvas, int w, int h, const HistoryStore& store) {
    index_.update(store);
    drawChart(canvas, w, h, store, &index_, detail_);
}

}  // namespace durarodi
