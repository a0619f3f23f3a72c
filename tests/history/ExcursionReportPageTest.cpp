// The report's excursion page: page size, font and heading, the cells of the table where the
// grid puts them, times broken in narrow columns, and the save that appends the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HistoryFixtures.h"
#include "history/ExcursionReportPage.h"
#include "history/ExcursionTable.h"
#include "history/PdfReport.h"
#include "platform/LocalTime.h"
#include "views/StoreFixture.h"

namespace durarodi {
namespace {

namespace fs = std::filesystem;
using Kind = ReportOp::Kind;
using testing::TimeZoneGuard;

// The text shown at (x, y), or "" when none is.
std::string textAt(const std::vector<ReportOp>& ops, double x, double y) {
    // Looks at each pair of neighbouring ops for a SetTextPos at exactly (x, y) followed straight
    // away by Show; coordinates are compared with ==, so expected positions must come out bit for
    // bit as the page computes them. The first match wins.
    for (size_t i = 0; i + 1 < ops.size(); ++i) {
        if (ops[i].kind == Kind::SetTextPos && ops[i].x == x && ops[i].y == y &&
            ops[i + 1].kind == Kind::Show)
            return ops[i + 1].text;
    }
    return "";
}

// Returns the first op of the kind, or nullptr when none exists.
const ReportOp* findKind(const std::vector<ReportOp>& ops, Kind kind) {
    const auto at = std::find_if(ops.begin(), ops.end(),
                                 [kind](const ReportOp& op) { return op.kind == kind; });
    return at == ops.end() ? nullptr : &*at;
}

class ExcursionPageTest : public ::testing::Test {
protected:
    // Two channels of four rows each; from the heading checks below, rows are one minute apart
    // from 07:08:09 to 07:11:09.
    ExcursionPageTest() { testing::makeStore(store, {{5, 9, 9, 1}, {50, 51, 52, 53}}); }

    // `channels` copies of a channel with an excursion at row 1.
    std::vector<ChannelExcursions> table(size_t channels) const {
        ChannelExcursions c;
        c.unit = "℃";
        c.alarmOn = true;
        c.alarmLower = 2;
        c.alarmUpper = 8;
        c.rows = c.validRows = 4;
        // Two rows above the 2..8 band give 180 s outside in one event, first reached at row 1's
        // time, 07:09:09.
        c.above = 2;
        c.outsideSeconds = 180;
        c.events = 1;
        c.longestSeconds = 180;
        c.firstExcursion = store.sampleTimes[1];
        // Copies of the same channel, renumbered from 0 so they appear as 通道1, 通道2 and so on.
        std::vector<ChannelExcursions> out(channels, c);
        for (size_t j = 0; j < channels; ++j)
            out[j].channelNumber = static_cast<int>(j);
        return out;
    }

    TimeZoneGuard zone{"Asia/Shanghai"};
    HistoryStore store;
};

TEST_F(ExcursionPageTest, OnePageInTheReportsSizeAndFontWithItsHeading) {
    const std::vector<ChannelExcursions> t = table(2);
    const std::vector<ReportOp> ops =
        buildExcursionPage(ExcursionPageSource{store, viewRowWindow(store), t, 60});
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops.front().kind, Kind::BeginPage);
    // The page size is carried in the BeginPage op's x and y.
    EXPECT_EQ(ops.front().x, kReportPageWidth);
    EXPECT_EQ(ops.front().y, kReportPageHeight);
    EXPECT_EQ(ops[1].kind, Kind::SetFont);
    EXPECT_EQ(ops[1].text, kReportFontName);
    // The font size is carried in the SetFont op's x.
    EXPECT_EQ(ops[1].x, kReportFontSize);
    EXPECT_EQ(ops.back().kind, Kind::EndPage);
    EXPECT_EQ(reportPageCount(ops), 1);

    EXPECT_EQ(textAt(ops, 10, 812), "超限统计");
    std::vector<std::string> continued;
    for (const ReportOp& op : ops)
        if (op.kind == Kind::ContinueText)
            continued.push_back(op.text);
    // Start and end are the first and last row times of the window; 4 is the row count.
    EXPECT_EQ(continued,
              (std::vector<std::string>{"统计开始时间：2024-03-05 07:08:09",
                                        "统计结束时间：2024-03-05 07:11:09", "数据总数：4",
                                        "记录间隔：60秒", "活化能：60 kJ/mol"}));
}

TEST_F(ExcursionPageTest, FieldsDownChannelsAcross) {
    const std::vector<ChannelExcursions> t = table(2);
    const std::vector<ReportOp> ops =
        buildExcursionPage(ExcursionPageSource{store, viewRowWindow(store), t, 83.144});
    // Row k of the table has its baseline at 742 - 12 - 16 k; channel columns 121.25 wide.
    EXPECT_EQ(textAt(ops, 13, 730), "通道");
    // Cell text is inset 3 from its column's left edge: 100 + 3 = 103, and 100 + 121.25 + 3 =
    // 224.25 for the second channel; 121.25 is (585 - 100) / 4.
    EXPECT_EQ(textAt(ops, 103, 730), "通道1");
    EXPECT_EQ(textAt(ops, 224.25, 730), "通道2");
    EXPECT_EQ(textAt(ops, 13, 714), "单位");
    EXPECT_EQ(textAt(ops, 103, 714), "℃");
    // 730 - 16 * 12 = 538 is the row of the time outside in seconds.
    EXPECT_EQ(textAt(ops, 13, 730 - 16 * 12), "超限时长(秒)");
    EXPECT_EQ(textAt(ops, 103, 730 - 16 * 12), "180");
    EXPECT_EQ(textAt(ops, 103, 730 - 16 * 15), "2024-03-05 07:09:09");
    // An empty cell (no kinetic temperature here) draws nothing.
    EXPECT_EQ(textAt(ops, 103, 730 - 16 * 9), "");

    // The frame is drawn from the top-left corner downward, hence the negative height: 16 rows of
    // 16.
    const ReportOp* frame = findKind(ops, Kind::Rect);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->x, 10);
    EXPECT_EQ(frame->y, 742);
    // 100 + 2 * 121.25 - 10 = 232.5, from the label column's left edge to the second channel's
    // right edge.
    EXPECT_EQ(frame->width, 100 + 2 * 121.25 - 10);
    EXPECT_EQ(frame->height, -16 * 16);
}

TEST_F(ExcursionPageTest, EightChannelsShareTheWidthAndBreakTheTimeInTwo) {
    const std::vector<ChannelExcursions> t = table(8);
    const std::vector<ReportOp> ops =
        buildExcursionPage(ExcursionPageSource{store, viewRowWindow(store), t, 83.144});
    // Eight channels share 485 points: 60.625 each, so the eighth column's text starts at 100 + 7
    // * 60.625 + 3 = 527.375.
    const double width = (585.0 - 100.0) / 8;
    EXPECT_EQ(textAt(ops, 100 + 7 * width + 3, 730), "通道8");
    // The 19-character time would be 95 points wide and does not fit a 60.625 column, so the date
    // goes on row 15 and the clock time on row 16.
    EXPECT_EQ(textAt(ops, 103, 730 - 16 * 15), "2024-03-05");
    EXPECT_EQ(textAt(ops, 103, 730 - 16 * 16), "07:09:09");
    const ReportOp* frame = findKind(ops, Kind::Rect);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->x + frame->width, 585);
    // 15 rows of 16 plus a double-height 32 for the row holding the broken time.
    EXPECT_EQ(frame->height, -(15 * 16 + 32));
    // Every text stays left of the table's right edge by the width estimate.
    for (size_t i = 0; i + 1 < ops.size(); ++i) {
        if (ops[i].kind == Kind::SetTextPos && ops[i + 1].kind == Kind::Show) {
            // Checks every drawn text against the table's right edge with the same width estimate
            // the page uses.
            EXPECT_LE(ops[i].x + reportTextWidth(ops[i + 1].text), 585) << ops[i + 1].text;
        }
    }
}

TEST_F(ExcursionPageTest, AWindowWithoutRowsLeavesTheTimesEmpty) {
    const std::vector<ChannelExcursions> t = table(1);
    const std::vector<ReportOp> ops =
        buildExcursionPage(ExcursionPageSource{store, RowWindow{2, 1}, t, 83.144});
    bool found = false;
    for (const ReportOp& op : ops)
        found = found || (op.kind == Kind::ContinueText && op.text == "统计开始时间：");
    EXPECT_TRUE(found);
}

TEST(ReportTextWidth, AsciiFiveWideCharactersTen) {
    EXPECT_EQ(reportTextWidth(""), 0);
    EXPECT_EQ(reportTextWidth("12.5"), 20);
    // ASCII counts 5 and any other character 10: 10 + 10 + 5 = 25.
    EXPECT_EQ(reportTextWidth("通道1"), 25);
    EXPECT_EQ(reportTextWidth("℃"), 10);
}

// Keeps the operations it was given.
class RecordingRenderer : public ReportRenderer {
public:
    // Keeps a copy of the ops and writes four bytes so the save has something to store; the result
    // is the sink's write result.
    bool render(const std::vector<ReportOp>& ops, ByteSink& out, std::string&) override {
        seen = ops;
        return out.write("%PDF", 4);
    }
    std::vector<ReportOp> seen;
};

TEST_F(ExcursionPageTest, TheSaveAppendsThePageAndWithoutItRendersThePlainReport) {
    char pattern[] = "/tmp/durarodi-excursion-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    const DeviceParameterBlock params = testing::makeParams({0, 1}, 60, 4);
    const std::vector<ChannelRowTexts> texts(2);
    // A fixed report time keeps both built reports identical.
    const ReportSource source{store, params, texts, makeLocalTime(2025, 1, 2, 3, 4, 5)};
    // Built from the same source, so it is the exact op list a save without a page should render.
    const std::vector<ReportOp> plain = buildPdfReport(source);
    const std::vector<ChannelExcursions> t = table(2);
    const std::vector<ReportOp> page =
        buildExcursionPage(ExcursionPageSource{store, viewRowWindow(store), t, 83.144});

    RecordingRenderer without;
    EXPECT_EQ(savePdfReport((dir / "a.pdf").string(), source, without).status, ReportStatus::Saved);
    EXPECT_EQ(without.seen, plain);

    RecordingRenderer with;
    EXPECT_EQ(savePdfReport((dir / "b.pdf").string(), source, with, ReportCurveRows::Reduced, page)
                  .status,
              ReportStatus::Saved);
    std::vector<ReportOp> expected = plain;
    // With a page, the renderer gets the plain ops followed by the page's ops unchanged, one page
    // more.
    expected.insert(expected.end(), page.begin(), page.end());
    EXPECT_EQ(with.seen, expected);
    EXPECT_EQ(reportPageCount(with.seen), reportPageCount(plain) + 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace durarodi
