// Painting of the skin button.
#include "skin/ui/SkinnedButton.h"

#include <QPainter>

namespace durarodi {

SkinnedButton::SkinnedButton(QWidget* parent) : QToolButton(parent) {
    setAttribute(Qt::WA_Hover);  // repaint on entering and leaving for the hover picture
}

void SkinnedButton::setPictures(const std::array<QPixmap, 4>& pictures) {
    // The array is stored as given, so passing four null pixmaps returns the button to its plain
    // tool button painting.
    pictures_ = pictures;
    update();
}

void SkinnedButton::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void SkinnedButton::setCaptionColour(const QColor& colour) {
    captionColour_ = colour;
    update();
}

SkinnedButton::State SkinnedButton::currentState() const {
    // Checked in priority order: disabled beats pressed, and pressed (or checked, for toggle
    // buttons) beats hover.
    if (!isEnabled())
        return Disable;
    if (isDown() || isChecked())
        return Down;
    if (underMouse())
        return Over;
    return Up;
}

QPixmap SkinnedButton::render(State state) {
    // Paints the requested state onto a transparent canvas of the button's size, independent of
    // the button's real state.
    QPixmap canvas(size());
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    paintState(painter, state);
    return canvas;
}

void SkinnedButton::paintState(QPainter& painter, State state) const {
    // A null picture for this state falls back to the Up picture. drawPixmap scales the picture to
    // the whole button.
    const QPixmap& chosen = pictures_[state].isNull() ? pictures_[Up] : pictures_[state];
    painter.drawPixmap(rect(), chosen);
    if (caption_.isEmpty())
        return;
    QColor colour = captionColour_;
    if (state == Disable)
        colour.setAlpha(110);
    painter.setPen(colour);
    painter.setFont(font());
    const bool below = height() > kCaptionBelowHeight;
    // For example, a 48-pixel-tall button is taller than 40, so the caption is bottom-aligned
    // within rows 1 to 44.
    const QRect area = rect().adjusted(1, 1, -1, below ? -3 : -1);
    painter.drawText(area, Qt::AlignHCenter | (below ? Qt::AlignBottom : Qt::AlignVCenter),
                     caption_);
}

void SkinnedButton::paintEvent(QPaintEvent* event) {
    // Only the Up picture decides whether the button is skinned.
    if (!hasPictures())
        return QToolButton::paintEvent(event);
    QPainter painter(this);
    paintState(painter, currentState());
}

}  // namespace durarodi
