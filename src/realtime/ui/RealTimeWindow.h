// The real-time window: polls the connected logger at the real-time interval and shows the last
// 500 readings as a scrolling chart with a channel table.
#pragma once

#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>

#include "realtime/RealTimeRing.h"

class QLabel;
class QTimer;

namespace durarodi {

class RealChannelTable;
class RealTimeChartWidget;
class SessionClient;

// Threads: the reading timer, storing, drawing and every control run on the UI thread. Each
// reading's transaction runs as a device session job (at most one at a time, started only by
// the UI thread), whose reading comes back as a queued call; the UI thread then stores and draws
// it. A tick that comes while a reading is still running is skipped, never queued. Stopping
// cancels the running reading, which ends at once; its result is dropped, and so is one that
// arrives after the window has gone. realTimeLock guards the ring while storing, drawing and
// changing options and colours.
class RealTimeWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChartArea = 1032;
    static constexpr int kChannelTable = 1034;
    // The time labels under the chart: the left end, 2/10 .. 8/10 of the width, the right end.
    static constexpr std::array<int, 6> kShownLabels{1042, 1046, 1048, 1050, 1052, 1044};
    static constexpr std::array<int, 5> kHiddenLabels{1045, 1047, 1049, 1051, 1053};

    explicit RealTimeWindow(QWidget* parent = nullptr);
    ~RealTimeWindow() override;  // stops polling and waits for the reading in flight

    // Starts polling the connected logger (the window is already shown): the ring and table
    // start afresh from the channels of the session's logger block, the labels empty, the timer
    // runs at "Real_Interval" and the first reading is taken at once. Nothing is polled without
    // channels.
    void startRealTime();
    // Stops the reading timer; readings and display stay as they are.
    void stopRealTime();
    // A timer tick: starts a reading job; false (the tick skipped) while one runs.
    bool takeReading();
    // UI thread: a reading taken (its job has already put a successful reading's record count
    // into the session's logger block). A successful one emits recordCountChanged; then it is
    // stored, shown and drawn.
    void storeReading(const RealTimeReading& reading);
    // Draws the chart again.
    void drawRealChart();
    // The real-time curve settings dialog; on OK its values are taken under realTimeLock.
    void openCurveSettings();

    // The session the readings go to (the program's own unless a test sets another).
    void setSession(SessionClient* session) { session_ = session; }

    RealTimeRing& ring() { return ring_; }
    bool polling() const { return polling_; }
    bool readingInFlight() const { return inFlight_; }
    int skippedTicks() const { return skippedTicks_; }
    int readingsStored() const { return readingsStored_; }
    QTimer* readingTimer() const { return timer_; }
    RealTimeChartWidget* chart() const { return chart_; }
    RealChannelTable* channelTable() const { return table_; }
    QLabel* timeLabel(int id) const;

signals:
    // The logger's record count in the session's block has changed: the property panel's
    // record-count and remaining-time lines follow.
    void recordCountChanged();
    // A reading has been stored and drawn.
    void readingShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onReadingTaken(const RealTimeReading& reading, unsigned generation);
    void onPointerMoved(QPoint at);
    void onVisibilityToggled(int row, bool visible);
    void onChannelDoubleClicked(int row);
    void fillChannelTable();
    void showTimeLabels();
    SessionClient& session();

    RealTimeRing ring_;
    RealTimeChartWidget* chart_ = nullptr;
    RealChannelTable* table_ = nullptr;
    std::array<QLabel*, 6> labels_{};
    std::array<QLabel*, 5> hiddenLabels_{};
    QTimer* timer_ = nullptr;
    SessionClient* session_ = nullptr;

    uint64_t readingJob_ = 0;  // the reading job while inFlight_
    bool polling_ = false;
    bool inFlight_ = false;
    bool readingWanted_ = false;  // a start came while a dropped reading was still running
    // Each start and stop begins a new generation; a reading of an earlier one is dropped (and
    // a job that has not begun its transaction yet does not begin it).
    std::atomic<unsigned> generation_{0};
    int skippedTicks_ = 0;
    int readingsStored_ = 0;
};

}  // namespace durarodi
