// Printing the record set: the print options, the print range and its statistics, the page
// units, and the job that draws the curve page and the data pages on a printer's canvas.
//
// Pages are drawn on the same Canvas as the screen chart (in printer pixels, origin at the top
// left of the printable area), black on white, in the 11-point "宋体" font. The curve page is
// laid out in page units: unitX = trunc(printable width / the screen's pixels per inch),
// unitY likewise, so a page is about 96 units wide and high whatever the printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "history/ChannelTexts.h"
#include "history/HistoryStore.h"
#include "views/Canvas.h"

namespace durarodi {

// The result of the print options dialog.
struct PrintOptions {
    int64_t printStart = 0, printEnd = 0;  // printStart <= printEnd
    int printCurve = 0;                    // "打印曲线"
    int printData = 0;                     // "打印数据"
    int printSeparate = 1;                 // "分离" 1, "合并" 0
};

enum class PrintJobKind { Nothing, Curve, Data, CurveAndData };
PrintJobKind printJobKind(const PrintOptions& options);
// The document name of a job: "打印曲线", "打印数据", "打印曲线和数据" ("" for Nothing).
const char* printJobTitle(PrintJobKind kind);

inline constexpr const char* kNothingToPrintText = "无有效数据打印";
inline constexpr const char* kNoRowsToPrintText = "无数据";
inline constexpr const char* kNoPrinterText = "请检查是否安装打印机";
inline constexpr const char* kPrintAbortedText =
    "Encountered Error While Printing\nPrint Job Aborted";
inline constexpr const char* kPrintDoneText = "打印完毕";
inline constexpr int kPrintFontPoints = 11;
inline constexpr int kRowsPerDataPage = 50;

// The print button's rule: something to print needs a channel and a row.
bool hasDataToPrint(const HistoryStore& store);

// The rows of a print range, as the query selects them (first > last when the range lies
// between two rows). The store needs a row.
struct PrintRows {
    int first = 0, last = 0;
};
PrintRows printRows(const HistoryStore& store, int64_t start, int64_t end);

// ceil((last - first + 1) / 50); 0 for an empty range.
int dataPageCount(const PrintRows& rows);

// For each channel over rows first..last whose sample is not the no-value mark:
// printValidCount, printMax, printMin (the first valid value seeds both) and printAvg (0, not a
// division by zero, without a valid sample). The window statistics stay as they are. Takes
// storeLock.
void computePrintStatistics(HistoryStore& store, int first, int last);

// The printable area in printer pixels and the screen's logical pixels per inch.
struct PageMetrics {
    int width = 0, height = 0;
    int screenDpiX = 96, screenDpiY = 96;
};
struct PageUnits {
    int x = 1, y = 1;
};
// trunc(width / screenDpiX), trunc(height / screenDpiY), at least 1 each.
PageUnits pageUnits(const PageMetrics& metrics);

// Where the pages go: a canvas that starts on the job's first page.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual Canvas& canvas() = 0;
    virtual PageMetrics metrics() const = 0;
    // Ends the current page and starts the next; false when the printer refuses.
    virtual bool newPage() = 0;
};

// What the pages show. channelTexts are the channel table's rows; printedAt is the local time
// of the "打印时间" line. The drawing reads the store without storeLock (the caller keeps
// writers away).
struct PrintContent {
    const HistoryStore& store;
    const DeviceParameterBlock& params;
    const std::vector<ChannelRowTexts>& channelTexts;
    PrintRows rows;
    int64_t printedAt;
};

// Reduced draws each curve from the rows the printer's pixel columns can show (the same
// picture); EveryRow draws every row (the plain way, for comparison).
enum class PrintCurveRows { Reduced, EveryRow };

enum class PrintJobResult { Done, NoPrinter, Aborted };

// The message of a job's end: "打印完毕", "请检查是否安装打印机", or the aborted job's text.
const char* printJobResultText(PrintJobResult result);

// The job: for Curve and CurveAndData the curve page (one chart per visible channel, two a page,
// when `separate`; else all channels in one chart), then for Data and CurveAndData the data pages
// fromPage..toPage (cut to 1..dataPageCount). False when a new page could not be started (the
// job is to be aborted).
bool drawPrintJob(PrintTarget& target, const PrintContent& content, PrintJobKind kind,
                  bool separate, int fromPage, int toPage,
                  PrintCurveRows curveRows = PrintCurveRows::Reduced);

}  // namespace durarodi
