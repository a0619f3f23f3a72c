// The summary table (control 1042): one row describing the record set on show.
#pragma once

#include <QTableWidget>

#include "history/ChannelTexts.h"

namespace durarodi {

// Columns "设备号" 72, "数据来源" 80, "通道数" 65, "记录间隔" 80, "数据总数" 80, "曲线开始时间"
// 164, "曲线结束时间" 164; all centred, full-row select.
class SummaryTableWidget : public QTableWidget {
    Q_OBJECT
public:
    explicit SummaryTableWidget(QWidget* parent = nullptr);

    static int standardWidth(int column);

    // Deletes the row and inserts one with these texts.
    void fill(const SummaryRowTexts& texts);
    QString cellText(int column) const;
};

}  // namespace durarodi
