// The history window's queries: a time range chosen by the user, and the excursion window.
#include "history/ui/HistoryWindow.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>
#include <mutex>
#include <optional>

#include "history/ExcursionTable.h"
#include "history/ui/ExcursionWindow.h"
#include "views/TimeLabels.h"
#include "views/TimeQuery.h"
#include "views/ui/ChannelTableWidget.h"
#include "views/ui/ChartPanel.h"
#include "views/ui/HistoryChartWidget.h"
#include "views/ui/UserChoices.h"

namespace durarodi {

// The dialog starts from the first and last sample times of the current view window. Rows are the
// smaller of sampleCount and sampleTimes' size, so an index never passes the vector's end. An
// empty store returns without a dialog.
void HistoryWindow::runTimeQuery() {
    if (dataReady_.load() != 1)
        return;
    int64_t start = 0, end = 0;
    {
        std::lock_guard guard(store_.storeLock);
        const int rows = std::min(store_.sampleCount, static_cast<int>(store_.sampleTimes.size()));
        if (rows <= 0)
            return;
        // The view bounds are clamped into 0..rows-1. For example, with 100 rows, a viewLast of
        // 250 reads index 99.
        start = store_.sampleTimes[static_cast<size_t>(std::clamp(store_.viewFirst, 0, rows - 1))];
        end = store_.sampleTimes[static_cast<size_t>(std::clamp(store_.viewLast, 0, rows - 1))];
    }
    // The times were copied out under the lock, and the lock is released before the modal dialog,
    // so the store stays unlocked while the user chooses.
    const std::optional<TimeRange> range = userChoices().queryRange(this, start, end);
    if (range)
        applyTimeQuery(range->start, range->end);
}

void HistoryWindow::applyTimeQuery(int64_t start, int64_t end) {
    if (dataReady_.load() != 1)
        return;
    std::vector<StatisticsTexts> texts;
    TimeLabelTexts labels;
    {
        std::lock_guard guard(store_.storeLock);
        // Under the store lock this moves the view window and fills the statistics texts and the
        // chart's index. On false, no widget is touched.
        if (!durarodi::applyTimeQuery(store_, start, end, &texts, &chart()->chart().index()))
            return;
        labels = refreshTimeLabels(store_);
    }
    channels_->setStatistics(texts);
    panel_->setTimeLabels(labels);
    refreshExcursions();
    // listPending is set first so the restarted worker rebuilds the data list for the new range.
    // The running worker is stopped before the next one starts.
    listPending_.store(1);
    stopWorker();
    startWorker();
    redrawChart();
}

void HistoryWindow::showExcursions() {
    if (dataReady_.load() != 1)
        return;
    // The window is created once, parented to this one, and reused. The Qt::Window flag makes it a
    // top-level window instead of a child widget.
    if (excursions_ == nullptr)
        excursions_ = new ExcursionWindow(store_, this);
    excursions_->setWindowFlag(Qt::Window);
    excursions_->refresh();
    excursions_->show();
    excursions_->raise();
}

// A hidden excursion window is skipped; showExcursions refreshes it when it is shown again.
void HistoryWindow::refreshExcursions() {
    if (excursions_ != nullptr && excursions_->isVisible())
        excursions_->refresh();
}

void HistoryWindow::contextMenuEvent(QContextMenuEvent* event) {
    constexpr int kExcursionsChoice = 1;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("historyMenu"));
    QAction* excursions = menu.addAction(QString::fromUtf8(kExcursionWindowTitle));
    excursions->setData(kExcursionsChoice);
    // The entry stays disabled until the record set is ready, and showExcursions checks dataReady
    // again.
    excursions->setEnabled(dataReady_.load() == 1);
    if (userChoices().popupMenu(menu, event->globalPos()) == kExcursionsChoice)
        showExcursions();
}

}  // namespace durarodi
