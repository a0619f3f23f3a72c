// The channel table (control 1046): one row per channel with a visibility check box, every cell
// drawn in the channel's colour.
#pragma once

#include <QTableWidget>
#include <vector>

#include "history/ChannelTexts.h"
#include "history/HistoryStore.h"
#include "views/WindowStatistics.h"

namespace durarodi {

// Columns "通道" 100, "类型" 75, "选定值" 80, "单位" 60, "记录时间" 170, "最大值" 80, "最小值" 80,
// "平均值" 80, "报警上限" 100, "报警下限" 100, "量程上限" 100, "量程下限" 100; all centred. The
// table keeps the texts it shows, so the exports can take them exactly as shown.
class ChannelTableWidget : public QTableWidget {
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
    void setRowColour(int row, Colour colour);

    // The texts shown, one row per channel.
    std::vector<ChannelRowTexts> rowTexts() const;
    QString cellText(int row, int column) const;
    bool rowChecked(int row) const;

signals:
    // The check box of a row went from unchecked to checked or back.
    void visibilityToggled(int row, bool visible);
    // A row was double-clicked.
    void rowDoubleClicked(int row);

private:
    void setCell(int row, int column, const QString& text);
    void onItemChanged(QTableWidgetItem* item);

    std::vector<QColor> colours_;
    std::vector<bool> checked_;
    bool filling_ = false;
};

}  // namespace durarodi
