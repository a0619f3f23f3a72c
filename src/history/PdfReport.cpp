// The PDF report's page operations, and its atomic save through a renderer.
#include "history/PdfReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>

#include "history/AtomicFileWriter.h"
#include "history/CurveRowReduction.h"
#include "history/NumberText.h"
#include "history/RecordFile.h"
#include "history/TextExport.h"
#include "platform/LocalTime.h"

namespace durarodi {
namespace {

// The six header lines run down from 812 in steps of the font size (812 … 762); the first block
// starts below them at 742.
constexpr int kFirstTextY = 812;
constexpr int kFirstBlockY = 742;
// Together with the 10 points taken after the summary line, each block uses 310 points, so page 1
// blocks start at 742 and 432.
constexpr int kBlockHeight = 300;  // below the summary line
// A quarter of the 495-point plot width: ticks at 50, 173.75, 297.5 and 421.25.
constexpr double kTickStep = 123.75;
constexpr double kPointsPerCharacter = 5;

// Characters of a UTF-8 text (code points), for the 5-points-per-character width estimate.
int characterCount(const std::string& text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "12.5℃" is 5
    // characters, about 25 points.
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// start + (end - start) / 2 in whole seconds without overflow.
int64_t halfway(int64_t start, int64_t end) {
    // The subtraction is done in unsigned arithmetic, so it wraps instead of overflowing. When end
    // is before start, half the reverse distance is subtracted: start 10, end 3 gives 7.
    const auto difference = static_cast<uint64_t>(end) - static_cast<uint64_t>(start);
    if (end >= start)
        return start + static_cast<int64_t>(difference / 2);
    return start -
           static_cast<int64_t>((static_cast<uint64_t>(start) - static_cast<uint64_t>(end)) / 2);
}

class ReportBuilder {
public:
    ReportBuilder(const ReportSource& source, ReportCurveRows rows)
        : s_(source), store_(source.store), rows_(rows) {}

    std::vector<ReportOp> build();

private:
    void add(ReportOp::Kind kind, double x = 0, double y = 0, std::string text = {}) {
        ReportOp op;
        op.kind = kind;
        op.x = x;
        op.y = y;
        op.text = std::move(text);
        ops_.push_back(std::move(op));
    }
    void beginPage();
    void textAt(double x, double y, std::string text) {
        add(ReportOp::Kind::SetTextPos, x, y);
        add(ReportOp::Kind::Show, 0, 0, std::move(text));
    }
    // Clamps a view row into the stored rows. This relies on at least one row and on sampleTimes
    // holding sampleCount entries, which buildPdfReport checks before building.
    int rowAt(int row) const { return std::clamp(row, 0, store_.sampleCount - 1); }
    int64_t timeOf(int row) const { return store_.sampleTimes[static_cast<size_t>(rowAt(row))]; }
    std::string summaryLine(size_t j) const;
    void channelBlock(size_t j, int& y);
    void curve(const ChannelRecord& c, int top, int bottom, double scale);

    const ReportSource& s_;
    const HistoryStore& store_;
    ReportCurveRows rows_;
    std::vector<ReportOp> ops_;
    // A sorted copy of the store's breakpoints without duplicates, filled by build().
    std::vector<int> breaks_;
    // A buffer reused for every channel's curve.
    std::vector<int> curveRows_;
};

void ReportBuilder::beginPage() {
    add(ReportOp::Kind::BeginPage, kReportPageWidth, kReportPageHeight);
    add(ReportOp::Kind::SetFont, kReportFontSize, 0, kReportFontName);
}

std::string ReportBuilder::summaryLine(size_t j) const {
    const ChannelRecord& c = store_.channels[j];
    const ChannelRowTexts empty{};
    const ChannelRowTexts& t = j < s_.channelTexts.size() ? s_.channelTexts[j] : empty;
    return t[kColumnChannel] + ",类型:" + t[kColumnType] + ",单位:" + t[kColumnUnit] +
           ",最大值:" + oneDecimalText(c.maxValue) + ",最小值:" + oneDecimalText(c.minValue) +
           ",平均值:" + oneDecimalText(c.avgValue) + ",报警上限:" + t[kColumnAlarmUpper] +
           ",报警下限:" + t[kColumnAlarmLower];
}

// y is the block's top and is moved down by the whole block (310) for the next one. The frame runs
// from top = y - 12 down to bottom = y - 262.
void ReportBuilder::channelBlock(size_t j, int& y) {
    const ChannelRecord& c = store_.channels[j];
    const std::string unit = j < s_.channelTexts.size() ? s_.channelTexts[j][kColumnUnit] : "";
    textAt(10, y, summaryLine(j));
    y -= 10;
    const int top = y - 2;
    const int bottom = y - 252;

    add(ReportOp::Kind::SetDash, 0, 0);
    add(ReportOp::Kind::SetLineWidth, kReportLineWidth);
    ReportOp frame;
    frame.kind = ReportOp::Kind::Rect;
    frame.x = kReportPlotLeft;
    frame.y = top;
    frame.width = kReportPlotWidth;
    frame.height = -kReportPlotHeight;
    ops_.push_back(frame);
    for (int k = 0; k < 4; ++k) {
        const double x = kReportPlotLeft + kTickStep * k;
        // The third tick (k == 2, mid-width) rises 5 points; the others rise 2.
        add(ReportOp::Kind::MoveTo, x, bottom);
        add(ReportOp::Kind::LineTo, x, bottom + (k == 2 ? 5 : 2));
    }
    if (store_.showAxes) {
        for (int dy : {64, 127, 189}) {
            add(ReportOp::Kind::MoveTo, kReportPlotLeft, y - dy);
            add(ReportOp::Kind::LineTo, kReportPlotLeft + 5, y - dy);
        }
    }
    add(ReportOp::Kind::Stroke);

    const double upper = c.displayUpper, lower = c.displayLower;
    const auto label = [&](double value, int at) {
        std::string text = oneDecimalText(value) + unit;
        // Right-aligns the label to 5 points left of the frame, using the estimated text width.
        const double x = kReportPlotLeft - kPointsPerCharacter * characterCount(text) - 5;
        textAt(x, at, std::move(text));
    };
    const int span = bottom - top;  // negative: integer divisions truncate toward zero
    label(upper, top - 5);
    label(lower, bottom - 2);
    // With span -250: span / 2 is -125, span / 4 is -62, and 3 * span / 4 is -187.
    label(lower + (upper - lower) * 0.5, top + span / 2 - 2);
    label(lower + (upper - lower) * 0.75, top + span / 4 - 2);
    label(lower + (upper - lower) * 0.25, top + 3 * span / 4 - 2);

    // Equal display limits make the scale infinite, and NaN limits make it NaN. Either one fails
    // the check, so that block gets no alarm lines and no curve, only its frame and labels.
    const double scale = kReportPlotHeight / (upper - lower);
    if (store_.viewLast >= store_.viewFirst && std::isfinite(scale) && scale != 0) {
        if (store_.showAlarmLines) {
            for (double limit : {c.alarmUpper, c.alarmLower}) {
                // Only limits strictly inside the display range are drawn; a NaN limit fails the
                // test as well.
                if (!(limit > lower && limit < upper))
                    continue;
                // The height is truncated to a whole point. The limit's text goes at x 547, just
                // right of the frame edge at 545.
                const auto ya =
                    static_cast<double>(static_cast<int>(bottom + scale * (limit - lower)));
                add(ReportOp::Kind::MoveTo, kReportPlotLeft, ya);
                add(ReportOp::Kind::LineTo, kReportPlotRight, ya);
                add(ReportOp::Kind::Stroke);
                textAt(547, ya - 2, oneDecimalText(limit) + unit);
            }
        }
        curve(c, top, bottom, scale);
    }

    y -= kBlockHeight;
    const std::string start = formatDateTime(timeOf(store_.viewFirst));
    const std::string end = formatDateTime(timeOf(store_.viewLast));
    const std::string middle =
        formatDateTime(halfway(timeOf(store_.viewFirst), timeOf(store_.viewLast)));
    const int labelY = bottom - 9;
    textAt(kReportPlotLeft, labelY, start);
    // The end time is right-aligned to the frame's right edge. The middle time is centred on x 297
    // (50 + 247) by half its estimated width.
    textAt(kReportPlotRight - kPointsPerCharacter * characterCount(end), labelY, end);
    textAt(
        kReportPlotLeft + 247 - static_cast<int>(kPointsPerCharacter) * characterCount(middle) / 2,
        labelY, middle);
}

// The curve of rows viewFirst..viewLast: the first row a flat segment from the left edge, row k
// at 50 + (k + 1) * step, the last row at 545; values clamped into the frame (ERR lies on the
// bottom edge); a breakpoint drops to the bottom edge at its own x and the curve goes on from the
// previous height.
void ReportBuilder::curve(const ChannelRecord& c, int top, int bottom, double scale) {
    // Clamps the view into the stored rows and draws nothing if this channel has fewer samples
    // than the last row needs.
    const int first = std::max(store_.viewFirst, 0);
    const int last = std::min(store_.viewLast, store_.sampleCount - 1);
    if (first > last || c.samples.size() < static_cast<size_t>(last) + 1)
        return;
    const int n = last - first + 1;
    const double* v = c.samples.data();
    curveRows_.clear();
    selectCurveRows(v, first, last, kReportPlotLeft, kReportPlotWidth, kReportColumnsPerPoint,
                    breaks_, rows_ == ReportCurveRows::Reduced, curveRows_);
    const auto yOf = [&](double value) {
        return std::clamp(bottom + scale * (value - c.displayLower), static_cast<double>(bottom),
                          static_cast<double>(top));
    };
    const auto xOf = [&](int r) {
        return curveRowX(r - first, n, kReportPlotLeft, kReportPlotWidth);
    };

    // The opening flat segment runs from the frame's left edge to the first row's x at that row's
    // height.
    double previousY = yOf(v[first]);
    add(ReportOp::Kind::MoveTo, kReportPlotLeft, previousY);
    add(ReportOp::Kind::LineTo, xOf(first), previousY);
    auto nextBreak = breaks_.begin();
    for (size_t i = 1; i < curveRows_.size(); ++i) {
        const int r = curveRows_[i];
        const double x = xOf(r);
        const double yr = yOf(v[r]);
        // breaks_ is sorted, so for rows taken in rising order the iterator only moves forward
        // over the breakpoints.
        while (nextBreak != breaks_.end() && *nextBreak < r)
            ++nextBreak;
        // The drop goes to the bottom edge at the break's x. The move back to the previous height
        // makes the next segment start where the curve was, not at the bottom. The last row never
        // gets a drop.
        if (store_.showBreakLines && r != last && nextBreak != breaks_.end() && *nextBreak == r) {
            add(ReportOp::Kind::LineTo, x, bottom);
            add(ReportOp::Kind::MoveTo, x, previousY);
        }
        add(ReportOp::Kind::LineTo, x, yr);
        previousY = yr;
    }
    add(ReportOp::Kind::Stroke);
}

std::vector<ReportOp> ReportBuilder::build() {
    breaks_ = store_.breakpoints;
    std::sort(breaks_.begin(), breaks_.end());
    breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());

    beginPage();
    // Each ContinueText goes one font size (10 points) lower, giving the six lines from 812 to
    // 762.
    add(ReportOp::Kind::SetTextPos, 10, kFirstTextY);
    add(ReportOp::Kind::Show, 0, 0, "打印时间：" + printedAtText(s_.printedAt));
    add(ReportOp::Kind::ContinueText, 0, 0, "设备号：" + deviceNumberText(s_.params));
    add(ReportOp::Kind::ContinueText, 0, 0, "用户名：" + userNameText(s_.params));
    // The count comes straight from viewLast and viewFirst, without clamping.
    add(ReportOp::Kind::ContinueText, 0, 0,
        "数据总数：" + std::to_string(store_.viewLast - store_.viewFirst + 1));
    add(ReportOp::Kind::ContinueText, 0, 0,
        "曲线开始时间：" + formatDateTime(timeOf(store_.viewFirst)));
    add(ReportOp::Kind::ContinueText, 0, 0,
        "曲线结束时间：" + formatDateTime(timeOf(store_.viewLast)));

    // Bounded by both channelCount (a negative count gives 0) and the records actually stored.
    const size_t channels =
        std::min(static_cast<size_t>(std::max(store_.channelCount, 0)), store_.channels.size());
    std::vector<size_t> visible;
    for (size_t j = 0; j < channels; ++j)
        if (store_.channels[j].visible)
            visible.push_back(j);
    int y = kFirstBlockY;
    // shown counts from 1. With three visible channels, blocks go at 742 and 432, then page 2
    // starts its block at 812.
    for (size_t shown = 1; shown <= visible.size(); ++shown) {
        channelBlock(visible[shown - 1], y);
        // Two channels a page; a new page only for a visible channel still to come.
        if (shown % 2 == 0 && shown < visible.size()) {
            add(ReportOp::Kind::EndPage);
            beginPage();
            add(ReportOp::Kind::SetTextPos, 10, kFirstTextY);
            y = kFirstTextY;
        }
    }
    // Closes the last page. With no visible channel, page 1 holds only the header.
    add(ReportOp::Kind::EndPage);
    return std::move(ops_);
}

}  // namespace

std::string printedAtText(int64_t seconds) {
    std::tm f{};
    const bool ok = splitLocalTime(seconds, f);
    char text[64];
    // When splitLocalTime reports failure, the year and month print as 0.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", ok ? f.tm_year + 1900 : 0,
                  ok ? f.tm_mon + 1 : 0, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
    return text;
}

std::vector<ReportOp> buildPdfReport(const ReportSource& source, ReportCurveRows rows) {
    // An empty list when there is nothing to save, or when there are fewer sample times than
    // sampleCount, so timeOf never reads past sampleTimes.
    if (!hasDataToSave(source.store) ||
        source.store.sampleTimes.size() < static_cast<size_t>(source.store.sampleCount))
        return {};
    return ReportBuilder(source, rows).build();
}

int reportPageCount(const std::vector<ReportOp>& ops) {
    return static_cast<int>(std::count_if(ops.begin(), ops.end(), [](const ReportOp& op) {
        return op.kind == ReportOp::Kind::BeginPage;
    }));
}

std::string reportSavePath(const std::string& typedPath) {
    // For example, "a.txt" becomes "a.txt.pdf".
    return fileExtension(typedPath) == "pdf" ? typedPath : typedPath + ".pdf";
}

std::string reportOutcomeText(const ReportOutcome& outcome) {
    // UnknownError, and any value outside the enumerators, both give the unknown-exception text.
    switch (outcome.status) {
        case ReportStatus::Saved:
            return {};
        case ReportStatus::NothingToSave:
            return kNothingToSaveText;
        case ReportStatus::OpenFailed:
            return kReportOpenFailedText;
        case ReportStatus::WriterError:
            return kReportErrorPrefix + outcome.detail;
        case ReportStatus::UnknownError:
            break;
    }
    return kReportUnknownErrorText;
}

ReportOutcome savePdfReport(const std::string& typedPath, const ReportSource& source,
                            ReportRenderer& renderer, ReportCurveRows rows,
                            const std::vector<ReportOp>& appendedPages) {
    // The path is decided first, so every outcome, failures included, reports the file it meant.
    ReportOutcome outcome{ReportStatus::Saved, reportSavePath(typedPath), {}};
    if (!hasDataToSave(source.store)) {
        outcome.status = ReportStatus::NothingToSave;
        return outcome;
    }
    try {
        AtomicFileWriter writer(outcome.path);
        if (!writer.open()) {
            outcome.status = ReportStatus::OpenFailed;
            return outcome;
        }
        // The appended pages follow the report's own operations in the same document.
        std::vector<ReportOp> ops = buildPdfReport(source, rows);
        ops.insert(ops.end(), appendedPages.begin(), appendedPages.end());
        std::string error;
        if (!renderer.render(ops, writer, error)) {
            // A renderer without a reason of its own could not hand its bytes to the file.
            outcome.status = ReportStatus::WriterError;
            outcome.detail = error.empty() ? std::string(kWriteFileFailedText) : error;
            return outcome;
        }
        // The file is replaced only by commit(); a failed commit is reported through the writer's
        // status text.
        const SaveStatus saved = writer.commit();
        if (saved != SaveStatus::Saved) {
            outcome.status = ReportStatus::WriterError;
            outcome.detail = saveStatusText(saved);
        }
    } catch (const std::exception&) {
        // Any standard exception from the writer, building or rendering becomes UnknownError with
        // an empty detail.
        outcome.status = ReportStatus::UnknownError;
    }
    return outcome;
}

}  // namespace durarodi
