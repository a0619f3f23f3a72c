// Line drawings for the chart buttons and page tabs, 20 x 20 pixels.
#include "views/ui/HistoryIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace durarodi {
namespace {

// Every painter below draws in this 20 by 20 pixel square, so its coordinates stay between 0 and
// 20.
constexpr int kSize = 20;
const QColor kInk(0x2c, 0x5a, 0x9c);

// Gives each icon the same start: a transparent pixmap, antialiasing, and a 1.6-wide round-capped
// pen in kInk. The painter function then adds its own lines on top.
QIcon draw(void (*paint)(QPainter&)) {
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paint(p);
    return QIcon(picture);
}

// The pointer of button 0 ("正常"): a closed outline filled white, so it also shows up on dark
// backgrounds.
void arrow(QPainter& p) {
    QPainterPath path;
    path.moveTo(6, 3);
    path.lineTo(6, 16);
    path.lineTo(9.5, 12.5);
    path.lineTo(12.5, 17.5);
    path.lineTo(14.5, 16.5);
    path.lineTo(11.5, 11.5);
    path.lineTo(16, 11.5);
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(path);
}

// A 10-pixel lens centred at (8, 8) with a plus sign inside and a handle running to the lower
// right.
void magnifier(QPainter& p) {
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.drawLine(QPointF(11.5, 11.5), QPointF(17, 17));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
}

// A cross through the centre (10, 10). Each heads entry is an open three-point arrowhead whose
// middle point is the tip at one end of the cross.
void hand(QPainter& p) {
    p.drawLine(QPointF(10, 2), QPointF(10, 18));
    p.drawLine(QPointF(2, 10), QPointF(18, 10));
    const QPointF heads[4][3] = {{{7, 5}, {10, 2}, {13, 5}},
                                 {{7, 15}, {10, 18}, {13, 15}},
                                 {{5, 7}, {2, 10}, {5, 13}},
                                 {{15, 7}, {18, 10}, {15, 13}}};
    for (const auto& h : heads)
        p.drawPolyline(h, 3);
}

// A sheet with two text lines and a small lens over its lower right corner.
void query(QPainter& p) {
    p.drawRect(QRectF(2.5, 3.5, 11, 13));
    p.drawLine(QPointF(5, 7), QPointF(11, 7));
    p.drawLine(QPointF(5, 10), QPointF(9, 10));
    p.drawEllipse(QRectF(10, 10, 6, 6));
    p.drawLine(QPointF(15, 15), QPointF(18, 18));
}

void disk(QPainter& p) {
    p.drawRect(QRectF(3, 3, 14, 14));
    p.drawRect(QRectF(6, 3, 8, 5));
    p.drawRect(QRectF(6, 11, 8, 6));
}

void printer(QPainter& p) {
    p.drawRect(QRectF(6, 2.5, 8, 5));
    p.drawRect(QRectF(2.5, 7.5, 15, 7));
    p.drawRect(QRectF(6, 12, 8, 6));
    p.drawLine(QPointF(14.5, 10), QPointF(15.5, 10));
}

void curve(QPainter& p) {
    p.drawLine(QPointF(3, 2), QPointF(3, 17));
    p.drawLine(QPointF(3, 17), QPointF(18, 17));
    p.drawPolyline(QPolygonF({{4, 13}, {8, 8}, {11, 11}, {17, 4}}));
}

void list(QPainter& p) {
    p.drawRect(QRectF(2.5, 3.5, 15, 13));
    for (double y : {7.5, 10.5, 13.5})
        p.drawLine(QPointF(2.5, y), QPointF(17.5, y));
    p.drawLine(QPointF(7, 3.5), QPointF(7, 16.5));
}

}  // namespace

// The table follows the header's button order, so k = 2 draws hand. Any k outside 0..5 gets a null
// QIcon instead of reading past the table.
QIcon chartButtonIcon(int k) {
    static void (*const painters[])(QPainter&) = {arrow, magnifier, hand, query, disk, printer};
    if (k < 0 || k >= 6)
        return {};
    return draw(painters[k]);
}

// Page 0 gets the curve picture; any other value, not just 1, gets the list picture.
QIcon historyTabIcon(int page) {
    return draw(page == 0 ? curve : list);
}

}  // namespace durarodi
