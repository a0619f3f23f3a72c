// Printed pages on a recording canvas: data pages and their numbering, page ranges and cells;
// the separate and merged curve layouts, their boxes, labels, curves and page breaks; print
// statistics; the job's page order; curve reduction at the printer's pixels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "history/HistoryFixtures.h"
#include "views/PrintLayout.h"
#include "views/RecordingCanvas.h"

namespace durarodi {
namespace {

using testing::makeStore;

// Pages recorded one canvas each; newPage fails from page `failAt` on (0: never).
class RecordingPrintTarget : public PrintTarget {
public:
    // The default metrics are the 4800 x 6600 page at 96 per unit that all the expected
    // coordinates below assume. The first page exists from the start, because a job draws on it
    // without calling newPage.
    explicit RecordingPrintTarget(PageMetrics m = {4800, 6600, 96, 96}, int failAt = 0)
        : metrics_(m), failAt_(failAt) {
        pages.push_back(std::make_unique<RecordingCanvas>());
    }
    // Drawing always goes to the newest page.
    Canvas& canvas() override { return *pages.back(); }
    PageMetrics metrics() const override { return metrics_; }
    // pages.size() + 1 is the number the new page would get, so failAt 3 allows page 2 and refuses
    // page 3.
    bool newPage() override {
        if (failAt_ > 0 && static_cast<int>(pages.size()) + 1 >= failAt_)
            return false;
        pages.push_back(std::make_unique<RecordingCanvas>());
        return true;
    }
    // Texts of one page, in the order they were drawn.
    std::vector<std::string> texts(size_t page) const {
        std::vector<std::string> out;
        for (const CanvasOp& op : pages[page]->texts())
            out.push_back(op.text);
        return out;
    }
    // Returns the first text op on the page with exactly this text, or nullptr if there is none.
    const CanvasOp* text(size_t page, const std::string& t) const {
        for (const CanvasOp& op : pages[page]->ops())
            if (op.kind == CanvasOp::Kind::Text && op.text == t)
                return &op;
        return nullptr;
    }
    // rfind with position 0 only matches at the start, so this is a prefix test.
    bool hasTextStarting(size_t page, const std::string& prefix) const {
        for (const std::string& t : texts(page))
            if (t.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    std::vector<std::unique_ptr<RecordingCanvas>> pages;

private:
    PageMetrics metrics_;
    int failAt_;
};

// make() builds the store, gives channel j the name 通道(j+1) and unit ℃, and sets alarm limits of
// ±200. These lie outside the test ranges, so no alarm line appears unless a test narrows them. It
// also sets the printed rows to the whole store.
class PrintLayoutTest : public ::testing::Test {
protected:
    void make(const std::vector<std::vector<double>>& values) {
        makeStore(store, values);
        texts.clear();
        for (size_t j = 0; j < store.channels.size(); ++j) {
            ChannelRowTexts t{};
            t[kColumnChannel] = "通道" + std::to_string(j + 1);
            t[kColumnUnit] = "℃";
            texts.push_back(t);
            store.channels[j].alarmUpper = 200;
            store.channels[j].alarmLower = -200;
        }
        // Inclusive range: the last row is sampleCount - 1.
        rows = {0, store.sampleCount - 1};
    }
    // Print statistics are computed for the printed rows first, so the header's maximum, minimum
    // and average describe those rows. From 1 to 1000 selects every page of these jobs.
    bool print(RecordingPrintTarget& target, PrintJobKind kind, bool separate, int from = 1,
               int to = 1000, PrintCurveRows curveRows = PrintCurveRows::Reduced) {
        computePrintStatistics(store, rows.first, rows.last);
        return drawPrintJob(target, PrintContent{store, params, texts, rows, printedAt}, kind,
                            separate, from, to, curveRows);
    }

    HistoryStore store;
    DeviceParameterBlock params = testing::makeParams({0}, 60, 100, "SN000042");
    std::vector<ChannelRowTexts> texts;
    PrintRows rows;
    int64_t printedAt = makeLocalTime(2025, 6, 7, 8, 9, 10);
};

// Value i is from + i/10, so in ramp(100) row 10 is 1.0 and row 60 is 6.0.
std::vector<double> ramp(int n, double from = 0) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = from + i / 10.0;
    return v;
}

// The page count is ceil((last - first + 1) / 50), and a reversed range gives 0: 10..60 is 51
// rows, so 2 pages.
TEST(PrintRange, DataPagesAreFiftyRowsEach) {
    const std::vector<std::pair<PrintRows, int>> cases = {
        {{0, 0}, 1}, {{0, 49}, 1}, {{0, 50}, 2}, {{10, 60}, 2}, {{5, 4}, 0}, {{0, 999}, 20}};
    for (const auto& [rows, pages] : cases)
        EXPECT_EQ(dataPageCount(rows), pages) << rows.first << ".." << rows.last;
}

// Units come from truncated division: 4800/96 = 50, 6600/96 = 68 (68.75), 4799/120 = 39. A zero
// vertical resolution still gives 1.
TEST(PrintRange, PageUnitsComeFromThePrintableSizeAndTheScreen) {
    EXPECT_EQ(pageUnits({4800, 6600, 96, 96}).x, 50);
    EXPECT_EQ(pageUnits({4800, 6600, 96, 96}).y, 68);
    EXPECT_EQ(pageUnits({4799, 6600, 120, 96}).x, 39);
    EXPECT_EQ(pageUnits({10, 10, 96, 0}).y, 1);
}

// Rows 1..3 of channel 0 are ERR, 7, 1: two valid values, max 7, min 1, average 4. The on-screen
// maxValue is left alone.
TEST_F(PrintLayoutTest, PrintStatisticsCoverTheRangeAndLeaveTheWindowStatistics) {
    make({{5, kErrValue, 7, 1, 9}, {kErrValue, kErrValue, kErrValue, 3, 4}});
    store.channels[0].maxValue = 123;
    computePrintStatistics(store, 1, 3);
    EXPECT_EQ(store.channels[0].printValidCount, 2);
    EXPECT_EQ(store.channels[0].printMax, 7);
    EXPECT_EQ(store.channels[0].printMin, 1);
    EXPECT_EQ(store.channels[0].printAvg, 4);
    EXPECT_EQ(store.channels[0].maxValue, 123);
    computePrintStatistics(store, 0, 2);
    // Rows 0..2 of channel 1 are all ERR: count, average and max stay 0.
    EXPECT_EQ(store.channels[1].printValidCount, 0);
    EXPECT_EQ(store.channels[1].printAvg, 0);  // no division by zero
    EXPECT_EQ(store.channels[1].printMax, 0);
}

// Rows 10..59 fill the first page and row 60 the second. Numbers are store row + 1, so the pages
// start at 11 and 61, and the value columns show 1.0 and 6.0.
TEST_F(PrintLayoutTest, FiftyOneRowsGiveTwoDataPagesNumberedByStoreRow) {
    make({ramp(100)});
    rows = {10, 60};
    RecordingPrintTarget target;
    ASSERT_TRUE(print(target, PrintJobKind::Data, true));
    ASSERT_EQ(target.pages.size(), 2u);
    const std::vector<std::string> first = target.texts(0);
    // Three header cells (number, time, one channel), then three texts for each of the 50 rows.
    ASSERT_EQ(first.size(), 3u + 50u * 3u);  // header row, then number, time, value
    EXPECT_THAT(
        std::vector<std::string>(first.begin(), first.begin() + 6),
        ::testing::ElementsAre("序号", "时间", "通道1℃", "11", "2024-03-05 07:18:09", "1.0"));
    EXPECT_THAT(target.texts(1), ::testing::ElementsAre("序号", "时间", "通道1℃", "61",
                                                        "2024-03-05 08:08:09", "6.0"));
}

// Page 2 of rows 7..299 holds rows 57..106, numbered 58..107; the last value is ramp row 106,
// which is 10.6.
TEST_F(PrintLayoutTest, APageRangePrintsOnlyItsRows) {
    make({ramp(300)});
    rows = {7, 299};
    RecordingPrintTarget target;
    ASSERT_TRUE(print(target, PrintJobKind::Data, true, 2, 2));
    ASSERT_EQ(target.pages.size(), 1u);
    const std::vector<std::string> t = target.texts(0);
    ASSERT_EQ(t.size(), 3u + 150u);
    EXPECT_EQ(t[3], "58");        // row first + 50, numbered from one
    EXPECT_EQ(t.back(), "10.6");  // row first + 99
    EXPECT_EQ(t[t.size() - 3], "107");
}

// Two rows and two channels give four header cells and four texts per row. The value cell starts
// 80 inside its column and ends at the column's right edge (1520..1920 becomes 1600 + 320). ERR is
// printed for an error value.
TEST_F(PrintLayoutTest, DataCellsSitAtTheirFractionsOfThePageAndAreClipped) {
    make({{1.5, kErrValue}, {2, 3}});
    RecordingPrintTarget target;
    ASSERT_TRUE(print(target, PrintJobKind::Data, true));
    std::vector<CanvasOp> ops = target.pages[0]->texts();
    ASSERT_EQ(ops.size(), 4u + 2u * 4u);
    for (const CanvasOp& op : ops)
        EXPECT_TRUE(op.clipped) << op.text;
    // W = 4800, V = 6600: row height 129; number 400..640, time 640..1520, then cells.
    const std::vector<std::pair<std::string, CanvasRect>> expected = {
        {"序号", {400, 0, 240, 129}},    {"时间", {640, 0, 880, 129}},
        {"通道1℃", {1520, 0, 400, 129}}, {"通道2℃", {1920, 0, 400, 129}},
        {"1", {400, 129, 240, 129}},     {"2024-03-05 07:08:09", {640, 129, 880, 129}},
        {"1.5", {1600, 129, 320, 129}},  {"2.0", {2000, 129, 320, 129}},
        {"ERR", {1600, 258, 320, 129}},
    };
    for (const auto& [text, rect] : expected) {
        const auto it = std::find_if(ops.begin(), ops.end(),
                                     [&](const CanvasOp& op) { return op.text == text; });
        ASSERT_NE(it, ops.end()) << text;
        EXPECT_EQ(it->rect, rect) << text;
    }
}

// Separate layout puts two visible channels' charts on each page and skips hidden ones. So 4
// channels with 2 hidden fit on one page, 4 visible need exactly 2, and none visible still gives
// one page.
TEST_F(PrintLayoutTest, SeparateLayoutTwoChartsAPageWithoutAnEmptyLastPage) {
    struct Case {
        int channels;
        std::vector<int> hidden;
        size_t pages;
    };
    const std::vector<Case> cases = {{3, {}, 2}, {4, {1, 3}, 1}, {4, {3}, 2},
                                     {4, {}, 2}, {1, {}, 1},     {2, {0, 1}, 1}};
    for (const Case& c : cases) {
        make(std::vector<std::vector<double>>(static_cast<size_t>(c.channels), ramp(20)));
        for (int j : c.hidden)
            store.channels[static_cast<size_t>(j)].visible = 0;
        RecordingPrintTarget target;
        ASSERT_TRUE(print(target, PrintJobKind::Curve, true));
        EXPECT_EQ(target.pages.size(), c.pages) << c.channels << " channels";
        // Cleared channels have no channel line; later pages have no header.
        for (int j : c.hidden)
            for (size_t p = 0; p < target.pages.size(); ++p)
                EXPECT_FALSE(target.hasTextStarting(p, "通道" + std::to_string(j + 1) + ","));
        for (size_t p = 1; p < target.pages.size(); ++p)
            EXPECT_FALSE(target.hasTextStarting(p, "打印时间："));
    }
}

// One channel 0..100 in a box 3900 x 2380: 23.8 per unit and a step of 3900 / 5 = 780. The average
// is (0 + 50 + 100 + 150 - 20) / 5 = 56.
TEST_F(PrintLayoutTest, SeparateChartBoxHeaderLabelsAndCurvePoints) {
    make({{0, 50, 100, 150, -20}});
    setUserName(params, "二号");
    store.breakpoints = {3};
    RecordingPrintTarget target;
    ASSERT_TRUE(print(target, PrintJobKind::Curve, true));
    // Label x values use 8 per ASCII character and 16 for ℃; a time of 19 characters is 152 wide,
    // so the middle one sits at 600 + 1950 - 76.
    RecordingCanvas& page = *target.pages[0];
    // unitX 50, unitY 68: header at x 100 every two units; the box from (600, 952) to (4500, 3332).
    const std::vector<std::pair<std::string, CanvasPoint>> at = {
        {"打印时间：2025-06-07 08:09:10", {100, 136}},
        {"设备号：SN000042      用户名：二号", {100, 272}},
        {"数据总数：5", {100, 408}},
        {"曲线开始时间：2024-03-05 07:08:09", {100, 544}},
        {"曲线结束时间：2024-03-05 07:12:09", {100, 680}},
        {"通道1,类型:,单位:℃,最大值:150.0,最小值:-20.0,平均值:56.0,报警上限:,报警下限:",
         {100, 816}},
        // Upper and lower end 2 px left of the box, centred; inner ones at 5 units, 10 above.
        {"100.0℃", {600 - 2 - 8 * 5 - 16, 952 - 8}},
        {"0.0℃", {600 - 2 - 8 * 3 - 16, 3332 - 8}},
        {"75.0℃", {250, 952 + 595 - 10}},
        {"50.0℃", {250, 952 + 1190 - 10}},
        {"25.0℃", {250, 952 + 1785 - 10}},
        // Times 5 below the box: start at L, end right-aligned at R, middle centred.
        {"2024-03-05 07:08:09", {600, 3337}},
        {"2024-03-05 07:12:09", {4500 - 19 * 8, 3337}},
        {"2024-03-05 07:10:09", {600 + 1950 - 76, 3337}},
    };
    for (const auto& [text, point] : at) {
        const CanvasOp* op = target.text(0, text);
        ASSERT_NE(op, nullptr) << text;
        EXPECT_EQ(op->at, point) << text;
    }
    // Black pens: solid for box ticks and curve, dotted for drops and alarm lines.
    const Pen solid{0x000000, 1, PenStyle::Solid};
    const Pen dotted{0x000000, 1, PenStyle::Dotted};
    const auto outline = std::find_if(page.ops().begin(), page.ops().end(), [](const CanvasOp& op) {
        return op.kind == CanvasOp::Kind::Outline;
    });
    ASSERT_NE(outline, page.ops().end());
    // Outline rectangles are x, y, width, height: 600..4500 by 952..3332.
    EXPECT_EQ(outline->rect, (CanvasRect{600, 952, 3900, 2380}));
    std::vector<std::tuple<int, int, int, int>> lines;
    for (const CanvasOp& op : page.linesWith(solid))
        lines.emplace_back(op.from.x, op.from.y, op.to.x, op.to.y);
    // Bottom ticks (20 long in the middle), left ticks, then the curve: step 780, row 3 (150)
    // leaves the box above, row 4 (-20) lies on the bottom edge.
    EXPECT_THAT(lines, ::testing::ElementsAre(
                           std::tuple{600, 3332, 600, 3322}, std::tuple{1575, 3332, 1575, 3322},
                           std::tuple{2550, 3332, 2550, 3312}, std::tuple{3525, 3332, 3525, 3322},
                           std::tuple{600, 1547, 620, 1547}, std::tuple{600, 2142, 620, 2142},
                           std::tuple{600, 2737, 620, 2737}, std::tuple{600, 3332, 1380, 3332},
                           std::tuple{1380, 3332, 2160, 2142}, std::tuple{2160, 2142, 2940, 952},
                           std::tuple{2940, 952, 3720, -238}, std::tuple{3720, -238, 4500, 3332}));
    // The breakpoint at row 3 drops from the previous point to the bottom edge.
    ASSERT_EQ(page.linesWith(dotted).size(), 1u);
    // The drop for row 3 starts at row 2's point (150 - 50 = 100, i.e. y 952) and falls to the
    // bottom edge.
    EXPECT_EQ(page.linesWith(dotted)[0].from, (CanvasPoint{2940, 952}));
    EXPECT_EQ(page.linesWith(dotted)[0].to, (CanvasPoint{2940, 3332}));
}

// Upper alarm 75 maps to 3332 - 75 * 23.8 = 1547 and spans the box width. A lower alarm of 0
// equals the display lower limit, so it gets no line.
TEST_F(PrintLayoutTest, SeparateAlarmLinesStrictlyInsideWithLabelsRightOfTheBox) {
    make({{10, 20}});
    store.channels[0].alarmUpper = 75;
    store.channels[0].alarmLower = 0;  // equal to the lower limit: no line
    RecordingPrintTarget target;
    ASSERT_TRUE(print(target, PrintJobKind::Curve, true));
    const std::vector<CanvasOp> dotted =
        target.pages[0]->linesWith(Pen{0x000000, 1, PenStyle::Dotted});
    ASSERT_EQ(dotted.size(), 1u);
    EXPECT_EQ(dotted[0].from, (CanvasPoint{600, 1547}));
    EXPECT_EQ(dotted[0].to, (CanvasPoint{4500, 1547}));
    ASSERT_NE(target.text(0, "75.0℃"), nullptr);
    // The inner label 75.0 sits left of the box; the alarm label right of it.
    int rightOfBox = 0;
    for (const CanvasOp& op : target.pages[0]->texts())
        if (op.text == "75.0℃" && op.at == CanvasPoint{4500, 1547 - 8})
            ++rightOfBox;
    EXPECT_EQ(rightOfBox, 1);
}

TEST_F(PrintLayoutTest, MergedLayoutPrintsEveryChannelInOneBoxWithPairedLabels) {
    make({{0, 100}, {50, 50}, {100, 0}});
    store.channels[1].visible = 0;
    store.channels[1].displayUpper = 200;
    store.channels[2].channelNumber = 5;  // the third curve is the logger's channel 6
    RecordingPrintTarget target;
    ASSERT_TRUE(print(target, PrintJobKind::Curve, false));
    ASSERT_EQ(target.pages.size(), 1u);
    for (const char* line : {"通道1,", "通道2,", "通道3,"})
        EXPECT_TRUE(target.hasTextStarting(0, line)) << line;
    // c = 16 after three channel lines: the box from (700, 1224) to (4500, 3604).
    for (const char* label :
         {"100.0℃/200.0℃", "75.0℃/150.0℃", "50.0℃/100.0℃", "25.0℃/50.0℃", "0.0℃/0.0℃"})
        EXPECT_NE(target.text(0, label), nullptr) << label;
    const CanvasOp* lower = target.text(0, "0.0℃/0.0℃");
    // The label's width (7 ASCII characters and two ℃) ends it at 698, 2 px left of the box at
    // 700.
    EXPECT_EQ(lower->at.x + 8 * 7 + 16 * 2, 698);
    // Label points at x 4600, from 1224 + 136 to 3604 - 136; each curve's end joined to its own.
    const std::vector<std::pair<std::string, CanvasPoint>> names = {
        {"通道1", {4600, 1360 - 8}}, {"通道2", {4600, 2414 - 8}}, {"通道6", {4600, 3468 - 8}}};
    for (const auto& [name, point] : names) {
        ASSERT_NE(target.text(0, name), nullptr) << name;
        EXPECT_EQ(target.text(0, name)->at, point) << name;
    }
    const std::vector<CanvasOp> lines = target.pages[0]->lines();
    const auto joins = [&](CanvasPoint from, CanvasPoint to) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const CanvasOp& op) { return op.from == from && op.to == to; });
    };
    EXPECT_TRUE(joins({4500, 1224}, {4600, 1360}));  // 通道1 ends at 100
    // 50 on a 0..200 scale is a quarter of 2380 above the bottom: 3604 - 595 = 3009.
    EXPECT_TRUE(joins({4500, 3009}, {4600, 2414}));  // 通道2 (hidden, still drawn) at 50 of 200
    EXPECT_TRUE(joins({4500, 3604}, {4600, 3468}));  // 通道6 ends at 0
    EXPECT_EQ(target.text(0, "通道3"), nullptr);
}

// With one channel the labels show only its own scale, and its name takes the top of two
// positions, 136 below the box top.
TEST_F(PrintLayoutTest, MergedLabelsOfOneChannelShowThatChannelAlone) {
    make({{1, 2}});
    RecordingPrintTarget target;
    ASSERT_TRUE(print(target, PrintJobKind::Curve, false));
    for (const char* label : {"100.0℃", "75.0℃", "50.0℃", "25.0℃", "0.0℃"})
        EXPECT_NE(target.text(0, label), nullptr) << label;
    // Two positions: the one channel's label at the top position.
    ASSERT_NE(target.text(0, "通道1"), nullptr);
    EXPECT_EQ(target.text(0, "通道1")->at.y, 952 + 136 - 8);
}

// Two charts fit on the curve page; the data start a new page and 120 rows need three data pages,
// so the last begins at number 101.
TEST_F(PrintLayoutTest, CurveAndDataStartTheDataOnANewPageAndStopWhenAPageFails) {
    make({ramp(120), ramp(120)});
    RecordingPrintTarget target;
    ASSERT_TRUE(print(target, PrintJobKind::CurveAndData, true));
    ASSERT_EQ(target.pages.size(), 4u);  // one curve page, three data pages
    EXPECT_TRUE(target.hasTextStarting(0, "打印时间："));
    EXPECT_EQ(target.texts(1)[0], "序号");
    EXPECT_EQ(target.texts(3)[4], "101");  // after the four header cells
    EXPECT_EQ(target.pages[0]->ops()[0].font, (FontSpec{"宋体", 0, 11, false}));

    // newPage refuses page 3, so the job stops after the curve page and the first data page and
    // returns false.
    RecordingPrintTarget failing({4800, 6600, 96, 96}, 3);
    EXPECT_FALSE(print(failing, PrintJobKind::CurveAndData, true));
    EXPECT_EQ(failing.pages.size(), 2u);
}

// Per pixel column of the box, the highest and lowest y the solid lines cover.
std::map<int, std::pair<int, int>> columnExtents(const RecordingCanvas& page) {
    std::map<int, std::pair<int, int>> out;
    for (const CanvasOp& op : page.linesWith(Pen{0x000000, 1, PenStyle::Solid})) {
        if (op.from.x == op.to.x && (op.from.y == 3332 || op.from.x == 600))
            continue;  // ticks
        for (const CanvasPoint& p : {op.from, op.to}) {
            auto [it, fresh] = out.try_emplace(p.x, p.y, p.y);
            it->second.first = std::min(it->second.first, p.y);
            it->second.second = std::max(it->second.second, p.y);
        }
    }
    return out;
}

// 200000 rows into a 3900-wide box: the reduced drawing stays under about four lines per column,
// yet must keep every column's end-point extents and every drop's start point in the same order as
// the row-by-row drawing.
TEST_F(PrintLayoutTest, LargeRangesAreReducedToThePrintersPixelColumns) {
    testing::makeRandomStore(store, 1, 200000, 11, 0.002, 10000);
    texts.assign(1, ChannelRowTexts{});
    rows = {0, 199999};
    RecordingPrintTarget reduced, everyRow;
    ASSERT_TRUE(print(reduced, PrintJobKind::Curve, true));
    ASSERT_TRUE(print(everyRow, PrintJobKind::Curve, true, 1, 1, PrintCurveRows::EveryRow));
    EXPECT_GT(everyRow.pages[0]->lines().size(), 200000u);
    EXPECT_LT(reduced.pages[0]->lines().size(), 4u * 3900u + 200u);
    EXPECT_EQ(columnExtents(*reduced.pages[0]), columnExtents(*everyRow.pages[0]));
    const Pen dotted{0x000000, 1, PenStyle::Dotted};
    std::vector<std::pair<int, int>> a, b;
    for (const CanvasOp& op : reduced.pages[0]->linesWith(dotted))
        a.emplace_back(op.from.x, op.from.y);
    for (const CanvasOp& op : everyRow.pages[0]->linesWith(dotted))
        b.emplace_back(op.from.x, op.from.y);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace durarodi
