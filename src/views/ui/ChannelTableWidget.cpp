// The history channel table's columns, statistics and cursor cells.
#include "views/ui/ChannelTableWidget.h"

#include <algorithm>
#include <array>

namespace durarodi {
namespace {

// kChannelColumnCount entries; the same widths are returned by standardWidth.
constexpr std::array<ChannelCheckTable::Column, kChannelColumnCount> kColumns{{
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

// The table's objectName is the control identifier "1046".
ChannelTableWidget::ChannelTableWidget(QWidget* parent)
    : ChannelCheckTable(QStringLiteral("1046"), kColumns, parent) {}

// An out-of-range column gives width 0.
int ChannelTableWidget::standardWidth(int column) {
    if (column < 0 || column >= kChannelColumnCount)
        return 0;
    return kColumns[static_cast<size_t>(column)].width;
}

void ChannelTableWidget::fill(const std::vector<Row>& rows) {
    std::vector<RowLook> looks;
    for (const Row& r : rows)
        looks.push_back({r.visible, r.colour});
    // The lambda holds rows by reference; this works because fillRows calls it only while it runs.
    fillRows(looks, [&rows](size_t row, size_t column) { return rows[row].texts[column]; });
}

void ChannelTableWidget::setStatistics(const std::vector<StatisticsTexts>& texts) {
    // Extra texts beyond the row count are ignored, and rows beyond the texts are left alone.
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

// Goes through setCursorCells, so a row with no cursor cells yet gets empty ones created.
void ChannelTableWidget::clearCursorCells() {
    for (int i = 0; i < rowCount(); ++i)
        setCursorCells(i, QString(), QString());
}

// Reads back what is shown; a cell that was never written gives an empty string through cellText.
std::vector<ChannelRowTexts> ChannelTableWidget::rowTexts() const {
    std::vector<ChannelRowTexts> rows(static_cast<size_t>(rowCount()));
    for (int i = 0; i < rowCount(); ++i)
        for (int c = 0; c < kChannelColumnCount; ++c)
            rows[static_cast<size_t>(i)][static_cast<size_t>(c)] = cellText(i, c).toStdString();
    return rows;
}

}  // namespace durarodi
