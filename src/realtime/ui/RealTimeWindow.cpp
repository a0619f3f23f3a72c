// The real-time window: start and stop, the reading jobs, storing, table, labels and pointer.
#include "realtime/ui/RealTimeWindow.h"

#include <QLabel>
#include <QTimer>
#include <cstring>
#include <mutex>

#include "platform/LocalTime.h"
#include "realtime/RealTimeChart.h"
#include "realtime/RealTimeRequest.h"
#include "realtime/ui/CurveSettingsDialog.h"
#include "realtime/ui/RealChannelTable.h"
#include "realtime/ui/RealTimeChartWidget.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"
#include "views/ui/ColourValue.h"
#include "views/ui/QtCanvas.h"
#include "views/ui/UserChoices.h"

namespace durarodi {

RealTimeWindow::RealTimeWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("RealTimeWindow");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // The chart reads the same ring_ and the settings' unit table that the window updates.
    chart_ = new RealTimeChartWidget(ring_, settings().units, this);
    table_ = new RealChannelTable(this);
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i] = new QLabel(this);
        // Each label is named by its control id, which timeLabel uses to find it.
        labels_[i]->setObjectName(QString::number(kShownLabels[i]));
        labels_[i]->setAlignment(Qt::AlignCenter);
    }
    for (size_t i = 0; i < hiddenLabels_.size(); ++i) {
        hiddenLabels_[i] = new QLabel(this);
        hiddenLabels_[i]->setObjectName(QString::number(kHiddenLabels[i]));
        hiddenLabels_[i]->hide();
    }
    timer_ = new QTimer(this);
    // A tick that finds a reading still in flight is skipped and counted; ticks are never queued.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!takeReading())
            ++skippedTicks_;
    });
    connect(chart_, &RealTimeChartWidget::pointerMoved, this, &RealTimeWindow::onPointerMoved);
    // Only resets the cursor to follow the newest reading; the chart is not redrawn here.
    connect(chart_, &RealTimeChartWidget::pointerLeft, this, [this] {
        std::lock_guard guard(ring_.realTimeLock);
        ring_.cursorX = -1.0;
    });
    connect(chart_, &RealTimeChartWidget::doubleClicked, this, &RealTimeWindow::openCurveSettings);
    connect(table_, &RealChannelTable::visibilityToggled, this,
            &RealTimeWindow::onVisibilityToggled);
    connect(table_, &RealChannelTable::rowDoubleClicked, this,
            &RealTimeWindow::onChannelDoubleClicked);
}

RealTimeWindow::~RealTimeWindow() {
    timer_->stop();
    // Bumping the generation marks any result that still arrives as stale, so onReadingTaken drops
    // it.
    ++generation_;
    if (inFlight_)
        session().cancel(readingJob_);
}

SessionClient& RealTimeWindow::session() {
    // An injected session_ takes precedence; otherwise the shared session client is used.
    return session_ ? *session_ : sessionClient();
}

QLabel* RealTimeWindow::timeLabel(int id) const {
    for (size_t i = 0; i < kShownLabels.size(); ++i)
        if (kShownLabels[i] == id)
            return labels_[i];
    for (size_t i = 0; i < kHiddenLabels.size(); ++i)
        if (kHiddenLabels[i] == id)
            return hiddenLabels_[i];
    // An id that is neither shown nor hidden gives nullptr.
    return nullptr;
}

void RealTimeWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int W = width();
    const int H = height();
    // Layout from the bottom: the chart ends at H - 133, the labels sit 2 px below it at H - 131,
    // and the table fills H - 113 to H - 3.
    chart_->setGeometry(1, 31, W - 2, H - 164);
    const int labelY = H - 131;
    labels_[0]->setGeometry(1, labelY, 65, 15);
    labels_[5]->setGeometry(W - 65, labelY, 65, 15);
    for (int i = 1; i <= 4; ++i)
        labels_[static_cast<size_t>(i)]->setGeometry(2 * i * (W / 10) - 32, labelY, 64, 15);
    for (int i = 0; i < 5; ++i)
        hiddenLabels_[static_cast<size_t>(i)]->setGeometry((2 * i + 1) * (W / 10) - 32, labelY, 64,
                                                           15);
    table_->setGeometry(1, H - 113, W - 2, 110);
}

void RealTimeWindow::startRealTime() {
    // The timer is stopped and the generation bumped before the ring is cleared, so a reading from
    // the previous run cannot land in the new ring.
    timer_->stop();
    ++generation_;
    if (inFlight_)
        session().cancel(readingJob_);  // a reading of the run before: it is dropped anyway
    {
        std::lock_guard guard(ring_.realTimeLock);
        ring_.clear();
    }
    table_->setRowCount(0);
    size_t channels = 0;
    {
        std::lock_guard guard(ring_.realTimeLock);
        // Channels come from the session's current parameter block, one per listed channel, at
        // most 8.
        ring_.loadChannels(session().session().deviceParams());
        channels = ring_.channels.size();
    }
    fillChannelTable();
    for (QLabel* label : labels_)
        label->clear();
    // With no channels, nothing is polled and an empty chart is drawn.
    if (channels == 0) {
        polling_ = false;
        drawRealChart();
        return;
    }
    const int interval = effectiveRealInterval(settings().realTimeInterval);
    {
        std::lock_guard guard(ring_.realTimeLock);
        ring_.oldestSlot = 0;
        ring_.labelInterval = interval;
    }
    polling_ = true;
    // The interval is in seconds; the timer takes milliseconds, and effectiveRealInterval keeps
    // the product within int.
    timer_->start(interval * 1000);
    // The first reading is taken at once rather than after one interval. It fails only while the
    // previous run's job is still marked in flight; readingWanted_ then makes that job's late
    // result start it.
    readingWanted_ = !takeReading();
    drawRealChart();
    std::lock_guard guard(ring_.realTimeLock);
    ring_.readoutY = -1.0;
}

void RealTimeWindow::stopRealTime() {
    timer_->stop();
    polling_ = false;
    // Cleared so that a stale result arriving after stop does not start a new reading.
    readingWanted_ = false;
    ++generation_;
    if (inFlight_)
        session().cancel(readingJob_);
}

bool RealTimeWindow::takeReading() {
    // At most one reading job exists at a time.
    if (inFlight_)
        return false;
    int channels = 0;
    {
        std::lock_guard guard(ring_.realTimeLock);
        channels = static_cast<int>(ring_.channels.size());
    }
    // The generation is captured at submit time; a start or stop in between makes the result
    // stale.
    const unsigned generation = generation_.load();
    inFlight_ = true;
    // A reading is not shown as a device action: the busy cursor would blink with every tick.
    readingJob_ = session().submit<RealTimeReading>(
        this,
        [channels](JobContext& job) {
            RealTimeReading reading;
            // The time is taken before the transaction, so a reading is stamped with when it
            // began.
            reading.time = currentTime();
            // A job cancelled before it runs still returns a reading, with ok false and every
            // value kNoValue.
            if (!job.cancelled())
                reading = readRealTimeValues(job.transactor(), channels, reading.time);
            if (reading.ok)  // the logger's record count, as the session keeps its block
                job.updateDeviceParams([&reading](DeviceParameterBlock& block) {
                    std::memcpy(block.recordCount, reading.recordCount.data(), 4);
                });
            return reading;
        },
        [this, generation](const RealTimeReading& reading) { onReadingTaken(reading, generation); },
        SessionClient::Busy::Quiet);
    return true;
}

void RealTimeWindow::onReadingTaken(const RealTimeReading& reading, unsigned generation) {
    // Cleared first so that takeReading below, or the next tick, can submit again.
    inFlight_ = false;
    if (generation != generation_.load()) {
        if (polling_ && readingWanted_) {
            readingWanted_ = false;
            takeReading();
        }
        return;
    }
    // The result belongs to the current run, so it is stored.
    storeReading(reading);
    drawRealChart();
    emit readingShown();
}

void RealTimeWindow::storeReading(const RealTimeReading& reading) {
    // Only a successful reading changes the record count that the session's parameter block now
    // holds.
    if (reading.ok)
        emit recordCountChanged();
    bool showValues = false;
    size_t channels = 0;
    std::array<std::string, 6> labelTexts;
    {
        std::lock_guard guard(ring_.realTimeLock);
        // Failed readings are stored too; their kNoValue entries show as "ERR" and break the
        // curves.
        ring_.storeReading(reading);
        showValues = ring_.showRealValues != 0;
        channels = ring_.channels.size();
        // The labels are recomputed for every reading because, once the ring is full, the oldest
        // reading and so T0 move on each time.
        labelTexts = realTimeLabels(ring_);
    }
    // The table is updated after the lock is released. Value cells are only written while values
    // are shown.
    if (showValues) {
        const QString time = QString::fromStdString(formatDateTime(reading.time));
        for (size_t k = 0; k < channels; ++k)
            table_->setValueCells(static_cast<int>(k),
                                  QString::fromStdString(realValueText(reading.values[k])), time);
    }
    for (size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setText(QString::fromStdString(labelTexts[i]));
    ++readingsStored_;
}

void RealTimeWindow::drawRealChart() {
    chart_->redraw();
}

void RealTimeWindow::fillChannelTable() {
    std::vector<RealChannelTable::Row> rows;
    {
        std::lock_guard guard(ring_.realTimeLock);
        // The rows are built under the lock and handed to the table afterwards.
        for (const RealTimeChannel& c : ring_.channels)
            rows.push_back({realChannelRowTexts(c, settings().units), c.visible != 0, c.colour});
    }
    table_->fill(rows);
}

void RealTimeWindow::onPointerMoved(QPoint at) {
    std::vector<QString> values;
    QString time;
    {
        std::lock_guard guard(ring_.realTimeLock);
        // Returning here releases the lock through the guard. With no readings there is no slot to
        // read out.
        if (ring_.realSampleCount <= 0)
            return;
        if (ring_.showRealValues) {
            // A pointer outside the chart only restores follow-newest; it neither clears the cells
            // nor redraws.
            if (!chart_->rect().contains(at)) {
                ring_.cursorX = -1.0;
                return;
            }
            ring_.readoutY = at.y();
            // pointerSlot maps the pointer's x to a ring slot. The readout then uses that slot's
            // values and time for every channel.
            const int slot = pointerSlot(ring_, at.x(), chart_->width());
            ring_.cursorSlot = slot;
            for (const RealTimeChannel& c : ring_.channels)
                values.push_back(
                    QString::fromStdString(realValueText(c.values[static_cast<size_t>(slot)])));
            time = QString::fromStdString(
                formatDateTime(ring_.readingTimes[static_cast<size_t>(slot)]));
            ring_.cursorX = at.x();
        }
    }
    // Both are empty only when values are hidden, so the readout cells are blanked.
    if (values.empty() && time.isEmpty()) {
        table_->clearValueCells();
        return;
    }
    for (size_t k = 0; k < values.size(); ++k)
        table_->setValueCells(static_cast<int>(k), values[k], time);
    drawRealChart();
}

void RealTimeWindow::onVisibilityToggled(int row, bool visible) {
    {
        std::lock_guard guard(ring_.realTimeLock);
        // A row outside the channel list is ignored.
        if (row < 0 || static_cast<size_t>(row) >= ring_.channels.size())
            return;
        ring_.channels[static_cast<size_t>(row)].visible = visible ? 1 : 0;
    }
    drawRealChart();
}

void RealTimeWindow::onChannelDoubleClicked(int row) {
    Colour current = 0;
    {
        std::lock_guard guard(ring_.realTimeLock);
        if (row < 0 || static_cast<size_t>(row) >= ring_.channels.size())
            return;
        current = ring_.channels[static_cast<size_t>(row)].colour;
    }
    // The lock is not held while the modal chooser runs.
    const std::optional<QColor> chosen = userChoices().colour(this, toQColor(current));
    if (!chosen)
        return;
    const Colour colour = colourValue(*chosen);
    {
        std::lock_guard guard(ring_.realTimeLock);
        // Checked again because the channel list may have been reloaded while the chooser was
        // open. The row was already known not to be negative.
        if (static_cast<size_t>(row) >= ring_.channels.size())
            return;
        ring_.channels[static_cast<size_t>(row)].colour = colour;
    }
    // The table row is recoloured along with the ring, so the cells and the curve stay in the same
    // colour.
    table_->setRowColour(row, colour);
    drawRealChart();
}

void RealTimeWindow::openCurveSettings() {
    int axes = 0, values = 0;
    Colour background = 0;
    {
        // The values are copied so that the lock is released before exec. Its event loop still
        // delivers readings, which would lock the ring again on this same thread.
        std::lock_guard guard(ring_.realTimeLock);
        axes = ring_.showRealAxes;
        values = ring_.showRealValues;
        background = ring_.realBackground;
    }
    CurveSettingsDialog dialog(axes, values, background, this);
    // A dialog closed without "配置" changes nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    {
        std::lock_guard guard(ring_.realTimeLock);
        ring_.showRealAxes = dialog.showAxes();
        ring_.showRealValues = dialog.showValues();
        ring_.realBackground = dialog.background();
    }
    drawRealChart();
}

}  // namespace durarodi
