// Chart drawing figures: full and summarised redraws, their pixel difference, zoom and drag steps.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "views/ChartInteraction.h"
#include "views/CursorReadout.h"
#include "views/CurveChart.h"
#include "views/TimeLabels.h"
#include "views/WindowStatistics.h"
#include "views/ui/QtCanvas.h"

using namespace durarodi;

namespace {

// The chart's pixel size and channel count. The pixel-difference fraction divides by kWidth *
// kHeight, which is 1,280,000 pixels.
constexpr int kWidth = 1600;
constexpr int kHeight = 800;
constexpr int kChannels = 8;

// Runs the work once and returns the wall-clock time it took in milliseconds, measured on the
// steady clock.
double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The best of `runs` timings: the machine is shared, and the best run is the one least
// disturbed by other work.
double bestMs(int runs, const std::function<void()>& work) {
    // Starts far above any real timing so the first run always replaces it. With runs of 0 the
    // caller would get 1e300 back.
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, millisecondsOf(work));
    return best;
}

// Eight channels in tenths with ERR readings now and then and a gap (breakpoint) every ~5000
// rows. Noisy: random walks that move 0.75 units per row on average and an ERR reading in 2000,
// so every pixel column of a large window spans much of the chart and many drop out of it (the
// worst case for drawing). Smooth: slow waves with a little noise, like temperatures, and an
// ERR reading in 50000.
bool gNoisy = true;

// The fixed seed gives the same rows for the same row count and gNoisy, so the full and summarised
// renders compare identical data. The timestamp loop and the sample loop share one generator, so
// their order of draws matters.
void fillStore(HistoryStore& store, int rows) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // assign replaces any channels already in the store with fresh default records.
    store.channels.assign(kChannels, ChannelRecord{});
    store.channelCount = kChannels;
    store.sampleTimes.resize(static_cast<size_t>(rows));
    int64_t t = 1700000000;
    for (int r = 0; r < rows; ++r) {
        // Each row comes 60 s after the last, but with chance 0.0002 it comes 3600 s after. The
        // gap test below then records that row index as a breakpoint.
        t += unit(rng) < 0.0002 ? 3600 : 60;
        store.sampleTimes[static_cast<size_t>(r)] = t;
        if (r > 0 && t - store.sampleTimes[static_cast<size_t>(r - 1)] > 60)
            store.breakpoints.push_back(r);
    }
    for (int j = 0; j < kChannels; ++j) {
        ChannelRecord& c = store.channels[static_cast<size_t>(j)];
        c.channelNumber = j;
        c.colour = channelColour(j);
        c.rangeLower = c.displayLower = -20;
        c.rangeUpper = c.displayUpper = 120;
        c.alarmLower = 0;
        c.alarmUpper = 100;
        c.samples.resize(static_cast<size_t>(rows));
        // The starting level spreads the channels apart: 10 for channel 0 up to 94 for channel 7.
        double level = 10 + 12 * j;
        for (int r = 0; r < rows; ++r) {
            if (gNoisy)
                level = std::clamp(level + (unit(rng) - 0.5) * 3, -30.0, 130.0);
            else
                level = 10 + 12 * j + 8 * std::sin(r * 6.283 / (20000 + 3000 * j)) +
                        (unit(rng) - 0.5) * 0.4;
            const double errChance = gNoisy ? 0.0005 : 0.00002;
            // The int cast truncates to tenths toward zero: 12.37 becomes 12.3 and -1.27 becomes
            // -1.2. The ERR draw happens on every row either way.
            c.samples[static_cast<size_t>(r)] =
                unit(rng) < errChance ? kErrValue : static_cast<int>(level * 10) / 10.0;
        }
    }
    // The view window starts as the whole store, from row 0 to rows - 1.
    store.sampleCount = rows;
    store.viewFirst = 0;
    store.viewLast = rows - 1;
}

// The painter is created here and ends when the function returns, which finishes the image.
// directPixels goes to QtCanvas; false is the mode that the printout describes as one
// QPainter::drawLine per line.
void render(QImage& image, const HistoryStore& store, const MinMaxIndex* index, CurveDetail detail,
            bool directPixels = true) {
    QPainter painter(&image);
    QtCanvas canvas(painter, directPixels);
    drawChart(canvas, image.width(), image.height(), store, index, detail);
}

// Compares the images as 32-bit QRgb values, scanline by scanline. It takes the size from a, so b
// must be at least as large; every caller passes two kWidth x kHeight RGB32 images.
int64_t differentPixels(const QImage& a, const QImage& b) {
    int64_t n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            n += p[x] != q[x];
    }
    return n;
}

// Largest difference, over pixel columns, of the top or bottom pixel of `colour`.
int extentDifference(const QImage& a, const QImage& b, QRgb colour) {
    // A column where the colour shows in only one image counts as the full image height. A column
    // where it shows in neither contributes 0, since -1 minus -1 is 0.
    int worst = 0;
    for (int x = 0; x < a.width(); ++x) {
        // -1 means the colour has not been seen yet in this column of that image.
        int ta = -1, ba = -1, tb = -1, bb = -1;
        for (int y = 0; y < a.height(); ++y) {
            if (a.pixel(x, y) == colour) {
                ta = ta < 0 ? y : ta;
                ba = y;
            }
            if (b.pixel(x, y) == colour) {
                tb = tb < 0 ? y : tb;
                bb = y;
            }
        }
        if ((ta < 0) != (tb < 0))
            worst = std::max(worst, a.height());
        else
            worst = std::max({worst, std::abs(ta - tb), std::abs(ba - bb)});
    }
    return worst;
}

// Takes every call and draws nothing: the cost of the chart code without the rasteriser.
class NullCanvas : public Canvas {
public:
    void fillRect(const CanvasRect&, Colour) override {}
    void rectOutline(const CanvasRect&) override {}
    void setPen(const Pen&) override {}
    void moveTo(int, int) override {}
    // The counters add 1 per lineTo and count per polyline. That makes lines the number of line
    // ends the chart code emitted.
    void lineTo(int, int) override { ++lines; }
    void polyline(const CanvasPoint*, size_t count) override { lines += count; }
    void setFont(const FontSpec&) override {}
    // Returns a default-constructed size, so any layout that depends on text sizes sees empty
    // text.
    CanvasSize textSize(std::string_view) override { return {}; }
    void drawText(int, int, std::string_view, const TextStyle&) override {}
    void drawTextClipped(const CanvasRect&, std::string_view, const TextStyle&) override {}
    size_t lines = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform so the program runs without a display. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // --png needs the output folder as a second argument, hence argc > 2.
    if (argc > 2 && std::string(argv[1]) == "--png") {
        // The summarised chart of 10^5 smooth rows, a zoomed one with a cursor readout, as PNGs
        // in the given folder, to look at.
        gNoisy = false;
        HistoryStore store;
        fillStore(store, 100000);
        CurveChart chart;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        auto draw = [&] {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            chart.draw(canvas, kWidth, kHeight, store);
        };
        draw();
        const std::string dir = argv[2];
        image.save(QString::fromStdString(dir + "/chart-all.png"));
        // Zooms to the pixel rectangle from (400, 200) to (700, 500). The statistics are then
        // recomputed with the chart's own index before the redraw.
        applyZoom(store, 400, 200, 700, 500, kWidth, kHeight);
        recomputeWindowStatistics(store, &chart.index());
        draw();
        UnitTable units;
        const CursorReadout readout = cursorReadout(store, {1500, 700}, kWidth, kHeight, units);
        {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            // A second painter draws the cursor overlay over the zoomed chart. The draw lambda's
            // painter has already ended by this point.
            drawCursorOverlay(canvas, readout, kHeight, store.chartBackground);
        }
        image.save(QString::fromStdString(dir + "/chart-zoomed.png"));
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--profile") {
        // Summarised redraws of the 10^6-row chart in a loop, for a profiler ("--profile smooth"
        // for the smooth data).
        gNoisy = !(argc > 2 && std::string(argv[2]) == "smooth");
        HistoryStore store;
        fillStore(store, 1000000);
        CurveChart chart;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        // A fresh painter and canvas on each of the 1000 passes, all drawing into one image.
        for (int i = 0; i < 1000; ++i) {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            chart.draw(canvas, kWidth, kHeight, store);
        }
        return 0;
    }
    // The whole table, the index memory line and the interaction figures run twice: first on noisy
    // data, then on smooth.
    for (bool noisy : {true, false}) {
        gNoisy = noisy;
        std::printf(
            "\n== %s data: chart %d x %d px, %d channels, every row vs summarised per pixel "
            "column\n\n",
            noisy ? "noisy" : "smooth", kWidth, kHeight, kChannels);
        std::printf("%9s %10s %11s %11s %9s %14s %12s %10s\n", "rows", "index ms", "full ms",
                    "summary ms", "speed-up", "pixels differ", "fraction", "extent px");
        // Ends up owning the 10^6-row store and its index, which are moved out of the loop for the
        // interaction figures.
        auto bigStore = std::make_unique<HistoryStore>();
        MinMaxIndex bigIndex;
        for (int rows : {10000, 100000, 1000000}) {
            auto owned = std::make_unique<HistoryStore>();
            HistoryStore& store = *owned;
            fillStore(store, rows);
            MinMaxIndex index;
            const double indexMs = bestMs(3, [&] {
                // Invalidating first makes every timed run a full rebuild rather than an update
                // with nothing to do.
                index.invalidate();
                index.update(store);
            });
            QImage full(kWidth, kHeight, QImage::Format_RGB32);
            QImage summary(kWidth, kHeight, QImage::Format_RGB32);
            // A single run at 10^6 rows, where an every-row redraw is the slowest case.
            const int fullRuns = rows >= 1000000 ? 1 : 3;
            const double fullMs =
                bestMs(fullRuns, [&] { render(full, store, &index, CurveDetail::EveryRow); });
            const double summaryMs =
                bestMs(9, [&] { render(summary, store, &index, CurveDetail::Automatic); });
            // Counted before the next render, which overwrites full with the drawLine variant.
            const int64_t differing = differentPixels(full, summary);
            const double painterMs =
                bestMs(1, [&] { render(full, store, &index, CurveDetail::EveryRow, false); });
            std::printf(
                "  (every row with one QPainter::drawLine per line: %.1f ms, %.0fx the summary)\n",
                painterMs, painterMs / summaryMs);
            NullCanvas null;
            const double coreMs = bestMs(9, [&] {
                // Reset in each run, so the printed count is that of the last run.
                null.lines = 0;
                drawChart(null, kWidth, kHeight, store, &index, CurveDetail::Automatic);
            });
            std::printf("  (summary without rasterising: %.2f ms, %zu line ends)\n", coreMs,
                        null.lines);
            // Each channel alone, without axes, for the per-column extents.
            int extent = 0;
            // Axes and alarm lines are off, and the channels are shown one at a time. That way
            // only one curve's pixels can match the colour, and no other curve hides it.
            store.showAxes = 0;
            store.showAlarmLines = 0;
            for (int j = 0; j < kChannels; ++j) {
                for (int k = 0; k < kChannels; ++k)
                    store.channels[static_cast<size_t>(k)].visible = k == j;
                render(full, store, &index, CurveDetail::EveryRow);
                render(summary, store, &index, CurveDetail::Automatic);
                extent = std::max(
                    extent, extentDifference(full, summary, toQColor(channelColour(j)).rgb()));
            }
            std::printf("%9d %10.2f %11.1f %11.2f %8.0fx %14lld %12.6f %10d\n", rows, indexMs,
                        fullMs, summaryMs, fullMs / summaryMs, static_cast<long long>(differing),
                        static_cast<double>(differing) / (kWidth * kHeight), extent);
            // Puts back visibility, axes and alarm lines, which the extent loop turned off, before
            // the store moves to bigStore.
            if (rows == 1000000) {
                for (auto& c : store.channels)
                    c.visible = 1;
                store.showAxes = store.showAlarmLines = 1;
                bigStore = std::move(owned);
                bigIndex = std::move(index);
            }
        }
        HistoryStore& big = *bigStore;
        // The samples figure assumes 8 channels of 8-byte values over 10^6 rows: 64,000,000 bytes,
        // about 61.0 MiB.
        std::printf("\nindex memory at 10^6 rows: %.1f MiB (the samples themselves: %.1f MiB)\n",
                    bigIndex.memoryBytes() / 1048576.0, 8.0 * 8 * 1000000 / 1048576.0);

        // Interaction on the 10^6-row set, each step with what the window does after it:
        // statistics, time labels and a full redraw.
        CurveChart chart;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        auto redraw = [&] {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            chart.draw(canvas, kWidth, kHeight, big);
        };
        // The first draw builds chart.index(), which the indexed statistics and every step below
        // depend on.
        redraw();  // builds the chart's own index
        const double statsPlain = bestMs(5, [&] { recomputeWindowStatistics(big); });
        const double statsIndexed =
            bestMs(5, [&] { recomputeWindowStatistics(big, &chart.index()); });
        std::printf(
            "window statistics over 10^6 rows: %.2f ms reading every row, %.3f ms with the index\n",
            statsPlain, statsIndexed);
        // Each step runs in the order given: the change, then statistics, then time labels, then
        // the redraw.
        auto step = [&](const std::function<void()>& change) {
            change();
            recomputeWindowStatistics(big, &chart.index());
            const TimeLabelTexts labels = refreshTimeLabels(big);
            (void)labels;
            redraw();
        };
        std::vector<double> zoomMs;
        resetZoom(big);
        // All six zooms apply the same pixel rectangle to the current window, so it narrows on
        // each step. The printed row count is the one left after the sixth.
        for (int i = 0; i < 6; ++i)
            zoomMs.push_back(millisecondsOf(
                [&] { step([&] { applyZoom(big, 200, 100, 1400, 700, kWidth, kHeight); }); }));
        std::printf("zoom steps (10^6 rows -> %d rows): ", big.viewLast - big.viewFirst + 1);
        for (double t : zoomMs)
            std::printf("%.2f ", t);
        std::printf("ms\n");
        resetZoom(big);
        // A window of rows 100000 to 899999 inclusive: 800,000 rows.
        big.viewFirst = 100000;
        big.viewLast = 899999;
        const double dragMs = bestMs(21, [&] {
            // Each run drags 10 px left, so the window keeps moving across the 21 runs instead of
            // repeating one position.
            step([&] { applyDragStep(big, {500, 300}, {490, 300}); });
        });
        std::printf(
            "drag step on an 800000-row window (statistics, labels, redraw): %.2f ms best of 21\n",
            dragMs);
        resetZoom(big);
        // Every timed run resets from a window that is already whole, so this measures the reset
        // path plus statistics, labels and redraw over all 10^6 rows.
        const double resetMs = bestMs(5, [&] { step([&] { resetZoom(big); }); });
        std::printf("reset (all 10^6 rows, statistics, labels, redraw): %.2f ms best of 5\n",
                    resetMs);
    }
    return 0;
}
