// Layout rules of the main window.
#include "app/ui/MainLayout.h"

#include <algorithm>
#include <cmath>

namespace durarodi::MainLayout {

QSize initialSize(const PanelMetrics& m) {
    // With the defaults this gives 1000 x (26 + 600 + 72) = 1000 x 698.
    return {m.titleWidth, m.bottomHeight + m.leftHeight + m.titleHeight};
}

PanelRects panelRects(QSize client, const PanelMetrics& m, bool maximised, bool propertyVisible) {
    const int W = client.width();
    const int H = client.height();
    const int T = m.titleHeight;
    const int B = m.bottomHeight;
    PanelRects r;
    r.title = QRect(0, 0, W, T);
    if (maximised) {
        // When maximised, the left and right bars fill the height between the title and bottom
        // bars: H - B - T.
        r.left = QRect(0, T, m.leftWidth, H - B - T);
        r.bottom = QRect(0, H - B, W, B);
        r.right = QRect(W - m.rightWidth, T, m.rightWidth, H - B - T);
    } else {
        // When restored, the bottom bar keeps its design width but stays pinned to the client's
        // bottom edge at H - B.
        r.bottom = QRect(0, H - B, m.bottomWidth, B);
        r.right = QRect(W - m.rightWidth, T, m.rightWidth, m.rightHeight);
        r.left = QRect(0, T, m.leftWidth, m.leftHeight);
    }
    // A one-pixel gap is left on each side, so the panel starts at Lw + 1, T + 1 and loses 2
    // pixels of height.
    r.property = QRect(m.leftWidth + 1, T + 1, m.propertyWidth, H - B - T - 2);
    // With the defaults, the visible panel gives x = 260 + 6 + 2 = 268 and a hidden one gives 7.
    // At W = 1000 the data width is then 1000 - 6 - 268 - 1 = 725.
    const int x = propertyVisible ? m.propertyWidth + m.leftWidth + 2 : m.leftWidth + 1;
    r.dataWindow = QRect(x, T + 1, W - m.rightWidth - x - 1, H - B - T - 2);
    return r;
}

QRect elementRect(const QRect& designRect, int clientWidth, int barDesignWidth, bool maximised) {
    if (!maximised)
        return designRect;
    // For example, a client 1600 wide with a bar designed at 1000 moves the element 600 to the
    // right.
    return designRect.translated(clientWidth - barDesignWidth, 0);
}

QRegion roundedRegion(QSize size, int ellipseWidth, int ellipseHeight) {
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    // Corner radii, never more than half the side they sit on.
    const double rx = std::min(ellipseWidth, w) / 2.0;
    // rx stays fractional while ry is whole rows. The defaults 8 x 10 give rx = 4.0 and ry = 5. If
    // ry is 0 the loop is skipped and the whole rectangle is kept.
    const int ry = std::min(ellipseHeight, h) / 2;
    QRegion region(0, ry, w, h - 2 * ry);
    // Each of the top ry rows, and its mirror row at the bottom, is inset by the ellipse's
    // horizontal gap at the row's centre. For y = 0 with the defaults: dy = 4.5, across = 4 *
    // sqrt(1 - 20.25 / 25) ≈ 1.74, so inset = lround(2.26) = 2.
    for (int y = 0; y < ry; ++y) {
        // Distance of this pixel row's centre from the ellipse's horizontal axis.
        const double dy = ry - (y + 0.5);
        const double across = rx * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (double(ry) * ry)));
        const int inset = static_cast<int>(std::lround(rx - across));
        region += QRect(inset, y, w - 2 * inset, 1);
        region += QRect(inset, h - 1 - y, w - 2 * inset, 1);
    }
    return region;
}

}  // namespace durarodi::MainLayout
