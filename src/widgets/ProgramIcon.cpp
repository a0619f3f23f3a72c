// Drawing of the program's icon.
#include "widgets/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace durarodi {

namespace {

// Every coordinate is a fraction of size, so the same picture scales to each requested pixel size.
// The pixmap starts transparent so the corners outside the rounded body stay clear.
QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF body(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    shade.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    shade.setColorAt(1, QColor(0x1d, 0x4e, 0x9a));
    p.setPen(QPen(QColor(0x15, 0x3a, 0x75), s / 32));
    p.setBrush(shade);
    p.drawRoundedRect(body, s * 0.16, s * 0.16);

    const QRectF screen(s * 0.18, s * 0.2, s * 0.64, s * 0.46);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xee, 0xf6, 0xff));
    p.drawRoundedRect(screen, s * 0.05, s * 0.05);

    QPainterPath curve;
    curve.moveTo(screen.left() + s * 0.04, screen.bottom() - s * 0.1);
    curve.cubicTo(screen.left() + s * 0.2, screen.top() - s * 0.02, screen.left() + s * 0.34,
                  screen.bottom() + s * 0.04, screen.right() - s * 0.04, screen.top() + s * 0.1);
    // The pen width is s/16 but never under one pixel: 1.0 at size 16 and 8.0 at size 128.
    p.setPen(QPen(QColor(0xe0, 0x4b, 0x2c), qMax<qreal>(1.0, s / 16), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9f, 0xe8, 0x7a));
    const qreal led = s * 0.09;
    // Three dots of width 0.09 × size sit at x = 0.24, 0.44 and 0.64 of the size, in a row at 0.74
    // of the height.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(s * 0.24 + i * s * 0.2, s * 0.74, led, led));
    return pixmap;
}

}  // namespace

QIcon programIcon() {
    QIcon icon;
    // One pixmap per listed size lets QIcon pick the closest one wherever the icon is drawn.
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(drawIcon(size));
    return icon;
}

}  // namespace durarodi
