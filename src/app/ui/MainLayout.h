// The main window's layout rules as pure functions: panel rectangles, start size, window shape.
#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

namespace durarodi {

// Sizes of the panels as their skins give them; these defaults are the look without a skin.
struct PanelMetrics {
    int titleWidth = 1000;    // T-bar design width
    int titleHeight = 72;     // T
    int leftWidth = 6;        // Lw
    int leftHeight = 600;     // Lh
    int rightWidth = 6;       // Rw
    int rightHeight = 600;    // Rh
    int bottomWidth = 1000;   // Bw
    int bottomHeight = 26;    // B
    int propertyWidth = 260;  // P
};

// Where every panel goes for one client size.
struct PanelRects {
    QRect title;
    QRect left;
    QRect right;
    QRect bottom;
    QRect property;
    QRect dataWindow;  // the real-time window and the history window share it
};

namespace MainLayout {

// The window's size at start: title bar width x (bottom + left + title heights).
QSize initialSize(const PanelMetrics& m);

// Panel rectangles for client size W x H. Maximised: the title, left, bottom and right bars span
// the client area; restored: they keep their design sizes. The data windows start at
// P + Lw + 2 while the property panel is visible, else at Lw + 1.
PanelRects panelRects(QSize client, const PanelMetrics& m, bool maximised, bool propertyVisible);

// A bar element's place: its design rectangle, shifted right by (client width - design width of
// its bar) while maximised, so elements anchored at the right edge stay there.
QRect elementRect(const QRect& designRect, int clientWidth, int barDesignWidth, bool maximised);

// The window's shape: a rectangle of the given size with rounded corners, each corner an
// ellipse ellipseWidth wide and ellipseHeight high (as a rounded-rectangle region is built).
QRegion roundedRegion(QSize size, int ellipseWidth = 8, int ellipseHeight = 10);

}  // namespace MainLayout
}  // namespace durarodi
