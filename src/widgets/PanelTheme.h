// Colours and fixed places of the main window's panels while no skin is loaded.
#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QRect>
#include <cstdint>

namespace durarodi::PanelTheme {

// A colour of the settings (0x00BBGGRR, red in the low byte).
inline QColor fromColour(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline QColor barTop() {
    return QColor(0xf5, 0xf9, 0xfe);
}  // title bar gradient, top
inline QColor barBottom() {
    return QColor(0xd3, 0xe2, 0xf4);
}  // title bar gradient, bottom
inline QColor barEdge() {
    return QColor(0x8c, 0xa9, 0xd1);
}  // line under the title bar
inline QColor frame() {
    return QColor(0x2c, 0x5a, 0x9c);
}  // left, right and bottom bars
inline QColor frameText() {
    return QColor(0xf2, 0xf6, 0xfc);
}  // text on the bottom bar
inline QColor captionText() {
    return QColor(0x1b, 0x33, 0x57);
}  // captions on the title bar

// Fills `area` with the title bar's top-to-bottom gradient (the command bar and the property
// panel's title strip share it).
inline void fillBar(QPainter& p, const QRect& area) {
    QLinearGradient shade(0, area.top(), 0, area.bottom() + 1);
    shade.setColorAt(0, barTop());
    shade.setColorAt(1, barBottom());
    p.fillRect(area, shade);
}

// Title bar (design width 1000): window buttons at the right, anchored there when maximised.
inline constexpr int kWindowButtonWidth = 34;
inline constexpr int kWindowButtonHeight = 24;
inline QRect closeButtonRect() {
    return {1000 - kWindowButtonWidth, 0, kWindowButtonWidth, 24};
}
inline QRect maximizeButtonRect() {
    return {1000 - 2 * kWindowButtonWidth, 0, 34, 24};
}
inline QRect minimizeButtonRect() {
    return {1000 - 3 * kWindowButtonWidth, 0, 34, 24};
}
// The action buttons: one slot per visible button (each shown/hidden pair shares a slot).
inline constexpr int kFirstSlotX = 200;
inline constexpr int kSlotWidth = 70;
inline constexpr int kSlotTop = 6;
inline constexpr int kSlotHeight = 62;

// Bottom bar (design width 1000): the port text at the left, the time at the right.
inline QRect sysInfoRect() {
    return {10, 4, 200, 18};
}
inline QRect timeInfoRect() {
    return {770, 4, 220, 18};
}

}  // namespace durarodi::PanelTheme
