// Zoom, reset and drag steps over the store's view window and value limits.
#include "views/ChartInteraction.h"

#include <algorithm>
#include <cmath>

namespace durarodi {

std::optional<ZoomCorners> zoomCorners(CanvasPoint press, CanvasPoint release, int chartW,
                                       int chartH) {
    // Only the release point is clamped. The max with 0 keeps the clamp's upper bound at or above
    // its lower bound when chartW or chartH is 0.
    release.x = std::clamp(release.x, 0, std::max(chartW - 1, 0));
    release.y = std::clamp(release.y, 0, std::max(chartH - 1, 0));
    // A purely sideways or purely upright drag still returns a rectangle, one of zero height or
    // zero width.
    if (press.x == release.x && press.y == release.y)
        return std::nullopt;
    return ZoomCorners{std::min(press.x, release.x), std::min(press.y, release.y),
                       std::max(press.x, release.x), std::max(press.y, release.y)};
}

namespace {

int channelsOf(const HistoryStore& store) {
    // Capped at the vector's size so that channelCount never indexes past the stored records.
    return std::min<int>(store.channelCount, static_cast<int>(store.channels.size()));
}

// Sets new limits unless they would leave the channel without a usable scale.
void setLimits(ChannelRecord& c, double upper, double lower) {
    // Equal limits would later give an infinite scale (chartH / 0), and non-finite limits would
    // spread into every later scale.
    if (upper == lower || !std::isfinite(upper) || !std::isfinite(lower))
        return;
    c.displayUpper = upper;
    c.displayLower = lower;
}

}  // namespace

void applyZoom(HistoryStore& store, int x1, int y1, int x2, int y2, int chartW, int chartH) {
    if (y1 != y2) {
        for (int j = 0; j < channelsOf(store); ++j) {
            ChannelRecord& c = store.channels[static_cast<size_t>(j)];
            if (c.displayUpper == c.displayLower)
                continue;
            // For example, chartH = 400 and limits 0..100 give scale 4; y1 = 100 makes the upper
            // limit 0 + 300/4 = 75, and y2 = 300 makes the lower limit 25.
            const double scale = chartH / (c.displayUpper - c.displayLower);
            setLimits(c, c.displayLower + (chartH - y1) / scale,
                      c.displayLower + (chartH - y2) / scale);
        }
    }
    const int n = store.viewLast - store.viewFirst + 1;
    if (n < 1 || chartW <= 0)
        return;
    // For example, chartW = 500 and n = 1000 give p = 0.5; x1 = 100 and x2 = 300 give a = 200 and
    // b = 600, so window 0..999 becomes 200..600.
    const double p = static_cast<double>(chartW) / n;
    const int a = std::clamp(static_cast<int>(std::trunc(std::max(x1, 0) / p)), 0, n - 1);
    const int b = std::max(
        static_cast<int>(std::min(std::trunc(std::max(x2, 0) / p), static_cast<double>(n))), a);
    // viewLast is computed from the old viewFirst, so it must be set before viewFirst moves.
    const int oldFirst = store.viewFirst;
    store.viewLast = std::min(store.viewLast, oldFirst + b);
    store.viewFirst = oldFirst + a;
}

void resetZoom(HistoryStore& store) {
    for (int j = 0; j < channelsOf(store); ++j) {
        ChannelRecord& c = store.channels[static_cast<size_t>(j)];
        c.displayUpper = c.rangeUpper;
        c.displayLower = c.rangeLower;
    }
    store.viewFirst = 0;
    // With sampleCount 0, viewLast becomes -1, leaving an empty window.
    store.viewLast = store.sampleCount - 1;
}

void applyDragStep(HistoryStore& store, CanvasPoint from, CanvasPoint to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    for (int j = 0; j < channelsOf(store); ++j) {
        ChannelRecord& c = store.channels[static_cast<size_t>(j)];
        double upper = c.displayUpper;
        double lower = c.displayLower;
        if (dy > 0) {
            // Near the top, both limits shift by only the distance left, d. For example,
            // rangeUpper 100 with limits 99.98/50 gives 100/50.02.
            if (upper + kDragValueStep > c.rangeUpper) {
                const double d = c.rangeUpper - upper;
                upper = c.rangeUpper;
                lower = std::min(lower + d, c.rangeUpper);
            } else {
                upper += kDragValueStep;
                lower += kDragValueStep;
            }
        } else {
            if (lower - kDragValueStep < c.rangeLower) {
                const double d = lower - c.rangeLower;
                lower = c.rangeLower;
                // This mirrors the raise: lower lands on rangeLower and upper falls by the same d,
                // never below rangeLower.
                upper = std::max(upper - d, c.rangeLower);
            } else {
                upper -= kDragValueStep;
                lower -= kDragValueStep;
            }
        }
        // When both limits collapse onto one range bound, setLimits refuses them and the channel
        // keeps its old limits.
        setLimits(c, upper, lower);
    }
    const int lastRow = store.sampleCount - 1;
    if (lastRow < 0)
        return;
    if (dx > 0) {
        // At viewFirst 0 the window stays put; otherwise both ends move, so its length is kept.
        if (store.viewFirst != 0) {
            --store.viewFirst;
            --store.viewLast;
        }
    } else if (store.viewLast + 1 > lastRow) {
        // The window slides so that viewLast lands on lastRow. With lastRow 99, view 60..120
        // becomes 39..99, and view 50..99 stays as it is.
        store.viewFirst = std::min(store.viewFirst + (lastRow - store.viewLast), lastRow);
        store.viewLast = lastRow;
    } else {
        ++store.viewFirst;
        ++store.viewLast;
    }
}

}  // namespace durarodi
