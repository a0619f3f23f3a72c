// The "超限统计" window: the excursion statistics of the history window's view window as a
// table, and a "复制" button that puts them on the clipboard as CSV.
#pragma once

#include <QDialog>
#include <string>

#include "history/HistoryStore.h"

class QPushButton;
class QTableWidget;

namespace durarodi {

// Shows one row per channel of the record set, in store order, with the CSV's columns. The
// history window calls refresh whenever its view window changes (zoom, drag, query, a new
// record set). UI thread only.
class ExcursionWindow : public QDialog {
    Q_OBJECT
public:
    explicit ExcursionWindow(HistoryStore& store, QWidget* parent = nullptr);

    // Recomputes the table for the store's view window under storeLock, with the parameter block
    // of the record set (the store's) for the alarm switches.
    void refresh();

    QTableWidget* table() const { return table_; }
    QPushButton* copyButton() const { return copy_; }
    const std::string& csv() const { return csv_; }

private:
    HistoryStore& store_;
    QTableWidget* table_ = nullptr;
    QPushButton* copy_ = nullptr;
    std::string csv_;
};

}  // namespace durarodi
