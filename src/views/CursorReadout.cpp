// Cursor readout texts and box placement, and the overlay drawn over the chart snapshot.
#include "views/CursorReadout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "history/NumberText.h"
#include "platform/LocalTime.h"
#include "views/ChartFrame.h"

namespace durarodi {

CursorReadout cursorReadout(const HistoryStore& store, CanvasPoint point, int chartW, int chartH,
                            UnitTable& units) {
    CursorReadout out;
    // rows becomes the shortest of sampleCount, the time array and every channel's samples, so row
    // r can be indexed in all of them.
    const int channels = std::min<int>(store.channelCount, static_cast<int>(store.channels.size()));
    int rows = std::min(store.sampleCount, static_cast<int>(store.sampleTimes.size()));
    for (int j = 0; j < channels; ++j)
        rows =
            std::min(rows, static_cast<int>(store.channels[static_cast<size_t>(j)].samples.size()));
    // An early return leaves inside false and the other fields at their defaults.
    if (rows < 1 || point.x < 0 || point.y < 0 || point.x >= chartW || point.y >= chartH)
        return out;
    const int first = std::max(store.viewFirst, 0);
    const int last = std::min(store.viewLast, rows - 1);
    if (first > last)
        return out;
    // step uses the full window length, as drawing does, so the row matches its drawn column. For
    // example, chartW 500 over 0..999 gives step 0.5, and x = 101 reads row 202.
    const double step = static_cast<double>(chartW) / (store.viewLast - store.viewFirst + 1);
    // Limiting r to last keeps it on a row that is present even when the window reaches past the
    // stored rows.
    const int r = std::min(first + static_cast<int>(std::trunc(point.x / step)), last);

    out.inside = true;
    out.row = r;
    out.cursorX = point.x;
    out.timeText = formatDateTime(store.sampleTimes[static_cast<size_t>(r)]);
    for (int j = 0; j < channels; ++j) {
        const ChannelRecord& c = store.channels[static_cast<size_t>(j)];
        out.valueTexts.push_back(sampleValueText(c.samples[static_cast<size_t>(r)]));
        char head[32];
        // Channel numbers are shown from 1; snprintf cuts the head at 31 bytes plus its
        // terminator.
        std::snprintf(head, sizeof head, "通道%d:", c.channelNumber + 1);
        out.lines.push_back(head + out.valueTexts.back() + units.unitText(c.unitCode));
    }
    out.lines.push_back(out.timeText);

    // One line per channel plus the time line; for example, 2 channels give 3 × 20 = 60 px.
    const int boxHeight = kReadoutLineHeight * (channels + 1);
    // Because the chart is wider than the box and x < chartW, a box moved left starts at x > 0.
    out.boxShown = chartW > kReadoutBoxWidth && chartH > boxHeight;
    int left = point.x;
    int top = point.y;
    // For example, chartW = 500 and x = 400 give 538 > 500, so the box starts at x = 262.
    if (left + kReadoutBoxWidth > chartW)
        left -= kReadoutBoxWidth;
    if (top + boxHeight > chartH)
        top -= boxHeight;
    out.box = {left, top, kReadoutBoxWidth, boxHeight};
    return out;
}

void drawCursorOverlay(Canvas& canvas, const CursorReadout& readout, int chartH,
                       Colour background) {
    if (!readout.inside)
        return;
    canvas.setPen(Pen{kCursorLineColour, 1, PenStyle::Solid});
    canvas.moveTo(readout.cursorX, 0);
    // Because the end pixel is left out, the line covers rows 0..chartH-1.
    canvas.lineTo(readout.cursorX, chartH);
    if (!readout.boxShown)
        return;
    // The fill comes before the texts so the old chart pixels do not show between the lines.
    canvas.fillRect(readout.box, background);
    const TextStyle style{0x000000, background, true};
    for (size_t i = 0; i < readout.lines.size(); ++i)
        canvas.drawText(readout.box.left,
                        readout.box.top + kReadoutLineHeight * static_cast<int>(i),
                        readout.lines[i], style);
}

}  // namespace durarodi
