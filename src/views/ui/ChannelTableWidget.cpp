// The channel table's rows, cells, check boxes and colours.
#include "views/ui/ChannelTableWidget.h"

#include <QHeaderView>
#include <algorithm>
#include <array>

#include "views/ui/QtCanvas.h"

namespace durarodi {
namespace {

struct ColumnInfo {
    const char* title;
    int width;
};

constexpr std::array<ColumnInfo, kChannelColumnCount> kColumns{{
    {"通道", 100},
    {"类型", 75},
    {"选定值", 80},
    {"单位", 60},
    {"记录时间", 170},
    {"最大值", 80},
    {"最小值", 80},
    {"平均值", 80},
    {"报警上限", 100},
    {"报警下限", 100},
    {"量程上限", 100},
    {"量程下限", 100},
}};

}  // namespace

ChannelTableWidget::ChannelTableWidget(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("1046"));
    setColumnCount(kChannelColumnCount);
    QStringList titles;
    for (const ColumnInfo& c : kColumns)
        titles << QString::fromUtf8(c.title);
    setHorizontalHeaderLabels(titles);
    for (int c = 0; c < kChannelColumnCount; ++c)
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
    connect(this, &QTableWidget::itemChanged, this, &ChannelTableWidget::onItemChanged);
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit rowDoubleClicked(row); });
}

int ChannelTableWidget::standardWidth(int column) {
    if (column < 0 || column >= kChannelColumnCount)
        return 0;
    return kColumns[static_cast<size_t>(column)].width;
}

void ChannelTableWidget::setCell(int row, int column, const QString& text) {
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

void ChannelTableWidget::fill(const std::vector<Row>& rows) {
    filling_ = true;
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    colours_.clear();
    checked_.clear();
    for (const Row& r : rows) {
        colours_.push_back(toQColor(r.colour));
        checked_.push_back(r.visible);
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row& r = rows[static_cast<size_t>(i)];
        for (int c = 0; c < kChannelColumnCount; ++c)
            setCell(i, c, QString::fromStdString(r.texts[static_cast<size_t>(c)]));
        item(i, 0)->setCheckState(r.visible ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

void ChannelTableWidget::setStatistics(const std::vector<StatisticsTexts>& texts) {
    const int rows = std::min(rowCount(), static_cast<int>(texts.size()));
    for (int i = 0; i < rows; ++i) {
        const StatisticsTexts& t = texts[static_cast<size_t>(i)];
        setCell(i, kColumnMaximum, QString::fromStdString(t.maximum));
        setCell(i, kColumnMinimum, QString::fromStdString(t.minimum));
        setCell(i, kColumnAverage, QString::fromStdString(t.average));
    }
}

void ChannelTableWidget::setCursorCells(int row, const QString& value, const QString& time) {
    if (row < 0 || row >= rowCount())
        return;
    setCell(row, kColumnSelected, value);
    setCell(row, kColumnRecordTime, time);
}

void ChannelTableWidget::clearCursorCells() {
    for (int i = 0; i < rowCount(); ++i)
        setCursorCells(i, QString(), QString());
}

void ChannelTableWidget::setRowColour(int row, Colour colour) {
    if (row < 0 || static_cast<size_t>(row) >= colours_.size())
        return;
    colours_[static_cast<size_t>(row)] = toQColor(colour);
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* cell = item(row, c))
            cell->setForeground(colours_[static_cast<size_t>(row)]);
}

std::vector<ChannelRowTexts> ChannelTableWidget::rowTexts() const {
    std::vector<ChannelRowTexts> rows(static_cast<size_t>(rowCount()));
    for (int i = 0; i < rowCount(); ++i)
        for (int c = 0; c < kChannelColumnCount; ++c)
            rows[static_cast<size_t>(i)][static_cast<size_t>(c)] = cellText(i, c).toStdString();
    return rows;
}

QString ChannelTableWidget::cellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

bool ChannelTableWidget::rowChecked(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell && cell->checkState() == Qt::Checked;
}

// Only a change of the check state counts; texts and colours changing are ignored.
void ChannelTableWidget::onItemChanged(QTableWidgetItem* cell) {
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
