// The real-time channel table's rows, cells, check boxes and colours.
#include "realtime/ui/RealChannelTable.h"

#include <QHeaderView>

#include "views/ui/QtCanvas.h"

namespace durarodi {

namespace {

struct ColumnInfo {
    const char* title;
    int width;
};

constexpr std::array<ColumnInfo, 7> kColumns{{
    {"通道", 80},
    {"类型", 75},
    {"选定值", 70},
    {"单位", 50},
    {"记录时间", 190},
    {"量程上限", 120},
    {"量程下限", 120},
}};

}  // namespace

RealChannelTable::RealChannelTable(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("1034"));
    setColumnCount(static_cast<int>(kColumns.size()));
    QStringList titles;
    for (const ColumnInfo& c : kColumns)
        titles << QString::fromUtf8(c.title);
    setHorizontalHeaderLabels(titles);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, kColumns[static_cast<size_t>(c)].width);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    connect(this, &QTableWidget::itemChanged, this, &RealChannelTable::onItemChanged);
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit rowDoubleClicked(row); });
}

void RealChannelTable::setCell(int row, int column, const QString& text) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (column == 0)
            flags |= Qt::ItemIsUserCheckable;
        cell->setFlags(flags);
        if (static_cast<size_t>(row) < colours_.size())
            cell->setForeground(colours_[static_cast<size_t>(row)]);
        setItem(row, column, cell);
    }
    cell->setText(text);
}

void RealChannelTable::fill(const std::vector<Row>& rows) {
    filling_ = true;
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    colours_.clear();
    checked_.clear();
    for (const Row& r : rows) {
        colours_.push_back(toQColor(r.colour));
        checked_.push_back(r.visible);
    }
    for (int i = 0; i < rowCount(); ++i) {
        const Row& r = rows[static_cast<size_t>(i)];
        for (int c = 0; c < columnCount(); ++c)
            setCell(i, c, QString::fromStdString(r.texts[static_cast<size_t>(c)]));
        item(i, 0)->setCheckState(r.visible ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

void RealChannelTable::setValueCells(int row, const QString& value, const QString& time) {
    if (row < 0 || row >= rowCount())
        return;
    setCell(row, kColumnValue, value);
    setCell(row, kColumnTime, time);
}

void RealChannelTable::clearValueCells() {
    for (int i = 0; i < rowCount(); ++i)
        setValueCells(i, QString(), QString());
}

void RealChannelTable::setRowColour(int row, Colour colour) {
    if (row < 0 || static_cast<size_t>(row) >= colours_.size())
        return;
    colours_[static_cast<size_t>(row)] = toQColor(colour);
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* cell = item(row, c))
            cell->setForeground(colours_[static_cast<size_t>(row)]);
}

QString RealChannelTable::cellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

bool RealChannelTable::rowChecked(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell && cell->checkState() == Qt::Checked;
}

QColor RealChannelTable::rowColour(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->foreground().color() : QColor();
}

// Only a change of the check state counts.
void RealChannelTable::onItemChanged(QTableWidgetItem* cell) {
    if (filling_ || cell->column() != 0)
        return;
    const int row = cell->row();
    if (row < 0 || static_cast<size_t>(row) >= checked_.size())
        return;
    const bool now = cell->checkState() == Qt::Checked;
    if (now == checked_[static_cast<size_t>(row)])
        return;
    checked_[static_cast<size_t>(row)] = now;
    emit visibilityToggled(row, now);
}

}  // namespace durarodi
