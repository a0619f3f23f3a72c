// Print options, range, statistics, page units and the print job.
#include "views/PrintLayout.h"

#include <algorithm>
#include <mutex>

#include "views/PrintCurvePages.h"
#include "views/PrintDataPages.h"
#include "views/TimeQuery.h"

namespace durarodi {

PrintJobKind printJobKind(const PrintOptions& options) {
    // printCurve and printData are ints, and any nonzero value counts as chosen.
    if (options.printCurve && options.printData)
        return PrintJobKind::CurveAndData;
    if (options.printCurve)
        return PrintJobKind::Curve;
    if (options.printData)
        return PrintJobKind::Data;
    return PrintJobKind::Nothing;
}

const char* printJobTitle(PrintJobKind kind) {
    switch (kind) {
        case PrintJobKind::Curve:
            return "打印曲线";
        case PrintJobKind::Data:
            return "打印数据";
        case PrintJobKind::CurveAndData:
            return "打印曲线和数据";
        // Nothing falls through to the empty title.
        case PrintJobKind::Nothing:
            break;
    }
    return "";
}

const char* printJobResultText(PrintJobResult result) {
    switch (result) {
        case PrintJobResult::Done:
            return kPrintDoneText;
        case PrintJobResult::NoPrinter:
            return kNoPrinterText;
        // Aborted falls through, so Aborted and any value outside the enum give the aborted text.
        case PrintJobResult::Aborted:
            break;
    }
    return kPrintAbortedText;
}

bool hasDataToPrint(const HistoryStore& store) {
    return store.channelCount > 0 && store.sampleCount > 0;
}

PrintRows printRows(const HistoryStore& store, int64_t start, int64_t end) {
    const QueryRows rows = findQueryRows(store, start, end);
    return {rows.first, rows.last};
}

int dataPageCount(const PrintRows& rows) {
    // The count is computed in 64 bits so last - first + 1 cannot overflow int. For example, first
    // 0 and last 119 give 120 rows, so (120 + 49) / 50 = 3 pages. A range with first > last gives
    // 0.
    const int64_t count = int64_t{rows.last} - rows.first + 1;
    return count <= 0 ? 0 : static_cast<int>((count + kRowsPerDataPage - 1) / kRowsPerDataPage);
}

void computePrintStatistics(HistoryStore& store, int first, int last) {
    // The lock is held across all channels, so the statistics are computed while the lock keeps
    // other lock holders out.
    std::lock_guard guard(store.storeLock);
    const size_t channels =
        std::min(static_cast<size_t>(std::max(store.channelCount, 0)), store.channels.size());
    for (size_t j = 0; j < channels; ++j) {
        ChannelRecord& c = store.channels[j];
        // Each channel is read only up to its own last sample, and the loop starts no lower than
        // row 0. A window past a short channel therefore yields valid = 0 for that channel.
        const int to = std::min(last, static_cast<int>(c.samples.size()) - 1);
        int valid = 0;
        double sum = 0, highest = 0, lowest = 0;
        for (int r = std::max(first, 0); r <= to; ++r) {
            const double v = c.samples[static_cast<size_t>(r)];
            // Rows holding kErrValue, matched by exact equality, are left out of every statistic.
            if (v == kErrValue)
                continue;
            // The first valid value seeds both extremes. For example, 3, ERR, 7, 5 give valid 3,
            // max 7, min 3, sum 15 and avg 5.
            highest = valid == 0 ? v : std::max(highest, v);
            lowest = valid == 0 ? v : std::min(lowest, v);
            sum += v;
            ++valid;
        }
        c.printValidCount = valid;
        c.printMax = highest;
        c.printMin = lowest;
        c.printAvg = valid > 0 ? sum / valid : 0;
    }
}

PageUnits pageUnits(const PageMetrics& m) {
    // For example, width 4800 at 96 dpi gives 50 units. A missing dpi, or a printable size smaller
    // than one inch, still gives 1.
    const int x = m.screenDpiX > 0 ? m.width / m.screenDpiX : 1;
    const int y = m.screenDpiY > 0 ? m.height / m.screenDpiY : 1;
    return {std::max(x, 1), std::max(y, 1)};
}

bool drawPrintJob(PrintTarget& target, const PrintContent& content, PrintJobKind kind,
                  bool separate, int fromPage, int toPage, PrintCurveRows curveRows) {
    // The font is set once, before any page is drawn, so both the curve page and the data pages
    // use it.
    target.canvas().setFont(FontSpec{"宋体", 0, kPrintFontPoints, false});
    const bool curve = kind == PrintJobKind::Curve || kind == PrintJobKind::CurveAndData;
    const bool data = kind == PrintJobKind::Data || kind == PrintJobKind::CurveAndData;
    if (curve) {
        if (separate) {
            // Only the separate layout can fail to start a page. The merged curve's result is not
            // checked.
            if (!printCurvePageSeparate(target, content, curveRows))
                return false;
        } else {
            printCurvePageMerged(target, content, curveRows);
        }
    }
    if (data) {
        const int pages = dataPageCount(content.rows);
        // The requested pages are cut to 1..pages. For example, fromPage 0 and toPage 10 with 3
        // pages print 1..3. An empty cut prints nothing and still returns true.
        const int from = std::max(fromPage, 1);
        const int to = std::min(toPage, pages);
        // `curve` is passed as startWithNewPage, so the data pages start on a fresh page only when
        // a curve page was drawn before them.
        if (from <= to && !printDataPages(target, content, from, to, curve))
            return false;
    }
    return true;
}

}  // namespace durarodi
