// Heading, grid and cells of the report's excursion page.
#include "history/ExcursionReportPage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "history/ExcursionTable.h"
#include "platform/LocalTime.h"

namespace durarodi {
namespace {

constexpr double kHeadingY = 812;
constexpr double kTableTop = 742;
constexpr double kTableLeft = 10;
constexpr double kTitleColumnRight = 100;
constexpr double kTableRight = 585;
constexpr double kWidestChannelColumn = 121.25;
constexpr double kLineHeight = 16;
constexpr double kCellPadding = 3;
constexpr double kBaselineBelowTop = 12;

// Appends report operations to ops_ in drawing order: page start and font, heading, table text and
// grid, page end. build moves ops_ out, so one builder yields one page.
class PageBuilder {
public:
    explicit PageBuilder(const ExcursionPageSource& source) : s_(source) {}

    std::vector<ReportOp> build() {
        add(ReportOp::Kind::BeginPage, kReportPageWidth, kReportPageHeight);
        add(ReportOp::Kind::SetFont, kReportFontSize, 0, kReportFontName);
        heading();
        table();
        add(ReportOp::Kind::EndPage);
        return std::move(ops_);
    }

private:
    void add(ReportOp::Kind kind, double x = 0, double y = 0, std::string text = {}) {
        ReportOp op;
        op.kind = kind;
        op.x = x;
        op.y = y;
        op.text = std::move(text);
        ops_.push_back(std::move(op));
    }
    void heading();
    void table();

    const ExcursionPageSource& s_;
    std::vector<ReportOp> ops_;
};

void PageBuilder::heading() {
    add(ReportOp::Kind::SetTextPos, kTableLeft, kHeadingY);
    add(ReportOp::Kind::Show, 0, 0, kExcursionWindowTitle);
    const HistoryStore& store = s_.store;
    const RowWindow w = s_.window;
    // Times are shown only when the window has rows and its last row has a stored time. Otherwise
    // both time labels end empty, while the count still shows w.rows().
    const bool rows = w.rows() > 0 && static_cast<size_t>(w.last) < store.sampleTimes.size();
    add(ReportOp::Kind::ContinueText, 0, 0,
        "统计开始时间：" +
            (rows ? formatDateTime(store.sampleTimes[static_cast<size_t>(w.first)]) : ""));
    add(ReportOp::Kind::ContinueText, 0, 0,
        "统计结束时间：" +
            (rows ? formatDateTime(store.sampleTimes[static_cast<size_t>(w.last)]) : ""));
    add(ReportOp::Kind::ContinueText, 0, 0, "数据总数：" + std::to_string(w.rows()));
    char text[128];
    // Cast to unsigned, so the stored 32-bit figure prints without a sign.
    std::snprintf(text, sizeof text, "记录间隔：%u秒", static_cast<unsigned>(store.recordInterval));
    add(ReportOp::Kind::ContinueText, 0, 0, text);
    // %g prints up to six significant digits, e.g. 83.14472 as 83.1447.
    std::snprintf(text, sizeof text, "活化能：%g kJ/mol", s_.activationEnergy);
    add(ReportOp::Kind::ContinueText, 0, 0, text);
}

void PageBuilder::table() {
    const size_t channels = s_.table.size();
    // Zero channels give width 0 instead of dividing by zero. Six channels get (585 - 100) / 6 =
    // 80.83 points each. Three would get 161.67 but are capped at 121.25, so the table ends at x
    // 463.75.
    const double columnWidth =
        channels == 0 ? 0
                      : std::min(kWidestChannelColumn,
                                 (kTableRight - kTitleColumnRight) / static_cast<double>(channels));
    const double right = kTitleColumnRight + columnWidth * static_cast<double>(channels);
    std::vector<ExcursionRowTexts> cells;
    cells.reserve(channels);
    for (const ChannelExcursions& c : s_.table)
        cells.push_back(excursionRowTexts(c));

    // Each table row: the field title, then one cell per channel, each as one or two lines.
    std::vector<double> rowTops;
    double top = kTableTop;
    for (int field = 0; field < kExcursionColumnCount; ++field) {
        std::vector<std::vector<std::string>> lines(channels);
        size_t height = 1;
        for (size_t j = 0; j < channels; ++j) {
            const std::string& text = cells[j][static_cast<size_t>(field)];
            const size_t space = text.find(' ');
            // Only an over-wide cell breaks, and only at its first space. A 19-character ASCII
            // time measures 95, over the 74.83 left in a six-channel column, so it splits. A
            // four-channel column leaves 115.25 and keeps it whole. A text with no space stays one
            // line however wide.
            if (reportTextWidth(text) > columnWidth - 2 * kCellPadding &&
                space != std::string::npos)
                lines[j] = {text.substr(0, space), text.substr(space + 1)};
            else
                lines[j] = {text};
            // The row takes the height of its tallest cell: 16 or 32 points.
            height = std::max(height, lines[j].size());
        }
        rowTops.push_back(top);
        add(ReportOp::Kind::SetTextPos, kTableLeft + kCellPadding, top - kBaselineBelowTop);
        add(ReportOp::Kind::Show, 0, 0,
            std::string(kExcursionColumnTitles[static_cast<size_t>(field)]));
        for (size_t j = 0; j < channels; ++j) {
            const double x =
                kTitleColumnRight + columnWidth * static_cast<double>(j) + kCellPadding;
            for (size_t k = 0; k < lines[j].size(); ++k) {
                // An empty line adds no operations, so an empty cell stays blank.
                if (lines[j][k].empty())
                    continue;
                add(ReportOp::Kind::SetTextPos, x,
                    top - kBaselineBelowTop - kLineHeight * static_cast<double>(k));
                add(ReportOp::Kind::Show, 0, 0, lines[j][k]);
            }
        }
        top -= kLineHeight * static_cast<double>(height);
    }
    const double bottom = top;

    add(ReportOp::Kind::SetDash, 0, 0);
    add(ReportOp::Kind::SetLineWidth, kReportLineWidth);
    ReportOp frame;
    frame.kind = ReportOp::Kind::Rect;
    frame.x = kTableLeft;
    frame.y = kTableTop;
    frame.width = right - kTableLeft;
    // bottom lies below kTableTop, so the frame's height is negative and it extends downward from
    // the table top.
    frame.height = bottom - kTableTop;
    ops_.push_back(frame);
    // Row 0's top and the table bottom are frame edges, so only inner row borders are drawn.
    for (size_t i = 1; i < rowTops.size(); ++i) {
        add(ReportOp::Kind::MoveTo, kTableLeft, rowTops[i]);
        add(ReportOp::Kind::LineTo, right, rowTops[i]);
    }
    // Marks the left edge of each channel column, from x 100, which also closes the title column.
    // The last column's right edge is the frame's.
    for (size_t j = 0; j < channels; ++j) {
        const double x = kTitleColumnRight + columnWidth * static_cast<double>(j);
        add(ReportOp::Kind::MoveTo, x, kTableTop);
        add(ReportOp::Kind::LineTo, x, bottom);
    }
    // One stroke draws the frame and every grid line, with the dash and line width set above.
    add(ReportOp::Kind::Stroke);
}

}  // namespace

double reportTextWidth(const std::string& text) {
    double width = 0;
    // Counts per UTF-8 character: continuation bytes add nothing, so "通道1" measures 10 + 10 + 5 =
    // 25.
    for (unsigned char c : text) {
        if (c < 0x80)
            width += 5;
        else if ((c & 0xC0) != 0x80)
            width += 10;  // the lead byte of a wide character
    }
    return width;
}

std::vector<ReportOp> buildExcursionPage(const ExcursionPageSource& source) {
    return PageBuilder(source).build();
}

}  // namespace durarodi
