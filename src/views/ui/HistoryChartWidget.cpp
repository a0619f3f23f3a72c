// The chart area's drawing, overlay and pointer handling.
#include "views/ui/HistoryChartWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <mutex>

#include "views/ChartInteraction.h"
#include "views/ui/ColourValue.h"
#include "views/ui/QtCanvas.h"
#include "views/ui/UserChoices.h"

namespace durarodi {
namespace {

// The same values as the store's chartMode set by the mode buttons.
constexpr int kModeNormal = 0;
constexpr int kModeZoom = 1;
constexpr int kModeDrag = 2;

CanvasPoint toCanvas(QPoint p) {
    return {p.x(), p.y()};
}

}  // namespace

HistoryChartWidget::HistoryChartWidget(HistoryStore& store, UnitTable& units,
                                       const std::atomic<int>& dataReady, QWidget* parent)
    : QWidget(parent), store_(store), units_(units), dataReady_(dataReady) {
    setObjectName(QStringLiteral("1032"));
    // Tracking gives move events with no button held, which the normal-mode readout needs.
    setMouseTracking(true);
    // paintEvent covers the whole widget, either with the snapshot or with the window colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    band_ = new QRubberBand(QRubberBand::Rectangle, this);
    band_->hide();
}

HistoryChartWidget::~HistoryChartWidget() = default;

bool HistoryChartWidget::rubberBandShown() const {
    return banding_ && band_->isVisible();
}

int HistoryChartWidget::chartMode() const {
    std::lock_guard guard(store_.storeLock);
    return store_.chartMode;
}

bool HistoryChartWidget::hasRows() const {
    std::lock_guard guard(store_.storeLock);
    return store_.sampleCount >= 1;
}

void HistoryChartWidget::redrawChart() {
    if (renderSnapshot())
        update();
}

// Draws the whole chart into the offscreen image under storeLock. Nothing is drawn until dataReady
// is 1 and the widget has a size.
bool HistoryChartWidget::renderSnapshot() {
    if (dataReady_.load() != 1 || width() <= 0 || height() <= 0)
        return false;
    // The snapshot's pixels are reused from one redraw to the next while the size stays: a zoom
    // or drag step then costs no allocation and no fresh pages.
    if (snapshot_.size() != size() || snapshot_.format() != QImage::Format_RGB32)
        snapshot_ = QImage(size(), QImage::Format_RGB32);
    {
        QPainter painter(&snapshot_);
        QtCanvas canvas(painter);
        std::lock_guard guard(store_.storeLock);
        chart_.draw(canvas, width(), height(), store_);
    }
    // The old readout no longer matches the new picture, so it is dropped until the next pointer
    // move.
    overlay_ = {};
    // Counts successful renders.
    ++redraws_;
    return true;
}

void HistoryChartWidget::clearPicture() {
    snapshot_ = QImage();
    overlay_ = {};
    update();
}

void HistoryChartWidget::recordSetChanged() {
    std::lock_guard guard(store_.storeLock);
    chart_.recordSetChanged();
}

void HistoryChartWidget::adoptIndex(MinMaxIndex&& index) {
    std::lock_guard guard(store_.storeLock);
    chart_.adoptIndex(std::move(index));
}

void HistoryChartWidget::paintEvent(QPaintEvent*) {
    // A picture dropped while a record set is ready (the worker was restarted) is drawn again.
    if (snapshot_.isNull())
        renderSnapshot();
    QPainter painter(this);
    // With no data ready there is no snapshot, so the widget is filled with the window colour.
    if (snapshot_.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(0, 0, snapshot_);
    // The overlay is painted over the image on each paint, so a pointer move repaints without
    // redrawing the chart.
    if (overlay_.inside) {
        QtCanvas canvas(painter);
        drawCursorOverlay(canvas, overlay_, height(), overlayBackground_);
    }
}

void HistoryChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize with data ready renders at the new size; without data the old picture is dropped.
    if (dataReady_.load() == 1)
        redrawChart();
    else
        clearPicture();
}

void HistoryChartWidget::removeOverlay() {
    if (!overlay_.inside)
        return;
    overlay_ = {};
    update();
}

void HistoryChartWidget::showModeCursor(int mode) {
    if (mode == kModeZoom)
        setCursor(Qt::CrossCursor);
    else if (mode == kModeDrag)
        setCursor(dragActive_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    else
        unsetCursor();
}

// Normal mode: the row under the pointer goes to the channel table; with "移动线" the cursor
// line and readout box are painted over the snapshot.
void HistoryChartWidget::updateCursorReadout(QPoint point) {
    // hasRows takes storeLock itself, so it is called before the lock below is taken.
    if (dataReady_.load() != 1 || !isVisible() || !hasRows())
        return;
    CursorReadout readout;
    bool cursorLine = false;
    Colour background = 0;
    {
        std::lock_guard guard(store_.storeLock);
        readout = cursorReadout(store_, toCanvas(point), width(), height(), units_);
        cursorLine = store_.showCursorLine != 0;
        background = store_.chartBackground;
    }
    // Outside the plot the overlay goes, and drag state is reset.
    if (!readout.inside) {
        dragActive_ = false;
        removeOverlay();
        return;
    }
    QStringList values;
    for (const std::string& v : readout.valueTexts)
        values << QString::fromStdString(v);
    // The channel table gets the row's values whether or not "移动线" is on.
    emit cursorCells(readout.row, values, QString::fromStdString(readout.timeText));
    if (!cursorLine)
        return;
    overlay_ = std::move(readout);
    overlayBackground_ = background;
    update();
}

void HistoryChartWidget::mousePressEvent(QMouseEvent* event) {
    if (dataReady_.load() != 1)
        return;
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p))
        return;
    const int mode = chartMode();
    if (mode == kModeZoom && event->button() == Qt::LeftButton) {
        banding_ = true;
        bandOrigin_ = p;
        // The band starts as an empty rectangle at the press point.
        band_->setGeometry(QRect(p, QSize()));
        band_->show();
    } else if (mode == kModeZoom && event->button() == Qt::RightButton) {
        // A right click in zoom mode clears the cursor cells, then returns the view to its full
        // extent.
        emit cursorCellsCleared();
        {
            std::lock_guard guard(store_.storeLock);
            resetZoom(store_);
        }
        emit viewWindowChanged();
    } else if (mode == kModeDrag && event->button() == Qt::LeftButton) {
        // A drag in progress is shown by the closed-hand cursor.
        dragActive_ = true;
        dragLastPoint_ = p;
        showModeCursor(mode);
    }
}

void HistoryChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int mode = chartMode();
    if (mode == kModeNormal) {
        updateCursorReadout(p);
        return;
    }
    // Zoom and drag modes show no readout overlay.
    removeOverlay();
    showModeCursor(mode);
    if (dataReady_.load() != 1)
        return;
    // In zoom and drag modes every move clears the cursor cells, even with no button held.
    emit cursorCellsCleared();
    if (mode == kModeZoom && banding_) {
        band_->setGeometry(QRect(bandOrigin_, p).normalized());
    } else if (mode == kModeDrag && dragActive_) {
        {
            std::lock_guard guard(store_.storeLock);
            // Each step moves the view by the distance since the last event; updating
            // dragLastPoint_ then makes the steps add up.
            applyDragStep(store_, toCanvas(dragLastPoint_), toCanvas(p));
        }
        dragLastPoint_ = p;
        emit viewWindowChanged();
    }
}

void HistoryChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    const int mode = chartMode();
    // The cursor is refreshed before the button check, so it follows the current mode on any
    // release.
    showModeCursor(mode);
    if (event->button() != Qt::LeftButton)
        return;
    if (dragActive_) {
        dragActive_ = false;
        showModeCursor(mode);
    }
    if (!banding_)
        return;
    banding_ = false;
    band_->hide();
    // A band ended after the mode left zoom, or with no data ready, zooms nothing.
    if (mode != kModeZoom || dataReady_.load() != 1)
        return;
    const auto corners = zoomCorners(toCanvas(bandOrigin_), toCanvas(event->position().toPoint()),
                                     width(), height());
    // When zoomCorners gives no corners, the view is left unchanged.
    if (!corners)
        return;
    {
        std::lock_guard guard(store_.storeLock);
        applyZoom(store_, corners->x1, corners->y1, corners->x2, corners->y2, width(), height());
    }
    emit viewWindowChanged();
}

void HistoryChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isVisible())
        return;
    // The press that led here may have started a rubber band: the double click ends it.
    banding_ = false;
    band_->hide();
    Colour current = 0;
    {
        // The lock is held only to read the colour, not while the dialog is open.
        std::lock_guard guard(store_.storeLock);
        current = store_.chartBackground;
    }
    const auto chosen = userChoices().colour(this, toQColor(current));
    if (!chosen)
        return;
    {
        std::lock_guard guard(store_.storeLock);
        // The background is stored in 0x00BBGGRR form, then the chart is redrawn with it.
        store_.chartBackground = colourValue(*chosen);
    }
    redrawChart();
}

void HistoryChartWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Leaving the widget ends any drag and removes the readout.
    dragActive_ = false;
    removeOverlay();
}

}  // namespace durarodi
