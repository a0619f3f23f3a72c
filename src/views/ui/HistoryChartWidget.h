// The history chart area (control 1032): the chart drawn off-screen, the cursor readout painted
// over that picture, and the pointer modes normal, zoom and drag.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <atomic>

#include "history/HistoryStore.h"
#include "settings/UnitTable.h"
#include "views/CursorReadout.h"
#include "views/CurveChart.h"

class QRubberBand;

namespace durarodi {

// redrawChart draws the whole chart into a QImage the size of the area (storeLock held while
// drawing) and keeps it as the snapshot; painting copies the snapshot and, in normal mode, the
// cursor line and readout box over it, so moving the pointer never draws the chart again.
//
// Pointer, in chart coordinates (the area's own):
//   normal  moves read out the row under the pointer (cursorCells) and, with "移动线", show the
//           cursor line and box; leaving the area restores the plain snapshot.
//   zoom    a left-button rubber band zooms to its rectangle; a right click resets the zoom.
//   drag    each move with the left button held is one drag step.
//   any     a double click asks for the background colour.
// After a zoom, reset or drag step the widget emits viewWindowChanged; the window then
// recomputes the statistics and labels and redraws. Nothing responds while dataReady is 0.
class HistoryChartWidget : public QWidget {
    Q_OBJECT
public:
    HistoryChartWidget(HistoryStore& store, UnitTable& units, const std::atomic<int>& dataReady,
                       QWidget* parent = nullptr);
    ~HistoryChartWidget() override;

    // Draws the chart into a new snapshot and shows it; nothing unless dataReady is 1 and the
    // area has a size.
    void redrawChart();
    // Forgets the picture: the area repaints empty, or with a new picture when a record set is
    // ready.
    void clearPicture();
    // The store got a new record set (download start, file open): the block index is stale.
    void recordSetChanged();
    // The store got a new record set whose block index was built off the UI thread (under
    // storeLock): the first draw then costs no index build.
    void adoptIndex(MinMaxIndex&& index);

    CurveChart& chart() { return chart_; }
    const QImage& snapshot() const { return snapshot_; }
    bool hasPicture() const { return !snapshot_.isNull(); }
    // The cursor readout painted over the snapshot (inside is false when none is).
    const CursorReadout& overlay() const { return overlay_; }
    // How many times the chart has been drawn.
    int redrawCount() const { return redraws_; }
    bool dragActive() const { return dragActive_; }
    bool rubberBandShown() const;

signals:
    // Normal mode: the row under the pointer, one value text per channel and its time.
    void cursorCells(int row, const QStringList& values, const QString& time);
    // Zoom and drag moves, and a zoom reset: columns 2 and 4 of the channel table go empty.
    void cursorCellsCleared();
    // The view window or the value limits changed (zoom, reset, drag step).
    void viewWindowChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Draws the chart into the snapshot; false when there is nothing to draw.
    bool renderSnapshot();
    int chartMode() const;
    bool hasRows() const;
    void updateCursorReadout(QPoint point);
    void removeOverlay();
    void showModeCursor(int mode);

    HistoryStore& store_;
    UnitTable& units_;
    const std::atomic<int>& dataReady_;
    CurveChart chart_;
    QImage snapshot_;
    CursorReadout overlay_;
    Colour overlayBackground_ = 0xFFFFFF;
    QRubberBand* band_ = nullptr;
    QPoint bandOrigin_;
    bool banding_ = false;
    bool dragActive_ = false;
    QPoint dragLastPoint_;
    int redraws_ = 0;
};

}  // namespace durarodi
