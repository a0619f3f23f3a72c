// The data list (control 1045) as a virtual table over the record store: no text is kept per row.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "history/HistoryStore.h"
#include "settings/UnitTable.h"

namespace durarodi {

// Columns "序号" (50 px), "时间" (165 px), then "通道%d(%s)" (110 px) per channel. Rows are the
// window of store rows published last (first..last), numbered from 1 whatever `first` is: row i
// shows store row first + i. Cells are formatted when the view asks for them, reading the store
// under storeLock; a store row that no longer exists shows empty cells. UI thread only; never
// call into the model while holding storeLock.
//
// A window of more than kPublishStep rows is published in steps: the first kPublishStep rows at
// once, then kPublishStep more on each turn of the event loop (rows inserted at the end). The
// view keeps a few bytes per row, and laying out ten million rows at once would hold the UI
// thread for some 60 ms; a step costs a few. A new window, clearRows or buildColumns drops the
// steps still to come.
class DataListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DataListModel(const HistoryStore& store, UnitTable& units, QObject* parent = nullptr);

    static constexpr int kNumberWidth = 50;
    static constexpr int kTimeWidth = 165;
    static constexpr int kChannelWidth = 110;
    static int columnWidth(int column);

    // Drops every column and row and adds the columns of the store's current channels.
    void buildColumns();
    // Drops every row.
    void clearRows();
    // Shows store rows first..last (none when first > last or the store has no rows).
    void showWindow(int first, int last);

    static constexpr int kPublishStep = 1 << 20;

    int windowFirst() const { return first_; }
    // Rows published so far.
    int windowRows() const { return rows_; }
    // True while steps of the window remain to be published.
    bool publishing() const { return rows_ < pendingRows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The text of one cell (what DisplayRole gives), for tests and the benchmark.
    QString cellText(int row, int column) const;

private:
    void schedulePublishStep();
    void publishStep(unsigned generation);

    const HistoryStore& store_;
    UnitTable& units_;
    QStringList titles_;
    int first_ = 0;
    int rows_ = 0;
    int pendingRows_ = 0;      // rows of the whole window
    unsigned generation_ = 0;  // counts windows, so a step of an older one does nothing
};

}  // namespace durarodi
