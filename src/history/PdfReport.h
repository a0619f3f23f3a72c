// The "保存图片" PDF report of the view window: the pages as a list of drawing operations in PDF
// points (origin at the lower left), built without any PDF writer, and the save that renders them
// through one and replaces the file atomically.
//
// Layout: A4 portrait 595 x 842. Page 1 has six header lines from (10, 812), 10 points apart.
// Every visible channel gets a block of 310 points from y 742 on page 1 (812 on later pages):
// its summary line, a plot frame 495 x 250 at x 50 with ticks, value labels, alarm lines, the
// curve and three time labels below it. Two channels a page; a page break comes only when
// another visible channel follows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "history/ByteSink.h"
#include "history/ChannelTexts.h"
#include "history/HistoryStore.h"

namespace durarodi {

// One drawing operation, in the order a PDF content stream takes them. Coordinates are points.
struct ReportOp {
    enum class Kind {
        BeginPage,     // x, y: the page's width and height
        SetFont,       // text: the font name; x: the size
        SetTextPos,    // x, y: where the next Show starts (the baseline's left end)
        Show,          // text (UTF-8) at the text position
        ContinueText,  // text one line (the font size) below the line of the last SetTextPos or
                       // ContinueText, at the same x
        SetDash,       // x, y: dash on and off lengths (0, 0: solid)
        SetLineWidth,  // x
        Rect,          // x, y: a corner; width, height (may be negative): a closed subpath
        MoveTo,        // x, y: starts a subpath
        LineTo,        // x, y: extends the subpath
        Stroke,        // strokes and clears the path
        EndPage,
    };
    Kind kind = Kind::Stroke;
    double x = 0, y = 0;
    double width = 0, height = 0;
    std::string text;
    friend bool operator==(const ReportOp&, const ReportOp&) = default;
};

inline constexpr double kReportPageWidth = 595;
inline constexpr double kReportPageHeight = 842;
inline constexpr const char* kReportFontName = "宋体";
inline constexpr double kReportFontSize = 10;
inline constexpr double kReportLineWidth = 0.5;
inline constexpr double kReportPlotLeft = 50;
inline constexpr double kReportPlotRight = 545;
inline constexpr double kReportPlotWidth = 495;
inline constexpr double kReportPlotHeight = 250;
// The curve is reduced to what columns of 1/1200 inch can show.
inline constexpr double kReportColumnsPerPoint = 1200.0 / 72.0;

inline constexpr const char* kReportFilter = "PDF(*.pdf)|*.pdf||";
inline constexpr const char* kReportOpenFailedText = "打开文件出错!";
inline constexpr const char* kReportErrorPrefix = "错误信息：";
inline constexpr const char* kReportUnknownErrorText = "发生未知异常!";

// What the report reads. The channel texts are the channel table's rows (names, types, units,
// alarm limits as shown); printedAt is the local time of the "打印时间" line.
struct ReportSource {
    const HistoryStore& store;
    const DeviceParameterBlock& params;
    const std::vector<ChannelRowTexts>& channelTexts;
    int64_t printedAt;
};

// Reduced draws each curve from the rows its 1/1200-inch columns can show (the same picture,
// a bounded document); EveryRow draws every row (the plain way, for comparison).
enum class ReportCurveRows { Reduced, EveryRow };

// The report's operations. The store needs a channel and a row (hasDataToSave); the caller keeps
// writers of the store away. A channel whose display limits are equal (no scale) gets its frame
// and labels but no curve and no alarm lines.
std::vector<ReportOp> buildPdfReport(const ReportSource& source,
                                     ReportCurveRows rows = ReportCurveRows::Reduced);

// "%04d-%02d-%02d %02d:%02d:%02d" of a local time: the "打印时间" line of the report and of the
// printed pages.
std::string printedAtText(int64_t seconds);

// Number of BeginPage operations.
int reportPageCount(const std::vector<ReportOp>& ops);

// The path written for a typed one: ".pdf" is appended unless the extension is exactly "pdf".
std::string reportSavePath(const std::string& typedPath);

// Turns the operations into a PDF document (done with Qt, outside the core).
class ReportRenderer {
public:
    virtual ~ReportRenderer() = default;
    // Writes the whole document to `out`. False with the writer's reason in `error` when the
    // document could not be made; whether `out` failed is its own to say.
    virtual bool render(const std::vector<ReportOp>& ops, ByteSink& out, std::string& error) = 0;
};

enum class ReportStatus {
    Saved = 0,
    NothingToSave,  // no channel or no row: "无有效数据保存"
    OpenFailed,     // the file cannot be created: "打开文件出错!"
    WriterError,    // the document or the file could not be written: "错误信息：%s"
    UnknownError,   // anything else: "发生未知异常!"
};

struct ReportOutcome {
    ReportStatus status = ReportStatus::Saved;
    std::string path;    // the file written (or that would have been)
    std::string detail;  // WriterError: the writer's reason
};

// The message box text of an outcome (empty for Saved).
std::string reportOutcomeText(const ReportOutcome& outcome);

// The whole "保存图片" save: the path by the extension rule, the operations, the document through
// `renderer` into a temporary beside the file, renamed over it only when complete. A failure
// leaves an existing file as it was and no partial file behind.
ReportOutcome savePdfReport(const std::string& typedPath, const ReportSource& source,
                            ReportRenderer& renderer,
                            ReportCurveRows rows = ReportCurveRows::Reduced);

}  // namespace durarodi
