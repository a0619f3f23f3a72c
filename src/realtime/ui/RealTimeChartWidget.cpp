// The real-time chart area: off-screen drawing, painting and pointer events.
#include "realtime/ui/RealTimeChartWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <mutex>

#include "realtime/RealTimeChart.h"
#include "views/ui/QtCanvas.h"

namespace durarodi {

RealTimeChartWidget::RealTimeChartWidget(RealTimeRing& ring, UnitTable& units, QWidget* parent)
    : QWidget(parent), ring_(ring), units_(units) {
    // Mouse tracking makes move events arrive without a button held. The opaque flag is used
    // because every paint covers the whole area with the image or white.
    setObjectName(QStringLiteral("1032"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Marking the chart stale first means that if the area is hidden, paintEvent draws it later.
// update() then schedules the copy to the screen.
void RealTimeChartWidget::redraw() {
    stale_ = true;
    if (isVisible())
        render();
    update();
}

void RealTimeChartWidget::render() {
    // A zero-sized area is not drawn and stale_ stays true, so the next paint tries again.
    if (width() <= 0 || height() <= 0)
        return;
    // The image is rebuilt only when the size or format changes; otherwise drawing reuses it.
    if (picture_.size() != size() || picture_.format() != QImage::Format_RGB32)
        picture_ = QImage(size(), QImage::Format_RGB32);
    {
        QPainter painter(&picture_);
        QtCanvas canvas(painter);
        std::lock_guard guard(ring_.realTimeLock);
        drawRealChart(canvas, width(), height(), ring_, units_);
    }
    stale_ = false;
    ++draws_;
}

void RealTimeChartWidget::paintEvent(QPaintEvent*) {
    if (stale_ || picture_.size() != size())
        render();
    QPainter painter(this);
    // A null image means the chart has never been drawn, for example while the area had zero size.
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(0, 0, picture_);
}

void RealTimeChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only marks the chart stale; drawing at the new size waits for the paint the resize brings.
    stale_ = true;
}

void RealTimeChartWidget::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(event->position().toPoint());
}

void RealTimeChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left double click inside the area counts.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit doubleClicked();
}

void RealTimeChartWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit pointerLeft();
}

}  // namespace durarodi
