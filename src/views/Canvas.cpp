// The canvas's default polyline: one lineTo per point after the first.
#include "views/Canvas.h"

namespace durarodi {

void Canvas::polyline(const CanvasPoint* points, size_t count) {
    if (count == 0)
        return;
    moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i)
        lineTo(points[i].x, points[i].y);
}

}  // namespace durarodi
