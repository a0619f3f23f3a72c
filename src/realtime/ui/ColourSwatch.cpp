// The colour swatch: painting and choosing.
#include "realtime/ui/ColourSwatch.h"

#include <QMouseEvent>
#include <QPainter>

#include "views/ui/ColourValue.h"
#include "views/ui/QtCanvas.h"
#include "views/ui/UserChoices.h"

namespace durarodi {

ColourSwatch::ColourSwatch(Colour colour, QWidget* parent) : QWidget(parent), colour_(colour) {
    // The tooltip tells the user to double-click to choose a colour.
    setMinimumSize(60, 22);
    setToolTip(QStringLiteral("双击选择颜色"));
}

void ColourSwatch::setColour(Colour colour) {
    // colourChanged is emitted on every call, even when the colour is the same.
    colour_ = colour;
    update();
    emit colourChanged(colour);
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(colour_));
    painter.setPen(palette().color(QPalette::Mid));
    // The frame is shrunk by one pixel on the right and bottom so that its edges fall inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourSwatch::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A cancelled chooser returns nothing, and the swatch keeps its colour.
    if (const auto chosen = userChoices().colour(this, toQColor(colour_)))
        setColour(colourValue(*chosen));
}

}  // namespace durarodi
