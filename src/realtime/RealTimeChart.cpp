// Drawing the real-time chart: frame, curves with their gaps, value axes, readout, ticks.
#include "realtime/RealTimeChart.h"

#include <algorithm>
#include <cmath>

#include "history/ChannelTexts.h"
#include "platform/LocalTime.h"
#include "views/ChartFrame.h"

namespace durarodi {

namespace {

void drawFrame(Canvas& canvas, int w, int h, Colour background) {
    canvas.fillRect({0, 0, w, h}, background);
    canvas.setPen(Pen{});
    canvas.moveTo(0, 0);
    canvas.lineTo(w - 1, 0);
    canvas.lineTo(w - 1, h - 1);
    canvas.lineTo(0, h - 1);
}

void drawCurve(Canvas& canvas, int w, int h, const RealTimeRing& ring, const RealTimeChannel& c) {
    // Pixels per value unit: with h = 300 and a range of 0..150, scale = 2, so a value of 30 lands
    // at y = 300 - 60 = 240. An empty range makes scale infinite.
    const double scale = h / (c.rangeUpper - c.rangeLower);
    if (!std::isfinite(scale) || scale == 0)
        return;  // no usable range: the axis is drawn, the curve cannot be
    const Pen solid{c.colour, 1, PenStyle::Solid};
    const Pen dashed{c.colour, 1, PenStyle::Dashed};
    // The ring holds kRingSize slots; with w = 1000 and 500 slots, step = 2, so reading 9 ends at
    // x = 20.
    const double step = w / static_cast<double>(kRingSize);
    const int count = ring.realSampleCount;
    bool previousValid = false;
    int px = 0, py = 0;
    for (int k = 0; k < count; ++k) {
        const double v = c.values[static_cast<size_t>(ring.slotOf(k))];
        // Once the ring is full, the last reading is pinned to x = w, so rounding cannot leave a
        // gap at the right edge.
        const int x = (ring.full() && k == count - 1) ? w : toDevice((k + 1) * step);
        // Values at or below kNoValue mark a missing reading.
        if (v <= kNoValue) {
            if (previousValid) {
                canvas.setPen(dashed);
                canvas.moveTo(px, py);
                canvas.lineTo(px, h);
            }
            previousValid = false;
            continue;
        }
        const int y = toDevice(h - scale * (v - c.rangeLower));
        // The first reading has no predecessor, so it is drawn flat from the left edge.
        if (k == 0) {
            canvas.setPen(solid);
            canvas.moveTo(0, y);
            canvas.lineTo(x, y);
        } else if (previousValid) {
            canvas.setPen(solid);
            canvas.moveTo(px, py);
            canvas.lineTo(x, y);
        } else {
            // After a gap: from the x of the last missing reading at the new height.
            const int restart = toDevice(k * step);
            canvas.setPen(dashed);
            canvas.moveTo(restart, y);
            canvas.lineTo(restart, h);
            canvas.setPen(solid);
            canvas.moveTo(restart, y);
            canvas.lineTo(x, y);
        }
        // The last drawn point is kept, so the next reading joins it or a following gap drops from
        // it.
        px = x;
        py = y;
        previousValid = true;
    }
}

// Takes the ring by reference because it moves ring.cursorX.
void drawReadout(Canvas& canvas, int w, int h, RealTimeRing& ring, UnitTable& units) {
    const double step = w / static_cast<double>(kRingSize);
    const double newest = ring.realSampleCount * step;
    // When cursorX is -1 or at or beyond the newest reading, it is snapped there. With w = 1000
    // and 120 readings, newest = 240, so a cursor at 300 moves to 240.
    if (ring.cursorX == -1.0 || newest <= ring.cursorX)
        ring.cursorX = newest;
    const int x = toDevice(ring.cursorX);
    canvas.setPen(Pen{});
    canvas.moveTo(x, 0);
    canvas.lineTo(x, h);

    double textX = ring.cursorX;
    // With w = 1000, a cursor at 900 gives 900 + 138 > 1000, so the text starts at 762.
    if (ring.cursorX + kRealReadoutShift > w)
        textX -= kRealReadoutShift;
    double textY = ring.readoutY;
    // readoutY <= 0 means unset: with h = 400 the text starts at 160. Within 60 px of the bottom
    // it moves up by 60.
    if (textY <= 0)
        textY = h / 2 - 40;
    else if (textY > h - 60)
        textY -= 60;
    const TextStyle style{0x000000, ring.realBackground, true};
    // The text follows ring.cursorSlot, set elsewhere, not the pixel position of the line.
    const std::vector<std::string> lines = readoutLines(ring, ring.cursorSlot, units);
    for (size_t i = 0; i < lines.size(); ++i)
        canvas.drawText(toDevice(textX),
                        toDevice(textY) + static_cast<int>(i) * kRealReadoutLineHeight, lines[i],
                        style);
}

}  // namespace

// Drawing order sets what covers what: frame, then curves, then axes over them, then the readout,
// with the ticks last.
void drawRealChart(Canvas& canvas, int w, int h, RealTimeRing& ring, UnitTable& units) {
    drawFrame(canvas, w, h, ring.realBackground);
    if (ring.realSampleCount > 0) {
        for (const RealTimeChannel& c : ring.channels)
            if (c.visible)
                drawCurve(canvas, w, h, ring, c);
    }
    if (ring.showRealAxes) {
        for (size_t k = 0; k < ring.channels.size(); ++k) {
            const RealTimeChannel& c = ring.channels[k];
            if (c.visible)
                drawValueAxis(canvas, static_cast<int>(k), h, c.rangeUpper, c.rangeLower,
                              Pen{c.colour, 1, PenStyle::Solid}, ring.realBackground);
        }
    }
    if (ring.showRealValues && ring.realSampleCount > 0)
        drawReadout(canvas, w, h, ring, units);
    canvas.setPen(Pen{});
    // Integer division: with w = 1005 the ticks fall at 0, 100, 201, 301 and so on.
    for (int k = 0; k < kRealTickCount; ++k) {
        const int x = k * w / kRealTickCount;
        canvas.moveTo(x, h - 1);
        canvas.lineTo(x, h - 11);
    }
}

// With w = 1000, step is 2, so x = 37 gives k = 18; with only 10 readings that becomes 9, and a
// negative x becomes 0. slotOf then turns the oldest-first index into a ring slot.
int pointerSlot(const RealTimeRing& ring, double x, int w) {
    if (ring.realSampleCount <= 0 || w <= 0)
        return -1;
    const double step = w / static_cast<double>(kRingSize);
    const double k = std::trunc(x / step);
    const int limited = k >= ring.realSampleCount - 1 ? ring.realSampleCount - 1
                        : k <= 0                      ? 0
                                                      : static_cast<int>(k);
    return ring.slotOf(limited);
}

std::vector<std::string> readoutLines(const RealTimeRing& ring, int slot, UnitTable& units) {
    std::vector<std::string> lines;
    // An out-of-range slot yields no lines, not even the time.
    if (slot < 0 || slot >= kRingSize)
        return lines;
    // Every channel is listed, whether visible or not.
    for (const RealTimeChannel& c : ring.channels)
        lines.push_back(channelNameText(c.channelNumber) + ":" +
                        realValueText(c.values[static_cast<size_t>(slot)]) +
                        units.unitText(c.unitCode));
    lines.push_back(formatDateTime(ring.readingTimes[static_cast<size_t>(slot)]));
    return lines;
}

}  // namespace durarodi
