// The chart summarised per pixel column, rasterised, against the chart drawn row by row.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "../StoreFixture.h"
#include "views/CurveChart.h"
#include "views/ui/QtCanvas.h"

namespace durarodi {
namespace {

// Read by render for every image. Each case sets it from its directPixels field before drawing
// anything, so the full and summarised images of one case always go through the same QtCanvas
// mode.
bool gDirectPixels = true;

// Draws the whole chart, with the chosen detail, into a fresh w×h RGB32 image through a QtCanvas
// over a painter on that image. Both images of a comparison share the same store, index and size.
QImage render(const HistoryStore& store, int w, int h, const MinMaxIndex* index,
              CurveDetail detail) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    QtCanvas canvas(painter, gDirectPixels);
    drawChart(canvas, w, h, store, index, detail);
    return image;
}

// Walks the size of `a` only, so `b` must be at least as large. Here both images always come from
// render with the same w and h.
int64_t differentPixels(const QImage& a, const QImage& b) {
    int64_t count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Per column, the topmost and bottommost pixel of `colour` (-1, -1 for none).
std::vector<std::pair<int, int>> columnExtents(const QImage& image, QRgb colour) {
    std::vector<std::pair<int, int>> out(static_cast<size_t>(image.width()), {-1, -1});
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == colour) {
                auto& e = out[static_cast<size_t>(x)];
                // Rows are scanned from the top, so the first match fixes the top pixel. Every
                // later match moves the bottom pixel down.
                if (e.first < 0)
                    e.first = y;
                e.second = y;
            }
    return out;
}

// first and last become the store's viewFirst and viewLast. errChance and breakEvery go to
// makeRandomStore, and rows also sets its seed.
struct Case {
    const char* name;
    int channels, rows, w, h, first, last;
    double errChance;
    int breakEvery;
    bool directPixels = true;  // false: every line through QPainter, as on a printer
};

TEST(ChartRaster, SummaryMatchesDrawingEveryRow) {
    const std::vector<Case> cases = {
        {"eight channels, whole set", 8, 200000, 1600, 800, 0, 199999, 0.001, 20000},
        {"zoomed window", 4, 120000, 640, 480, 12345, 98765, 0.002, 3000},
        {"odd sizes", 3, 9000, 333, 211, 0, 8999, 0.01, 500},
        {"breakpoint on many rows", 2, 40000, 500, 300, 100, 39000, 0.0, 10},
        {"just above the threshold", 2, 4001, 1000, 300, 0, 4000, 0.01, 200},
        {"through QPainter", 3, 9000, 333, 211, 0, 8999, 0.01, 500, false},
    };
    for (const Case& c : cases) {
        gDirectPixels = c.directPixels;
        HistoryStore store;
        testing::makeRandomStore(store, c.channels, c.rows, 100u + static_cast<unsigned>(c.rows),
                                 c.errChance, c.breakEvery);
        store.viewFirst = c.first;
        store.viewLast = c.last;
        // Tight limits on one channel push many points and ERR lines far outside the chart.
        store.channels[0].displayUpper = 60;
        store.channels[0].displayLower = 55;
        // The index is built after the limits change and then shared by both detail levels, so
        // only the drawing path differs between the two images.
        MinMaxIndex index;
        index.update(store);
        const QImage full = render(store, c.w, c.h, &index, CurveDetail::EveryRow);
        const QImage summary = render(store, c.w, c.h, &index, CurveDetail::Automatic);
        const int64_t differing = differentPixels(full, summary);
        // At most one pixel in a thousand may differ. For example, 1600×800 is 1,280,000 pixels,
        // which allows 1,280.
        EXPECT_LE(differing * 1000, static_cast<int64_t>(c.w) * c.h) << c.name;
        std::printf("%s: %lld of %d pixels differ\n", c.name, static_cast<long long>(differing),
                    c.w * c.h);
        // Each channel alone: its pixel columns reach the same extremes.
        int worstOfCase = 0;
        // Axes and alarm lines are switched off so that no other drawing overwrites or adds pixels
        // in the channel's colour.
        store.showAxes = 0;
        store.showAlarmLines = 0;
        for (size_t j = 0; j < store.channels.size(); ++j) {
            // Only channel j is visible, so every pixel of its colour comes from its own curve and
            // not from a curve drawn over it.
            for (size_t k = 0; k < store.channels.size(); ++k)
                store.channels[k].visible = k == j;
            const QRgb colour = toQColor(store.channels[j].colour).rgb();
            const auto a =
                columnExtents(render(store, c.w, c.h, &index, CurveDetail::EveryRow), colour);
            const auto b =
                columnExtents(render(store, c.w, c.h, &index, CurveDetail::Automatic), colour);
            int worst = 0;
            for (size_t x = 0; x < a.size(); ++x) {
                // Both images must agree on whether a column holds any of the curve. Where they
                // do, the top and bottom may differ by at most one pixel.
                EXPECT_EQ(a[x].first < 0, b[x].first < 0) << c.name << " column " << x;
                worst = std::max({worst, std::abs(a[x].first - b[x].first),
                                  std::abs(a[x].second - b[x].second)});
            }
            EXPECT_LE(worst, 1) << c.name << " channel " << j;
            worstOfCase = std::max(worstOfCase, worst);
        }
        std::printf("%s: largest column extent difference %d px\n", c.name, worstOfCase);
    }
}

}  // namespace
}  // namespace durarodi
