// The status bar.
#include "app/ui/CBottombarDlg.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "settings/ProgramSettings.h"
#include "app/ui/MainLayout.h"
#include "app/ui/PanelTheme.h"
#include "platform/LocalTime.h"
#include "skin/ui/CStaticEx.h"

namespace durarodi {

// Sets up two CStaticEx labels in the frame text colour at their theme rectangles and hands them
// to skinFields. A one-second timer then refreshes the time.
CBottombarDlg::CBottombarDlg(QWidget* parent) : CBottombarDlgBmp(parent) {
    setObjectName("CBottombarDlg");
    const QString style =
        QStringLiteral("color: %1; font-size: 12px;").arg(PanelTheme::frameText().name());
    sysInfo_ = new CStaticEx(this);
    sysInfo_->setObjectName("SysInfo");
    sysInfo_->setStyleSheet(style);
    sysInfo_->setGeometry(PanelTheme::sysInfoRect());
    timeInfo_ = new CStaticEx(this);
    timeInfo_->setObjectName("TimeInfo");
    timeInfo_->setStyleSheet(style);
    timeInfo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeInfo_->setGeometry(PanelTheme::timeInfoRect());
    skinFields(sysInfo_, timeInfo_);

    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &CBottombarDlg::refreshTime);
    clock_->start();
    // Calling both refreshes here fills the labels before the first timer tick.
    refreshTime();
    refreshPortText();
}

void CBottombarDlg::refreshPortText() {
    // The text is rebuilt from settings().portNumber each time, so a changed port shows only after
    // this runs again.
    sysInfo_->setText(QString::asprintf("串口号:%d", settings().portNumber));
}

void CBottombarDlg::refreshTime() {
    timeInfo_->setText(QString::fromStdString(asctimeText(currentTime())));
}

// The time label's rectangle is scaled from the bottom-bar design width to clientWidth through
// MainLayout::elementRect. The port label stays where it was put.
void CBottombarDlg::placeElements(int clientWidth, bool maximised) {
    timeInfo_->setGeometry(
        MainLayout::elementRect(timeInfoRect(PanelTheme::timeInfoRect()), clientWidth,
                                designWidth(PanelMetrics{}.bottomWidth), maximised));
}

// A skinned bar is drawn by CLoadBmp. Without a skin, the frame colour fills the whole rectangle.
void CBottombarDlg::paintEvent(QPaintEvent* event) {
    if (skinned())
        return CLoadBmp::paintEvent(event);
    QPainter(this).fillRect(rect(), PanelTheme::frame());
}

}  // namespace durarodi
