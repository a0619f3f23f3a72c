// The property panel's title strip.
#include "config/ui/CPropertyTitleDlg.h"

#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "app/ui/ControlIds.h"
#include "app/ui/PanelTheme.h"
#include "skin/ui/CxSkinButton.h"

namespace durarodi {

CPropertyTitleDlg::CPropertyTitleDlg(QWidget* parent) : CPropertyTitleBmp(parent) {
    setObjectName("CPropertyTitleDlg");
    // Without a skin the strip takes its design size, 260 by 26.
    if (!skinned())
        resize(kDesignWidth, kDesignHeight);
    close_ = new CxSkinButton(this);
    // The object name is the control id as text, so the button can be found by its command number.
    close_->setObjectName(QString::number(kPropertyCloseButton));
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setIconSize(QSize(10, 10));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setToolTip(QStringLiteral("关闭"));
    close_->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 3px; }"
                       "QToolButton:hover { background: #e04343; border-color: #c22f2f; }"));
    connect(close_, &QToolButton::clicked, this, &CPropertyTitleDlg::closeRequested);
    skinCloseButton(close_);
}

void CPropertyTitleDlg::resizeEvent(QResizeEvent*) {
    // A 20 by 20 square 4 px in from the right edge and centred vertically: in a 26 px strip it
    // sits at y 3. closeRect may still move it for the skin.
    close_->setGeometry(closeRect(QRect(width() - 24, (height() - 20) / 2, 20, 20)));
}

void CPropertyTitleDlg::paintEvent(QPaintEvent* event) {
    // A skinned strip is drawn by the bitmap base, and nothing below runs.
    if (skinned())
        return CLoadBmp::paintEvent(event);
    QPainter p(this);
    PanelTheme::fillBar(p, rect());
    p.setPen(PanelTheme::barEdge());
    // Shrunk by one pixel so the right and bottom edges of the outline fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(PanelTheme::captionText());
    // 10 px in from the left and 28 px clear on the right, which keeps the caption off the close
    // button's 24 px corner.
    p.drawText(rect().adjusted(10, 0, -28, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("设备属性"));
}

}  // namespace durarodi
