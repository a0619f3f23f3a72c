// Background, frame, time ticks and value axes shared by the history and real-time charts.
#include "views/ChartFrame.h"

#include <cmath>

#include "history/NumberText.h"

namespace durarodi {

int toDevice(double coordinate) {
    if (std::isnan(coordinate))
        return 0;
    if (coordinate > kCoordinateLimit)
        return static_cast<int>(kCoordinateLimit);
    if (coordinate < -kCoordinateLimit)
        return -static_cast<int>(kCoordinateLimit);
    return static_cast<int>(coordinate);
}

std::string formatValue(double value) { return oneDecimalText(value); }

void drawChartFrame(Canvas& canvas, int w, int h, Colour background) {
    canvas.fillRect({0, 0, w, h}, background);
    canvas.setPen(Pen{});
    canvas.moveTo(0, 0);
    // Each lineTo leaves out its end pixel, so each side stops short of the corner where the next
    // side begins. The last lineTo back to (0, 0) closes the frame, because the first side already
    // drew that pixel.
    canvas.lineTo(w - 1, 0);
    canvas.lineTo(w - 1, h - 1);
    canvas.lineTo(0, h - 1);
    canvas.lineTo(0, 0);
    // For example, w = 401 gives s = 100 and ticks at x = 0, 100, 200 and 300; the loop stops at i
    // = 3, so x = w-1 gets no tick.
    const double s = (w - 1) * 0.25;
    for (int i = 0; i < 4; ++i) {
        const int x = toDevice(i * s);
        const int length = i == 2 ? 15 : 10;
        canvas.moveTo(x, h - 1);
        // The end pixel is left out, so a 10 px tick covers rows h-1 up to h-10.
        canvas.lineTo(x, h - 1 - length);
    }
}

void drawValueAxis(Canvas& canvas, int k, int h, double upper, double lower, const Pen& pen,
                   Colour background) {
    // For example, k = 0 gives X = 65 and k = 2 gives X = 185; the bracket sits 5 to 15 px left of
    // the labels.
    const int X = 65 + 60 * k;
    canvas.setPen(pen);
    canvas.moveTo(X - 5, 0);
    canvas.lineTo(X - 15, 0);
    canvas.lineTo(X - 15, h - 1);
    canvas.lineTo(X - 5, h - 1);
    for (int y : {h / 2, h / 4, 3 * h / 4}) {
        canvas.moveTo(X - 15, y);
        canvas.lineTo(X - 5, y);
    }
    const TextStyle style{0x000000, background, true};
    const double span = upper - lower;
    // For example, h = 400, upper = 100 and lower = 0 give "100.0" at y = 1, "0.0" at 383, "50.0"
    // at 192, "75.0" at 92 and "25.0" at 292.
    canvas.drawText(X, 1, formatValue(upper), style);
    canvas.drawText(X, h - 17, formatValue(lower), style);
    canvas.drawText(X, h / 2 - 8, formatValue(lower + span * 0.5), style);
    canvas.drawText(X, h / 4 - 8, formatValue(lower + span * 0.75), style);
    canvas.drawText(X, 3 * h / 4 - 8, formatValue(lower + span * 0.25), style);
}

}  // namespace durarodi
