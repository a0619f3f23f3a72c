// The parts of a chart drawn before its curves: background, frame, time ticks and value axes.
#pragma once

#include <string>

#include "views/Canvas.h"

namespace durarodi {

// A coordinate on its way to the device: truncated toward zero, NaN made 0 and magnitudes held
// inside +-kCoordinateLimit (far enough off any chart that the visible part of a line does not
// move, near enough that the int conversion and the rasteriser stay exact).
inline constexpr double kCoordinateLimit = 67108864.0;  // 2^26
int toDevice(double coordinate);

// "%.1f" of a value.
std::string formatValue(double value);

// Fills (0, 0, w, h) with `background`, draws the frame through (0,0), (w-1,0), (w-1,h-1),
// (0,h-1), (0,0) with the default pen, and four time ticks upward from y = h-1 at
// x = 0, s, 2s, 3s with s = (w-1)/4: the middle one (2s) 15 px long, the others 10.
void drawChartFrame(Canvas& canvas, int w, int h, Colour background);

// The value axis of the chart's k-th channel (k counts every channel, shown or not):
// X = 65 + 60k; bracket (X-5,0) -> (X-15,0) -> (X-15,h-1) -> (X-5,h-1) and ticks from X-15 to
// X-5 at y = h/2, h/4, 3h/4 with `pen`; then the labels "%.1f" at x = X in black on
// `background`: upper at y = 1, lower at h-17, the middle at h/2-8, three quarters at h/4-8
// and one quarter at 3h/4-8 (integer divisions of h).
void drawValueAxis(Canvas& canvas, int k, int h, double upper, double lower, const Pen& pen,
                   Colour background);

}  // namespace durarodi
