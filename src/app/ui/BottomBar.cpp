// The status bar.
#include "app/ui/BottomBar.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "app/ui/MainLayout.h"
#include "platform/LocalTime.h"
#include "settings/ProgramSettings.h"
#include "skin/ui/SkinLabel.h"
#include "widgets/PanelTheme.h"

namespace durarodi {

// Both labels start at the theme's rectangles before skinFields gets them. The clock then ticks
// every 1000 ms.
BottomBar::BottomBar(QWidget* parent) : SkinnedBottomBar(parent) {
    setObjectName("BottomBar");
    const QString style =
        QStringLiteral("color: %1; font-size: 12px;").arg(PanelTheme::frameText().name());
    sysInfo_ = new SkinLabel(this);
    sysInfo_->setObjectName("SysInfo");
    sysInfo_->setStyleSheet(style);
    sysInfo_->setGeometry(PanelTheme::sysInfoRect());
    timeInfo_ = new SkinLabel(this);
    timeInfo_->setObjectName("TimeInfo");
    timeInfo_->setStyleSheet(style);
    timeInfo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeInfo_->setGeometry(PanelTheme::timeInfoRect());
    skinFields(sysInfo_, timeInfo_);

    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &BottomBar::refreshTime);
    clock_->start();
    // Both texts are filled at once, so the bar is not blank during the first second.
    refreshTime();
    refreshPortText();
}

void BottomBar::refreshPortText() {
    // The port is read from the settings on each call, so it has to be called again after the port
    // changes.
    sysInfo_->setText(QString::asprintf("串口号:%d", settings().portNumber));
}

void BottomBar::refreshTime() {
    timeInfo_->setText(QString::fromStdString(asctimeText(currentTime())));
}

// Only the time label moves with the width. The port label keeps its constructor geometry.
void BottomBar::placeElements(int clientWidth, bool maximised) {
    timeInfo_->setGeometry(
        MainLayout::elementRect(timeInfoRect(PanelTheme::timeInfoRect()), clientWidth,
                                designWidth(PanelMetrics{}.bottomWidth), maximised));
}

// With a skin, the skinned panel paints. Otherwise the whole bar is filled with the frame colour.
void BottomBar::paintEvent(QPaintEvent* event) {
    if (skinned())
        return SkinnedPanel::paintEvent(event);
    QPainter(this).fillRect(rect(), PanelTheme::frame());
}

}  // namespace durarodi
