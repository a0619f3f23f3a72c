// The real-time channel table's columns and value cells.
#include "realtime/ui/RealChannelTable.h"

#include <array>

namespace durarodi {

namespace {

// The order must match kColumnValue (2, "选定值") and kColumnTime (4, "记录时间") in the header. Each
// entry is a title and a width.
constexpr std::array<ChannelCheckTable::Column, 7> kColumns{{
    {"通道", 80},
    {"类型", 75},
    {"选定值", 70},
    {"单位", 50},
    {"记录时间", 190},
    {"量程上限", 120},
    {"量程下限", 120},
}};

}  // namespace

RealChannelTable::RealChannelTable(QWidget* parent)
    : ChannelCheckTable(QStringLiteral("1034"), kColumns, parent) {}

// Looks and texts are indexed by the same row number. The lambda reads rows by reference, so
// column must stay below 7.
void RealChannelTable::fill(const std::vector<Row>& rows) {
    std::vector<RowLook> looks;
    for (const Row& r : rows)
        looks.push_back({r.visible, r.colour});
    fillRows(looks, [&rows](size_t row, size_t column) { return rows[row].texts[column]; });
}

void RealChannelTable::setValueCells(int row, const QString& value, const QString& time) {
    // A row outside the table is ignored rather than created, which covers readouts for channels
    // the table does not show.
    if (row < 0 || row >= rowCount())
        return;
    setCell(row, kColumnValue, value);
    setCell(row, kColumnTime, time);
}

void RealChannelTable::clearValueCells() {
    for (int i = 0; i < rowCount(); ++i)
        setValueCells(i, QString(), QString());
}

}  // namespace durarodi
