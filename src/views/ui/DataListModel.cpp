// Cells of the data list, formatted on demand.
#include "views/ui/DataListModel.h"

#include <QTimer>
#include <algorithm>
#include <mutex>

#include "history/ChannelTexts.h"
#include "history/NumberText.h"
#include "platform/LocalTime.h"

namespace durarodi {

// Columns match the store's channels at construction; buildColumns must be called again after the
// channel set changes.
DataListModel::DataListModel(const HistoryStore& store, UnitTable& units, QObject* parent)
    : QAbstractTableModel(parent), store_(store), units_(units) {
    buildColumns();
}

// Column 0 is the row number, column 1 is the time, and every other value gets the channel width.
int DataListModel::columnWidth(int column) {
    if (column == 0)
        return kNumberWidth;
    return column == 1 ? kTimeWidth : kChannelWidth;
}

void DataListModel::buildColumns() {
    QStringList titles{QStringLiteral("序号"), QStringLiteral("时间")};
    {
        // Titles are gathered under the lock, which is released before beginResetModel. The views
        // may call data(), which takes storeLock itself.
        std::lock_guard guard(store_.storeLock);
        for (const ChannelRecord& c : store_.channels)
            titles << QString::fromStdString(
                channelColumnTitle(channelNameText(c.channelNumber), units_.unitText(c.unitCode)));
    }
    // Bumping the generation makes any step already queued do nothing.
    ++generation_;
    pendingRows_ = 0;
    beginResetModel();
    titles_ = titles;
    first_ = 0;
    rows_ = 0;
    endResetModel();
}

// The generation is bumped even when the model is already empty, so queued steps are dropped. The
// reset is skipped only when no rows are shown.
void DataListModel::clearRows() {
    ++generation_;
    pendingRows_ = 0;
    if (rows_ == 0)
        return;
    beginResetModel();
    first_ = 0;
    rows_ = 0;
    endResetModel();
}

void DataListModel::showWindow(int first, int last) {
    int rows = 0;
    {
        std::lock_guard guard(store_.storeLock);
        // An invalid or out-of-store window leaves rows at 0, which shows an empty list with
        // first_ at 0.
        if (store_.sampleCount > 0 && first >= 0 && first <= last && last < store_.sampleCount)
            rows = last - first + 1;
    }
    ++generation_;
    pendingRows_ = rows;
    beginResetModel();
    first_ = rows > 0 ? first : 0;
    // Example: a window of 2,500,000 rows shows 1,048,576 at once. Two later steps add 1,048,576
    // and then 402,848 rows.
    rows_ = std::min(rows, kPublishStep);
    endResetModel();
    if (publishing())
        schedulePublishStep();
}

void DataListModel::schedulePublishStep() {
    // The generation at scheduling time is captured; a new window, clearRows or buildColumns
    // changes generation_ before the step runs.
    QTimer::singleShot(0, this, [this, generation = generation_] { publishStep(generation); });
}

void DataListModel::publishStep(unsigned generation) {
    if (generation != generation_ || !publishing())
        return;
    // more is positive here, because publishing() means rows_ < pendingRows_.
    const int more = std::min(kPublishStep, pendingRows_ - rows_);
    beginInsertRows(QModelIndex(), rows_, rows_ + more - 1);
    rows_ += more;
    endInsertRows();
    if (publishing())
        schedulePublishStep();
}

int DataListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DataListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

// Column 0 is the 1-based list row, whatever first_ is, and reads nothing from the store.
QString DataListModel::cellText(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= titles_.size())
        return {};
    if (column == 0)
        return QString::number(row + 1);
    const int r = first_ + row;
    std::lock_guard guard(store_.storeLock);
    // The store may hold fewer rows than when the window was published; such rows show empty
    // cells.
    if (r >= store_.sampleCount || static_cast<size_t>(r) >= store_.sampleTimes.size())
        return {};
    if (column == 1)
        return QString::fromStdString(formatDateTime(store_.sampleTimes[static_cast<size_t>(r)]));
    // Column 2 is channel 0.
    const auto channel = static_cast<size_t>(column - 2);
    if (channel >= store_.channels.size() ||
        static_cast<size_t>(r) >= store_.channels[channel].samples.size())
        return {};
    return QString::fromStdString(
        sampleValueText(store_.channels[channel].samples[static_cast<size_t>(r)]));
}

QVariant DataListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the titles fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return titles_[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

}  // namespace durarodi
