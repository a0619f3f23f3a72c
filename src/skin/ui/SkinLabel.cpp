// Painting of the skinned text field.
#include "skin/ui/SkinLabel.h"

#include <QPainter>

namespace durarodi {

SkinLabel::SkinLabel(QWidget* parent) : QLabel(parent) {}

void SkinLabel::setColours(const QColor& back, const QColor& text, bool backValid) {
    // Any call switches the label to the skinned painting in paintEvent; nothing switches it back.
    skinned_ = true;
    back_ = back;
    text_ = text;
    backValid_ = backValid;
    update();
}

void SkinLabel::paintEvent(QPaintEvent* event) {
    if (!skinned_)
        return QLabel::paintEvent(event);
    QPainter painter(this);
    // Without a valid back colour, whatever is behind the label shows through.
    if (backValid_)
        painter.fillRect(rect(), back_);
    painter.setPen(text_);
    painter.setFont(font());
    // Draws text() as plain text inside the contents rectangle with the label's alignment.
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

}  // namespace durarodi
