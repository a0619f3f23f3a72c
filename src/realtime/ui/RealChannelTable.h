// The real-time window's channel table (control 1034): one row per channel, a check box to hide
// its curve, every cell in the channel's colour.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "views/ui/ChannelCheckTable.h"

namespace durarodi {

// Columns "通道" 80, "类型" 75, "选定值" 70, "单位" 50, "记录时间" 190, "量程上限" 120,
// "量程下限" 120; full-row selection, nothing editable. UI thread only.
class RealChannelTable : public ChannelCheckTable {
    Q_OBJECT
public:
    static constexpr int kColumnValue = 2;
    static constexpr int kColumnTime = 4;

    explicit RealChannelTable(QWidget* parent = nullptr);

    struct Row {
        std::array<std::string, 7> texts;
        bool visible = true;
        Colour colour = 0;
    };
    // Replaces every row.
    void fill(const std::vector<Row>& rows);
    // Columns 2 ("选定值") and 4 ("记录时间") of one row.
    void setValueCells(int row, const QString& value, const QString& time);
    // Empties columns 2 and 4 of every row.
    void clearValueCells();
};

}  // namespace durarodi
