// The channel table (control 1046): one row per channel with a visibility check box, every cell
// drawn in the channel's colour.
#pragma once

#include <vector>

#include "history/ChannelTexts.h"
#include "history/HistoryStore.h"
#include "views/WindowStatistics.h"
#include "views/ui/ChannelCheckTable.h"

namespace durarodi {

// Columns "通道" 100, "类型" 75, "选定值" 80, "单位" 60, "记录时间" 170, "最大值" 80, "最小值" 80,
// "平均值" 80, "报警上限" 100, "报警下限" 100, "量程上限" 100, "量程下限" 100; all centred. The
// table keeps the texts it shows, so the exports can take them exactly as shown.
class ChannelTableWidget : public ChannelCheckTable {
    Q_OBJECT
public:
    explicit ChannelTableWidget(QWidget* parent = nullptr);

    static int standardWidth(int column);

    // One row per channel: its texts, check state (visible) and colour (0x00BBGGRR).
    struct Row {
        ChannelRowTexts texts;
        bool visible = true;
        Colour colour = 0;
    };
    void fill(const std::vector<Row>& rows);
    // Columns 5..7 of every row (fewer texts than rows leave the rest alone).
    void setStatistics(const std::vector<StatisticsTexts>& texts);
    // Columns 2 and 4 of one row.
    void setCursorCells(int row, const QString& value, const QString& time);
    // Empties columns 2 and 4 of every row.
    void clearCursorCells();

    // The texts shown, one row per channel.
    std::vector<ChannelRowTexts> rowTexts() const;
};

}  // namespace durarodi
