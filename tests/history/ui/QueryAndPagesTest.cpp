// The time-range query (dialog and window), the two tab pages and where the controls sit.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimeEdit>

#include "HistoryWindowSupport.h"
#include "history/ChannelTexts.h"
#include "views/ui/ChannelTableWidget.h"
#include "views/ui/ChartPanel.h"
#include "views/ui/DataListModel.h"
#include "views/ui/HistoryChartWidget.h"
#include "views/ui/TimeQueryDialog.h"

namespace durarodi::testing {
namespace {

// Rows lie 60 s apart from firstRowTime, so rowTime(10) is 600 s after the first row, the offset
// the OneRowExactly case uses.
int64_t rowTime(int row) {
    return firstRowTime() + 60 * row;
}

// Children are found by an object name equal to the decimal control id; an unknown id yields null,
// which the callers dereference.
template <typename T>
T* control(QWidget& parent, int id) {
    return parent.findChild<T*>(QString::number(id));
}

// ---- the dialog ----

TEST(QueryDialog, PresetsThePickersAndNamesItsControls) {
    TimeQueryDialog dialog;
    // setRange fills the four pickers, 1095 and 1096 for the start date and time, 1097 and 1098
    // for the end; startTime and endTime read them back to the second.
    dialog.setRange(makeLocalTime(2024, 3, 5, 7, 8, 9), makeLocalTime(2024, 12, 31, 23, 59, 58));
    EXPECT_EQ(dialog.windowTitle(), "数据查询");
    QStringList labels;
    for (QLabel* l : dialog.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("按时间段查询数据"));
    EXPECT_TRUE(labels.contains("开始："));
    EXPECT_TRUE(labels.contains("结束："));
    EXPECT_EQ(control<QPushButton>(dialog, 1007)->text(), "确  定");
    EXPECT_EQ(control<QPushButton>(dialog, 1008)->text(), "取  消");

    EXPECT_EQ(control<QDateEdit>(dialog, 1095)->date(), QDate(2024, 3, 5));
    EXPECT_EQ(control<QTimeEdit>(dialog, 1096)->time(), QTime(7, 8, 9));
    EXPECT_EQ(control<QDateEdit>(dialog, 1097)->date(), QDate(2024, 12, 31));
    EXPECT_EQ(control<QTimeEdit>(dialog, 1098)->time(), QTime(23, 59, 58));
    // The long date of the program's language.
    EXPECT_TRUE(control<QDateEdit>(dialog, 1095)->text().startsWith("2024年3月5日"))
        << control<QDateEdit>(dialog, 1095)->text().toStdString();
    EXPECT_EQ(dialog.startTime(), makeLocalTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(dialog.endTime(), makeLocalTime(2024, 12, 31, 23, 59, 58));
}

TEST(QueryDialog, StartAfterEndIsRefusedAndTheDialogStaysOpen) {
    MessageCapture messages;
    TimeQueryDialog dialog;
    // Start after end: OK shows one message, keeps the dialog open and leaves it not accepted.
    dialog.setRange(rowTime(10), rowTime(5));
    dialog.open();
    control<QPushButton>(dialog, 1007)->click();
    EXPECT_EQ(messages.texts(), QStringList{"起始时间不能大于结束时间"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // The same time at both ends is a range of one instant.
    control<QTimeEdit>(dialog, 1096)->setTime(control<QTimeEdit>(dialog, 1098)->time());
    // Both rows fall on the same date, so copying the end time into the start makes both
    // rowTime(5); OK now accepts, and the message count stays at the one from before.
    control<QPushButton>(dialog, 1007)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.startTime(), rowTime(5));
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST(QueryDialog, CancelCloses) {
    TimeQueryDialog dialog;
    dialog.setRange(rowTime(0), rowTime(1));
    dialog.open();
    control<QPushButton>(dialog, 1008)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// ---- the query in the window ----

class QueryWindowTest : public HistoryWindowTest {
protected:
    // Each query test starts from a file of 100 rows, numbered 0 to 99.
    void SetUp() override {
        HistoryWindowTest::SetUp();
        ASSERT_TRUE(openRows(100));
    }
    // Presses "查询" and answers the dialog with `answer` (nothing = cancel).
    void query(std::optional<TimeRange> answer) {
        // The stub counts the asks, records the range the window preset, and returns answer,
        // captured by value so the stored lambda keeps its own copy after query returns.
        userChoices().queryRange = [this, answer](QWidget*, int64_t start, int64_t end) {
            ++asked;
            presetStart = start;
            presetEnd = end;
            return answer;
        };
        control<QPushButton>(*window, ChartControlId::Query)->click();
        // Waits for the work the query starts before any check reads the views.
        ASSERT_TRUE(waitIdle());
    }
    std::pair<int, int> viewWindow() {
        // Both ends are read under the store's lock so they come from one state.
        std::lock_guard guard(window->store().storeLock);
        return {window->store().viewFirst, window->store().viewLast};
    }

    int asked = 0;
    int64_t presetStart = 0, presetEnd = 0;
};

TEST_F(QueryWindowTest, NarrowsEveryViewAndNumbersTheListFromOne) {
    // The dialog was preset to the whole file, rows 0 to 99, and the answer narrows the view to
    // rows 10 through 19 inclusive.
    query(TimeRange{rowTime(10), rowTime(19)});
    EXPECT_EQ(presetStart, rowTime(0));
    EXPECT_EQ(presetEnd, rowTime(99));
    EXPECT_EQ(viewWindow(), std::make_pair(10, 19));
    EXPECT_EQ(window->listPending(), 1);

    DataListModel* list = window->dataList();
    ASSERT_EQ(list->rowCount(), 10);
    EXPECT_EQ(list->windowFirst(), 10);
    // The list numbers its rows from 1 within the window, although windowFirst is 10.
    EXPECT_EQ(list->cellText(0, 0), "1");
    EXPECT_EQ(list->cellText(0, 1), "2024-03-05 07:10:00");
    EXPECT_EQ(list->cellText(9, 0), "10");
    EXPECT_EQ(list->cellText(9, 2), "1.9");

    ChannelTableWidget* table = window->channelTable();
    // Channel 0 rises 0.1 a row, from 1.0 at row 10 to 1.9 at row 19; channel 1 falls over the
    // same rows from 49.0 to 48.1.
    EXPECT_EQ(table->cellText(0, kColumnMaximum), "1.9");
    EXPECT_EQ(table->cellText(0, kColumnMinimum), "1.0");
    EXPECT_EQ(table->cellText(1, kColumnMinimum), "48.1");
    EXPECT_EQ(control<QLabel>(*window, ChartControlId::StartLabel)->text(), "2024-03-05 07:10:00");
    EXPECT_EQ(control<QLabel>(*window, ChartControlId::EndLabel)->text(), "2024-03-05 07:19:00");
    // Limits: maximum + 5 and minimum - 0.5, inside the range (-20 .. 100 and -22 .. 102).
    const HistoryStore& s = window->store();
    // Traced: 1.9 + 5 = 6.9 and 1.0 - 0.5 = 0.5; for channel 1, 49.0 + 5 = 54.0 and 48.1 - 0.5 =
    // 47.6.
    EXPECT_DOUBLE_EQ(s.channels[0].displayUpper, 6.9);
    EXPECT_DOUBLE_EQ(s.channels[0].displayLower, 0.5);
    EXPECT_DOUBLE_EQ(s.channels[1].displayUpper, 54.0);
    EXPECT_DOUBLE_EQ(s.channels[1].displayLower, 47.6);
    EXPECT_TRUE(waitUntil([&] { return window->chart()->hasPicture(); }));

    // The next query starts from the window on show.
    query(std::nullopt);
    EXPECT_EQ(presetStart, rowTime(10));
    EXPECT_EQ(presetEnd, rowTime(19));
    EXPECT_EQ(viewWindow(), std::make_pair(10, 19));
}

struct QueryCase {
    const char* name;
    int64_t startOffset, endOffset;  // seconds after the first row
    // The expected view ends and list row count; first greater than last means an empty range.
    int first, last, listRows;
};

class QueryCasesTest : public QueryWindowTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryCasesTest, SelectsTheRowsOfTheRange) {
    const QueryCase& c = GetParam();
    query(TimeRange{firstRowTime() + c.startOffset, firstRowTime() + c.endOffset});
    EXPECT_EQ(viewWindow(), std::make_pair(c.first, c.last));
    EXPECT_EQ(window->dataList()->rowCount(), c.listRows);
    // An empty range leaves the statistics blank; otherwise the list's first row must show the
    // time of row first.
    if (c.listRows == 0)
        EXPECT_TRUE(window->channelTable()->cellText(0, kColumnMaximum).isEmpty());
    else
        EXPECT_EQ(window->dataList()->cellText(0, 1),
                  QString::fromStdString(formatDateTime(rowTime(c.first))));
}

// Rows end at 99 × 60 = 5940 s, so ranges past either end clamp to row 99 or row 0 with one row.
// 610 to 650 s falls between rows 10 and 11: the first row at or after 610 is 11 and the last at
// or before 650 is 10, which gives an empty list. The name lambda turns each case's name into its
// test name.
INSTANTIATE_TEST_SUITE_P(Ranges, QueryCasesTest,
                         ::testing::Values(QueryCase{"OneRowExactly", 600, 600, 10, 10, 1},
                                           QueryCase{"AfterTheLastRow", 6000, 9000, 99, 99, 1},
                                           QueryCase{"BeforeTheFirstRow", -900, -300, 0, 0, 1},
                                           QueryCase{"BetweenTwoRows", 610, 650, 11, 10, 0},
                                           QueryCase{"EverythingAndMore", -60, 9000, 0, 99, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// openRows(0) replaces the 100 rows with an empty file; with no rows the Query button never asks
// for a range, so asked stays 0.
TEST_F(QueryWindowTest, NoQueryWithoutRows) {
    ASSERT_TRUE(openRows(0, "empty.qd"));
    query(TimeRange{rowTime(0), rowTime(1)});
    EXPECT_EQ(asked, 0);
}

// ---- pages and places ----

TEST_F(HistoryWindowTest, TabPagesSwapTheChartControlsAndTheDataList) {
    QTabBar* tabs = window->tabBar();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "曲线图");
    EXPECT_EQ(tabs->tabText(1), "数据列表");
    // The chart page's controls, which the tab switch hides all together while the data list
    // shows.
    const std::vector<int> chartControls{1032, 1047, 1048, 1049, 1050, 1051, 1052,
                                         1053, 1054, 1055, 1056, 1057, 1058, 1059};
    auto shown = [&](int id) { return control<QWidget>(*window, id)->isVisible(); };
    for (int id : chartControls)
        EXPECT_TRUE(shown(id)) << id;
    EXPECT_FALSE(shown(HistoryWindow::kDataList));

    // The second page shows the list together with both tables; going back hides the list again.
    tabs->setCurrentIndex(1);
    for (int id : chartControls)
        EXPECT_FALSE(shown(id)) << id;
    EXPECT_TRUE(shown(HistoryWindow::kDataList));
    EXPECT_TRUE(shown(HistoryWindow::kSummaryTable));
    EXPECT_TRUE(shown(HistoryWindow::kChannelTable));

    tabs->setCurrentIndex(0);
    EXPECT_TRUE(shown(1032));
    EXPECT_FALSE(shown(HistoryWindow::kDataList));
}

TEST_F(HistoryWindowTest, ControlsSitWhereTheLayoutPutsThemForTheWindowSize) {
    // 1000 x 700: (H - 321) / 6 = 63 between the buttons.
    const struct {
        int id;
        QRect rect;
    } places[] = {
        {1042, {2, 31, 996, 50}},   {1043, {2, 82, 996, 25}},    {1045, {2, 108, 996, 508}},
        {1046, {2, 617, 996, 80}},  {1032, {2, 108, 925, 487}},  {1047, {931, 116, 65, 18}},
        {1050, {931, 191, 65, 18}}, {1051, {938, 216, 50, 43}},  {1056, {938, 531, 50, 43}},
        {1057, {2, 596, 165, 20}},  {1058, {762, 596, 165, 20}}, {1059, {382, 596, 165, 20}},
    };
    // Six buttons, 1051 at y 216 through 1056 at y 531, sit 63 apart: 531 - 216 = 315 = 5 × 63.
    for (const auto& p : places)
        EXPECT_EQ(control<QWidget>(*window, p.id)->geometry(), p.rect) << p.id;
    // The chart keeps 75 px free on the right and 213 below: 1000 - 75 = 925 and 700 - 213 = 487,
    // then 725 and 287 at 800 × 500. The bottom panel moves to H - 83 and spans W - 4.
    window->resize(800, 500);
    EXPECT_EQ(control<QWidget>(*window, 1032)->geometry(), QRect(2, 108, 725, 287));
    EXPECT_EQ(control<QWidget>(*window, 1046)->geometry(), QRect(2, 417, 796, 80));
}

TEST_F(HistoryWindowTest, TablesHaveTheirColumnsBeforeAnyData) {
    ChannelTableWidget* table = window->channelTable();
    // The channel table has all twelve headers and widths before any file opens.
    ASSERT_EQ(table->columnCount(), 12);
    const char* titles[] = {"通道",   "类型",   "选定值",   "单位",     "记录时间", "最大值",
                            "最小值", "平均值", "报警上限", "报警下限", "量程上限", "量程下限"};
    const int widths[] = {100, 75, 80, 60, 170, 80, 80, 80, 100, 100, 100, 100};
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(table->horizontalHeaderItem(c)->text(), QString::fromUtf8(titles[c]));
        EXPECT_EQ(table->columnWidth(c), widths[c]) << c;
    }
    // Before data the list has only its number and time columns, and the three time labels show
    // the zero placeholder.
    EXPECT_EQ(window->dataList()->columnCount(), 2);
    EXPECT_EQ(window->dataListView()->columnWidth(0), 50);
    EXPECT_EQ(window->dataListView()->columnWidth(1), 165);
    for (int id : {1057, 1058, 1059})
        EXPECT_EQ(control<QLabel>(*window, id)->text(), "0000-00-00 00:00:00");
}

}  // namespace
}  // namespace durarodi::testing
