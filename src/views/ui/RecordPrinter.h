// The history window's "打印": the print options, the system print dialog, the pages, the end
// message.
#pragma once

#include <vector>

#include "device/DeviceParameterBlock.h"
#include "history/ChannelTexts.h"
#include "history/HistoryStore.h"

class QWidget;

namespace durarodi {

// UI thread. The questions go through printChoices(), the messages through showMessage.
class RecordPrinter {
public:
    RecordPrinter(QWidget* parent, HistoryStore& store) : parent_(parent), store_(store) {}

    // printRecords: nothing unless dataReady; "无有效数据打印" without channels or rows;
    // PrintDialog (preset to the first and last row); the print rows and their statistics; "无数据"
    // when data pages are asked for a range without rows (before the print dialog, which offers
    // their page range); the system print dialog; the pages, drawn on a thread of their own
    // while the window waits (busy cursor, input held back); "打印完毕",
    // "请检查是否安装打印机" when the printer cannot be opened, or the aborted job's message.
    // Cancelling a dialog, or choosing neither curves nor data, prints nothing.
    void printRecords(bool dataReady, const DeviceParameterBlock& params,
                      const std::vector<ChannelRowTexts>& channelTexts);

private:
    QWidget* parent_;
    HistoryStore& store_;
};

}  // namespace durarodi
