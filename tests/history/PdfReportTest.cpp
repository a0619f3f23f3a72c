// The PDF report's page operations against the layout's numbers, page breaks, curve reduction
// and the atomic save through a renderer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "HistoryFixtures.h"
#include "history/PdfReport.h"
#include "platform/LocalTime.h"
#include "views/StoreFixture.h"

namespace durarodi {
namespace {

namespace fs = std::filesystem;
using testing::makeParams;
using testing::makeStore;
using Kind = ReportOp::Kind;

// One operation as a short line: "T 10 812", "S text", "M 50 480", "L 545 480", "R 50 730 495
// -250".
std::string line(const ReportOp& op) {
    // Formats with %g, so whole coordinates print without decimals while quarter points keep them
    // (for example 173.75). SetFont puts the font name after its size.
    char numbers[128];
    switch (op.kind) {
        case Kind::BeginPage:
            std::snprintf(numbers, sizeof numbers, "page %g %g", op.x, op.y);
            return numbers;
        case Kind::SetFont:
            std::snprintf(numbers, sizeof numbers, "font %g ", op.x);
            return numbers + op.text;
        case Kind::SetTextPos:
            std::snprintf(numbers, sizeof numbers, "T %g %g", op.x, op.y);
            return numbers;
        case Kind::Show:
            return "S " + op.text;
        case Kind::ContinueText:
            return "C " + op.text;
        case Kind::SetDash:
            std::snprintf(numbers, sizeof numbers, "dash %g %g", op.x, op.y);
            return numbers;
        case Kind::SetLineWidth:
            std::snprintf(numbers, sizeof numbers, "width %g", op.x);
            return numbers;
        case Kind::Rect:
            std::snprintf(numbers, sizeof numbers, "R %g %g %g %g", op.x, op.y, op.width,
                          op.height);
            return numbers;
        case Kind::MoveTo:
            std::snprintf(numbers, sizeof numbers, "M %g %g", op.x, op.y);
            return numbers;
        case Kind::LineTo:
            std::snprintf(numbers, sizeof numbers, "L %g %g", op.x, op.y);
            return numbers;
        case Kind::Stroke:
            return "stroke";
        case Kind::EndPage:
            return "end";
    }
    // Reached only for a kind value outside the enumerators, and "?" never matches an expected
    // line.
    return "?";
}

// Returns up to `count` lines starting at op `from`. The npos default is the largest size_t, so
// without a count every remaining op is taken, and a `from` past the end gives an empty list.
std::vector<std::string> lines(const std::vector<ReportOp>& ops, size_t from = 0,
                               size_t count = std::string::npos) {
    std::vector<std::string> out;
    for (size_t i = from; i < ops.size() && out.size() < count; ++i)
        out.push_back(line(ops[i]));
    return out;
}

// The index of the first operation at or after `from` whose line is `text`.
size_t find(const std::vector<ReportOp>& ops, const std::string& text, size_t from = 0) {
    // Lines are compared whole, so "S 5.0℃" does not match inside "S 25.0℃".
    for (size_t i = from; i < ops.size(); ++i)
        if (line(ops[i]) == text)
            return i;
    // ops.size() means no match, which the tests use to assert that an op is present or absent.
    return ops.size();
}

class PdfReportTest : public ::testing::Test {
protected:
    // Channels of range 0..100 in "℃"; alarm limits outside the range (no alarm lines) unless
    // a test sets them.
    void make(const std::vector<std::vector<double>>& values, int channels = -1) {
        // Each call rebuilds the store and clears the texts, so looping tests start every case
        // fresh and keep one text row per channel.
        makeStore(store, values, channels);
        texts.clear();
        for (size_t j = 0; j < store.channels.size(); ++j) {
            ChannelRecord& c = store.channels[j];
            c.alarmUpper = 120;
            c.alarmLower = -20;
            ChannelRowTexts t{};
            t[kColumnChannel] = "通道" + std::to_string(j + 1);
            t[kColumnType] = "温度";
            t[kColumnUnit] = "℃";
            t[kColumnAlarmUpper] = "120.0";
            t[kColumnAlarmLower] = "-20.0";
            texts.push_back(t);
        }
    }
    // Reduced is the default; only the comparison tests ask for EveryRow.
    std::vector<ReportOp> build(ReportCurveRows rows = ReportCurveRows::Reduced) {
        return buildPdfReport(ReportSource{store, params, texts, printedAt}, rows);
    }

    HistoryStore store;
    DeviceParameterBlock params = makeParams({0}, 60, 100, "SN123456");
    std::vector<ChannelRowTexts> texts;
    // A fixed print time keeps the first header line the same on every run.
    int64_t printedAt = makeLocalTime(2025, 1, 2, 3, 4, 5);
};

// The page is 595 by 842 points. The header starts 30 points below the top edge, at y 812, with
// one Show op followed by ContinueText lines. The test expects the last op to close the page.
TEST_F(PdfReportTest, HeaderLinesFromTheTopLeftOneLineApart) {
    make({{1, 2, 3}});
    setUserName(params, "冷库一号");
    const std::vector<ReportOp> ops = build();
    EXPECT_THAT(lines(ops, 0, 9),
                ::testing::ElementsAre(
                    "page 595 842", "font 10 宋体", "T 10 812", "S 打印时间：2025-01-02 03:04:05",
                    "C 设备号：SN123456", "C 用户名：冷库一号", "C 数据总数：3",
                    "C 曲线开始时间：2024-03-05 07:08:09", "C 曲线结束时间：2024-03-05 07:10:09"));
    EXPECT_EQ(line(ops.back()), "end");
}

// Frame worked out: the rectangle starts at (50, 730) with width 495 and height -250, so the plot
// spans x 50..545 and y 480..730. A value v of the 0..100 range lands at y = 480 + 2.5v, so 50
// gives 605. The block heading sits 70 points below the header position, at 742.
TEST_F(PdfReportTest, ChannelBlockFrameTicksLabelsCurveAndTimes) {
    make({{0, 50, 100}});
    store.channels[0].maxValue = 100;
    store.channels[0].minValue = 0;
    store.channels[0].avgValue = 50;
    const std::vector<ReportOp> ops = build();
    // The block is found by its heading position, so the header ops before it don't affect the
    // comparison.
    const size_t at = find(ops, "T 10 742");
    ASSERT_LT(at, ops.size());
    // With three rows the x step is 495 / 3 = 165: row 0 runs flat from 50 to 215, row 1 ends at
    // 380 and row 2 at 545. Bottom ticks are 495 / 4 = 123.75 apart. Each label starts 5 points
    // further left per character: "100.0℃" has six characters, so it starts at 50 - 5 - 30 = 15.
    EXPECT_THAT(lines(ops, at),
                ::testing::ElementsAre(
                    "T 10 742",
                    "S 通道1,类型:温度,单位:℃,最大值:100.0,最小值:0.0,平均值:50.0,报警上限:120.0,"
                    "报警下限:-20.0",
                    "dash 0 0", "width 0.5", "R 50 730 495 -250",
                    // Bottom ticks, the middle one 5 long; left ticks at y - 64, - 127, - 189.
                    "M 50 480", "L 50 482", "M 173.75 480", "L 173.75 482", "M 297.5 480",
                    "L 297.5 485", "M 421.25 480", "L 421.25 482", "M 50 668", "L 55 668",
                    "M 50 605", "L 55 605", "M 50 543", "L 55 543", "stroke",
                    // Labels end 5 points left of the frame by 5 points a character.
                    "T 15 725", "S 100.0℃", "T 25 478", "S 0.0℃", "T 20 603", "S 50.0℃", "T 20 666",
                    "S 75.0℃", "T 20 541", "S 25.0℃",
                    // The first row is a flat segment; the last row lies on the right edge.
                    "M 50 480", "L 215 480", "L 380 605", "L 545 730", "stroke",
                    // Start, end and middle times 9 points below the frame.
                    "T 50 471", "S 2024-03-05 07:08:09", "T 450 471", "S 2024-03-05 07:10:09",
                    "T 250 471", "S 2024-03-05 07:09:09", "end"));
}

// Only row 2, value 30, is in the window: 480 + 2.5 * 30 = 555. A single row spans the full width,
// 50 to 545.
TEST_F(PdfReportTest, OneRowWindowIsOneSegmentAcrossTheFrame) {
    make({{10, 20, 30, 40}});
    store.viewFirst = store.viewLast = 2;
    const std::vector<ReportOp> ops = build();
    const size_t at = find(ops, "M 50 555");
    EXPECT_THAT(lines(ops, at, 3), ::testing::ElementsAre("M 50 555", "L 545 555", "stroke"));
    // Index 6 is the header's count line (page, font, position, print time, device, user name,
    // then the count). It shows 1, following the window rather than the store's four rows.
    EXPECT_EQ(find(ops, "C 数据总数：1"), 6u);
}

// 150 is clamped to the top, 730; ERR and -5 both go to the bottom, 480; 50 gives 605. With four
// rows the x step is 495 / 4 = 123.75.
TEST_F(PdfReportTest, ValuesOutsideTheLimitsAndErrLieOnTheFrame) {
    make({{150, kErrValue, -5, 50}});
    const std::vector<ReportOp> ops = build();
    const size_t at = find(ops, "M 50 730");
    EXPECT_THAT(lines(ops, at, 6), ::testing::ElementsAre("M 50 730", "L 173.75 730", "L 297.5 480",
                                                          "L 421.25 480", "L 545 605", "stroke"));
}

// Each case cuts the ops between the last axis label "S 25.0℃" and the curve's start "M 50 605"
// (both samples are 50), which is where alarm lines appear.
TEST_F(PdfReportTest, AlarmLinesOnlyStrictlyInsideTheLimits) {
    struct Case {
        double upper, lower;
        int showAlarmLines;
        std::vector<std::string> expected;
    };
    // An alarm at 80 maps to 480 + 200 = 680, with its label at x 547 (two points right of the
    // frame) and two points below the line. 33.3 maps to 563.25 and appears as 563. An upper limit
    // of 130 lies above the range, so it gets no line.
    const std::vector<Case> cases = {
        {80,
         20,
         1,
         {"M 50 680", "L 545 680", "stroke", "T 547 678", "S 80.0℃", "M 50 530", "L 545 530",
          "stroke", "T 547 528", "S 20.0℃"}},
        {100, 0, 1, {}},  // equal to the display limits: no line
        {130, 33.3, 1, {"M 50 563", "L 545 563", "stroke", "T 547 561", "S 33.3℃"}},
        {80, 20, 0, {}},
    };
    for (const Case& c : cases) {
        // make rebuilds the store each pass, so the limits and the switch from the previous case
        // don't carry over.
        make({{50, 50}});
        store.channels[0].alarmUpper = c.upper;
        store.channels[0].alarmLower = c.lower;
        store.showAlarmLines = c.showAlarmLines;
        const std::vector<ReportOp> ops = build();
        const size_t from = find(ops, "S 25.0℃") + 1;
        const size_t to = find(ops, "M 50 605", from);
        EXPECT_EQ(lines(ops, from, to - from), c.expected) << c.upper << " " << c.lower;
    }
}

// Five rows give a step of 495 / 5 = 99. The values 0, 40, 80, 20, 60 map to y 480, 580, 680, 530,
// 630.
TEST_F(PdfReportTest, BreakpointDropsAtItsOwnXAndGoesOnFromThePreviousHeight) {
    make({{0, 40, 80, 20, 60}});
    store.breakpoints = {4, 2};  // row 4 is the last row: no drop there
    std::vector<ReportOp> ops = build();
    // Searching after the last label skips the frame's bottom tick, which also starts with "M 50
    // 480".
    size_t at = find(ops, "M 50 480", find(ops, "S 25.0℃"));
    EXPECT_THAT(lines(ops, at), ::testing::ElementsAre(
                                    "M 50 480", "L 149 480", "L 248 580",
                                    // row 2: down to the bottom, back up at the same x
                                    "L 347 480", "M 347 580", "L 347 680", "L 446 530", "L 545 630",
                                    "stroke", "T 50 471", ::testing::_, ::testing::_, ::testing::_,
                                    ::testing::_, ::testing::_, "end"));
    // With break lines off, the move back up at x 347 no longer appears.
    store.showBreakLines = 0;
    ops = build();
    EXPECT_EQ(find(ops, "M 347 580"), ops.size());
}

// With display upper and lower both 5 there is no height to scale into. The alarm upper of 5
// equals that limit, so no alarm line is drawn either.
TEST_F(PdfReportTest, EqualDisplayLimitsDrawFrameAndLabelsButNoCurve) {
    make({{5, 6, 7}});
    store.channels[0].displayUpper = store.channels[0].displayLower = 5;
    store.channels[0].alarmUpper = 5;
    const std::vector<ReportOp> ops = build();
    EXPECT_LT(find(ops, "R 50 730 495 -250"), ops.size());
    EXPECT_LT(find(ops, "S 5.0℃"), ops.size());
    const size_t labels = find(ops, "T 50 471");
    // The time labels then follow the axis labels directly.
    EXPECT_EQ(line(ops[labels - 1]), "S 5.0℃");  // the curve would stand before the times
}

// Blocks go two to a page and hidden channels open no page. For example, 8 channels with one
// hidden leave 7 visible, which take 4 pages, while 4 channels with the last two hidden fit on
// one. With every channel hidden, the header page remains.
TEST_F(PdfReportTest, TwoChannelsAPageAndABreakOnlyBeforeAnotherVisibleChannel) {
    struct Case {
        int channels;
        std::vector<int> hidden;
        int pages;
    };
    const std::vector<Case> cases = {
        {3, {}, 2}, {4, {1, 3}, 1}, {4, {0, 1, 2, 3}, 1}, {4, {}, 2},
        {5, {}, 3}, {4, {2, 3}, 1}, {8, {0}, 4},          {1, {}, 1},
    };
    for (const Case& c : cases) {
        // Every channel gets the two samples 1 and 2.
        make(std::vector<std::vector<double>>(static_cast<size_t>(c.channels), {1, 2}));
        for (int j : c.hidden)
            store.channels[static_cast<size_t>(j)].visible = 0;
        const std::vector<ReportOp> ops = build();
        EXPECT_EQ(reportPageCount(ops), c.pages) << c.channels << " channels";
        // The page count is checked two ways: reportPageCount and the number of EndPage ops must
        // agree.
        EXPECT_EQ(std::count_if(ops.begin(), ops.end(),
                                [](const ReportOp& op) { return op.kind == Kind::EndPage; }),
                  c.pages);
        // Every page but the first starts its first block at 812.
        size_t page = 0;
        // page++ counts each BeginPage, and the first page is skipped because it carries the
        // header.
        for (size_t i = 0; i < ops.size(); ++i) {
            if (ops[i].kind != Kind::BeginPage || page++ == 0)
                continue;
            // The position is set to 812 twice: once for the page and once for the first block's
            // heading, which on later pages takes the header's place.
            EXPECT_EQ(lines(ops, i, 4), (std::vector<std::string>{"page 595 842", "font 10 宋体",
                                                                  "T 10 812", "T 10 812"}));
        }
    }
}

TEST_F(PdfReportTest, NoVisibleChannelGivesTheHeaderPageOnly) {
    make({{1, 2}, {3, 4}});
    // With both channels hidden, no frame, label or curve op is emitted.
    store.channels[0].visible = store.channels[1].visible = 0;
    const std::vector<ReportOp> ops = build();
    EXPECT_EQ(ops.size(), 10u);  // page, font, position, six header lines, end
    EXPECT_EQ(reportPageCount(ops), 1);
}

TEST_F(PdfReportTest, SecondChannelOfAPageSitsThreeHundredTenPointsLower) {
    make({{1, 2}, {3, 4}});
    const std::vector<ReportOp> ops = build();
    EXPECT_LT(find(ops, "R 50 420 495 -250"), ops.size());
    EXPECT_LT(find(ops, "T 50 161"), ops.size());
}

// The largest and smallest y of the curve's points in each column of 1/1200 inch, and the drops.
struct CurveShape {
    // Keyed by the column index counted from the frame's left edge; each entry holds the lowest
    // and highest y seen in that column.
    std::map<long long, std::pair<double, double>> columns;
    // The x of each drop to the bottom made at a breakpoint.
    std::vector<double> drops;
};

// A curve is recognised by its opening flat segment: a MoveTo at x 50 followed by a LineTo at the
// same y further right. Frame ticks also start at x 50 but rise at the same x, so they don't
// qualify. Alarm lines would qualify, which is why the large-window test turns them off.
CurveShape shapeOf(const std::vector<ReportOp>& ops) {
    CurveShape shape;
    bool inCurve = false;
    for (size_t i = 0; i < ops.size(); ++i) {
        const ReportOp& op = ops[i];
        if (op.kind == Kind::MoveTo && op.x == 50 && i + 1 < ops.size() &&
            ops[i + 1].kind == Kind::LineTo && ops[i + 1].y == op.y && ops[i + 1].x > 50)
            inCurve = true;
        if (!inCurve)
            continue;
        // Stroke ends the curve, and ops outside a curve are ignored.
        if (op.kind == Kind::Stroke) {
            inCurve = false;
            continue;
        }
        // A drop is a LineTo to the bottom (480) followed by a MoveTo at the same x. It is
        // recorded in drops and left out of the column extents.
        if (op.kind == Kind::LineTo && op.y == 480 && i + 1 < ops.size() &&
            ops[i + 1].kind == Kind::MoveTo && ops[i + 1].x == op.x) {
            shape.drops.push_back(op.x);
            continue;
        }
        // A column is 1/1200 inch and a point is 1/72 inch, so the 495-point frame spans 8250
        // columns. The floor puts x = 50 in column 0.
        const auto column =
            static_cast<long long>(std::floor((op.x - 50) * kReportColumnsPerPoint));
        // The first point in a column sets both ends, and later points widen them.
        auto [it, fresh] = shape.columns.try_emplace(column, op.y, op.y);
        it->second.first = std::min(it->second.first, op.y);
        it->second.second = std::max(it->second.second, op.y);
    }
    return shape;
}

// The reduced drawing must reach the same lowest and highest y in every column as the row-by-row
// drawing, and drop at the same x, while using far fewer LineTos.
TEST_F(PdfReportTest, LargeWindowsAreReducedToWhatTheColumnsShow) {
    testing::makeRandomStore(store, 1, 300000, 7, 0.002, 20000);
    texts.assign(1, ChannelRowTexts{});
    // Alarm lines are off so that shapeOf sees only the curve.
    store.showAlarmLines = 0;
    const std::vector<ReportOp> reduced = build();
    const std::vector<ReportOp> everyRow = build(ReportCurveRows::EveryRow);
    const auto lineTos = [](const std::vector<ReportOp>& ops) {
        return std::count_if(ops.begin(), ops.end(),
                             [](const ReportOp& op) { return op.kind == Kind::LineTo; });
    };
    EXPECT_GT(lineTos(everyRow), 300000);
    // The bound allows 8251 columns (indices 0 to 8250) at about four LineTos each, plus 100 to
    // spare.
    EXPECT_LT(lineTos(reduced), 4 * 8251 + 100);
    const CurveShape a = shapeOf(reduced);
    const CurveShape b = shapeOf(everyRow);
    EXPECT_EQ(a.columns.size(), b.columns.size());
    for (const auto& [column, extent] : b.columns) {
        auto it = a.columns.find(column);
        ASSERT_NE(it, a.columns.end()) << column;
        EXPECT_EQ(it->second, extent) << "column " << column;
    }
    EXPECT_EQ(a.drops, b.drops);
    // The random data must contain at least one breakpoint, or the drop comparison would prove
    // nothing.
    EXPECT_FALSE(a.drops.empty());
}

TEST_F(PdfReportTest, SmallWindowsAreDrawnRowByRowEitherWay) {
    testing::makeRandomStore(store, 2, 5000, 3);
    texts.assign(2, ChannelRowTexts{});
    // At 5000 rows per channel, reduction changes nothing: both modes give identical ops.
    EXPECT_EQ(build(), build(ReportCurveRows::EveryRow));
}

// Only a lower-case ".pdf" at the end of the last component counts. "report.PDF" gets a second
// extension, and a dot in a directory name is not an extension.
TEST(PdfReportPath, PdfIsAppendedUnlessTheExtensionIsExactlyPdf) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"report", "report.pdf"},         {"report.pdf", "report.pdf"},
        {"report.PDF", "report.PDF.pdf"}, {"a.b/report", "a.b/report.pdf"},
        {"report.txt", "report.txt.pdf"},
    };
    for (const auto& [typed, written] : cases)
        EXPECT_EQ(reportSavePath(typed), written);
}

// A renderer that writes a fixed text, fails, or throws.
class FakeRenderer : public ReportRenderer {
public:
    // Write succeeds. Fail fails before writing. WriteThenFail writes the bytes and then fails, so
    // partial output must not survive. Throw raises bad_alloc.
    enum class Mode { Write, Fail, WriteThenFail, Throw };
    explicit FakeRenderer(Mode mode) : mode_(mode) {}
    bool render(const std::vector<ReportOp>& ops, ByteSink& out, std::string& error) override {
        // pages is set before the mode acts, so a nonzero value shows that render was called.
        pages = reportPageCount(ops);
        if (mode_ == Mode::Throw)
            throw std::bad_alloc();
        // 12 is the length of the text written.
        if (mode_ != Mode::Fail && !out.write("%PDF-1.4 new", 12))
            return false;
        if (mode_ != Mode::Write) {
            error = "no room";
            return false;
        }
        return true;
    }
    int pages = 0;

private:
    Mode mode_;
};

class PdfReportSaveTest : public PdfReportTest {
protected:
    PdfReportSaveTest() {
        // mkdtemp replaces the XXXXXX and creates the directory, so each test gets its own.
        char pattern[] = "/tmp/durarodi-report-XXXXXX";
        dir = ::mkdtemp(pattern);
        make({{1, 2, 3}});
        // An existing report that a save must either replace or leave intact.
        std::ofstream(dir / "old.pdf") << "old report";
    }
    ~PdfReportSaveTest() override { fs::remove_all(dir); }
    // Only the directory is joined here; savePdfReport applies the extension rule itself, as "old"
    // becoming old.pdf shows.
    ReportOutcome save(const std::string& name, FakeRenderer& renderer) {
        return savePdfReport((dir / name).string(), ReportSource{store, params, texts, printedAt},
                             renderer);
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    size_t fileCount() {
        // A count of 1 means no temporary file was left next to old.pdf.
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
    }

    fs::path dir;
};

// "old" is saved as old.pdf, replacing the earlier content. Three rows of one channel make one
// page, and a Saved outcome has an empty message.
TEST_F(PdfReportSaveTest, WritesTheRenderedDocumentUnderTheFinalName) {
    FakeRenderer renderer(FakeRenderer::Mode::Write);
    const ReportOutcome outcome = save("old", renderer);
    EXPECT_EQ(outcome.status, ReportStatus::Saved);
    EXPECT_EQ(outcome.path, (dir / "old.pdf").string());
    EXPECT_EQ(read("old.pdf"), "%PDF-1.4 new");
    EXPECT_EQ(renderer.pages, 1);
    EXPECT_EQ(reportOutcomeText(outcome), "");
}

// For each failure, including a renderer that wrote before failing or one that threw, the old
// report keeps its bytes and is the only file in the directory.
TEST_F(PdfReportSaveTest, AFailedReportKeepsTheOldFileAndLeavesNothingBehind) {
    struct Case {
        FakeRenderer::Mode mode;
        ReportStatus status;
        std::string text;
    };
    const std::vector<Case> cases = {
        {FakeRenderer::Mode::Fail, ReportStatus::WriterError, "错误信息：no room"},
        {FakeRenderer::Mode::WriteThenFail, ReportStatus::WriterError, "错误信息：no room"},
        {FakeRenderer::Mode::Throw, ReportStatus::UnknownError, "发生未知异常!"},
    };
    for (const Case& c : cases) {
        FakeRenderer renderer(c.mode);
        const ReportOutcome outcome = save("old.pdf", renderer);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(reportOutcomeText(outcome), c.text);
        EXPECT_EQ(read("old.pdf"), "old report");
        EXPECT_EQ(fileCount(), 1u);
    }
}

TEST_F(PdfReportSaveTest, AFileThatCannotBeCreatedSaysSo) {
    FakeRenderer renderer(FakeRenderer::Mode::Write);
    // The missing directory makes the open fail before anything is rendered, so pages stays 0.
    const ReportOutcome outcome = save("missing/dir/report.pdf", renderer);
    EXPECT_EQ(outcome.status, ReportStatus::OpenFailed);
    EXPECT_EQ(reportOutcomeText(outcome), "打开文件出错!");
    EXPECT_EQ(renderer.pages, 0);  // nothing was rendered
}

TEST_F(PdfReportSaveTest, NothingToSaveWithoutRowsOrChannels) {
    // make({}) leaves no channels and no rows, so no file is created.
    make({});
    FakeRenderer renderer(FakeRenderer::Mode::Write);
    const ReportOutcome outcome = save("empty.pdf", renderer);
    EXPECT_EQ(outcome.status, ReportStatus::NothingToSave);
    EXPECT_EQ(reportOutcomeText(outcome), "无有效数据保存");
    EXPECT_FALSE(fs::exists(dir / "empty.pdf"));
}

}  // namespace
}  // namespace durarodi
