// The property panel's title strip.
#include "config/ui/PropertyTitleStrip.h"

#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "skin/ui/SkinnedButton.h"
#include "widgets/ControlIds.h"
#include "widgets/PanelTheme.h"

namespace durarodi {

PropertyTitleStrip::PropertyTitleStrip(QWidget* parent) : SkinnedPropertyTitle(parent) {
    setObjectName("PropertyTitleStrip");
    // Only a strip without a skin is resized to its 260×26 design size here; a skinned strip is
    // not resized in this constructor.
    if (!skinned())
        resize(kDesignWidth, kDesignHeight);
    close_ = new SkinnedButton(this);
    // The button's object name is its command number kPropertyCloseButton written as decimal text,
    // so it can be found by that name.
    close_->setObjectName(QString::number(kPropertyCloseButton));
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setIconSize(QSize(10, 10));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setToolTip(QStringLiteral("关闭"));
    close_->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 3px; }"
                       "QToolButton:hover { background: #e04343; border-color: #c22f2f; }"));
    // A click is forwarded straight to the strip's own closeRequested signal, with nothing handled
    // in between.
    connect(close_, &QToolButton::clicked, this, &PropertyTitleStrip::closeRequested);
    // skinCloseButton is called last, after the fallback icon, size, style and connection are
    // already in place.
    skinCloseButton(close_);
}

void PropertyTitleStrip::resizeEvent(QResizeEvent*) {
    // The button is a 20×20 square 24 pixels from the right edge and vertically centred, passed
    // through closeRect; on the 260×26 design strip that square starts at x=236, y=3.
    close_->setGeometry(closeRect(QRect(width() - 24, (height() - 20) / 2, 20, 20)));
}

void PropertyTitleStrip::paintEvent(QPaintEvent* event) {
    // With a skin, the base panel does all the painting and the fallback drawing below is skipped.
    if (skinned())
        return SkinnedPanel::paintEvent(event);
    QPainter p(this);
    PanelTheme::fillBar(p, rect());
    p.setPen(PanelTheme::barEdge());
    // The outline is shrunk by one pixel on the right and bottom so the one-pixel pen stays inside
    // the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(PanelTheme::captionText());
    // The caption box leaves 10 pixels on the left and 28 on the right, so the text stops short of
    // the close button, which starts 24 pixels from the right edge.
    p.drawText(rect().adjusted(10, 0, -28, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("设备属性"));
}

}  // namespace durarodi
