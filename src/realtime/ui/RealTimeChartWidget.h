// The real-time chart area (control 1032): the chart drawn off-screen and copied in one go, and
// the pointer reported to the window.
#pragma once

#include <QImage>
#include <QWidget>

#include "realtime/RealTimeRing.h"
#include "settings/UnitTable.h"

namespace durarodi {

// redraw() draws the whole chart into a QImage the size of the area under realTimeLock and
// shows it; while the area is hidden the drawing waits for the next paint. UI thread only.
class RealTimeChartWidget : public QWidget {
    Q_OBJECT
public:
    RealTimeChartWidget(RealTimeRing& ring, UnitTable& units, QWidget* parent = nullptr);

    void redraw();
    const QImage& picture() const { return picture_; }
    // How many times the chart has been drawn.
    int drawCount() const { return draws_; }

signals:
    // The pointer moved over the area (area coordinates).
    void pointerMoved(QPoint at);
    // The pointer left the area.
    void pointerLeft();
    // A left double click inside the area.
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void render();

    RealTimeRing& ring_;
    UnitTable& units_;
    QImage picture_;
    bool stale_ = true;
    int draws_ = 0;
};

}  // namespace durarodi
