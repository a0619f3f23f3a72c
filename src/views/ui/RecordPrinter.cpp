// The print button's sequence of dialogs, the job and its message.
#include "views/ui/RecordPrinter.h"

#include <QPrinter>
#include <mutex>

#include "platform/LocalTime.h"
#include "views/PrintLayout.h"
#include "views/ui/PrintChoices.h"
#include "views/ui/PrinterCanvas.h"
#include "views/ui/SongFont.h"
#include "widgets/BusyWait.h"
#include "widgets/MessageBox.h"

namespace durarodi {

void RecordPrinter::printRecords(bool dataReady, const DeviceParameterBlock& params,
                                 const std::vector<ChannelRowTexts>& channelTexts) {
    if (!dataReady || BusyWait::active())
        return;
    int64_t first = 0, last = 0;
    int channels = 0;
    {
        std::lock_guard guard(store_.storeLock);
        if (!hasDataToPrint(store_) ||
            store_.sampleTimes.size() < static_cast<size_t>(store_.sampleCount)) {
            showMessage(parent_, QString::fromUtf8(kNothingToPrintText));
            return;
        }
        first = store_.sampleTimes.front();
        last = store_.sampleTimes[static_cast<size_t>(store_.sampleCount) - 1];
        channels = store_.channelCount;
    }
    const std::optional<PrintOptions> options =
        printChoices().printOptions(parent_, first, last, channels);
    if (!options)
        return;
    const PrintJobKind kind = printJobKind(*options);
    if (kind == PrintJobKind::Nothing)
        return;

    PrintRows rows;
    {
        std::lock_guard guard(store_.storeLock);
        rows = printRows(store_, options->printStart, options->printEnd);
    }
    computePrintStatistics(store_, rows.first, rows.last);
    const bool data = kind != PrintJobKind::Curve;
    const int pages = dataPageCount(rows);
    if (data && pages == 0) {
        showMessage(parent_, QString::fromUtf8(kNoRowsToPrintText));
        return;
    }

    QPrinter printer(QPrinter::HighResolution);
    if (data) {
        printer.setFromTo(1, pages);
        printer.setPrintRange(QPrinter::PageRange);
    }
    if (!printChoices().printSetup(parent_, printer, data ? pages : 0))
        return;
    int fromPage = 0, toPage = 0;
    if (data && printer.printRange() == QPrinter::PageRange) {
        fromPage = printer.fromPage();
        toPage = printer.toPage();
    }
    PrintJobResult result = PrintJobResult::NoPrinter;
    const PrintContent content{store_, params, channelTexts, rows, currentTime()};
    registerSongFont();  // here, on the UI thread, before the job's thread paints
    BusyWait::run([&] {
        result =
            printOnPrinter(printer, content, kind, options->printSeparate != 0, fromPage, toPage);
    });
    showMessage(parent_, QString::fromUtf8(printJobResultText(result)));
}

}  // namespace durarodi
