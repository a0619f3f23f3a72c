// The "超限统计" window of the history window: opened from the context menu, its table follows
// the view window through a query and a zoom, and "复制" puts the CSV on the clipboard.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "history/ui/ExcursionWindow.h"
#include "history/ui/HistoryWindowSupport.h"
#include "views/ui/HistoryChartWidget.h"

namespace durarodi::testing {
namespace {

using ExcursionWindowTest = HistoryWindowTest;

// makeRecordSet's channels 1 (0.0, 0.1, ...) and 3 (50.0, 49.9, ..., ERR in row 1) with 通道1's
// alarm on, limits 2.0 .. 8.0, so rows 0..19 lie below and rows 81.. above.
std::string alarmedRecordFile(const QTemporaryDir& dir, int rows) {
    HistoryStore store;
    DeviceParameterBlock params{};
    makeRecordSet(store, params, rows);
    params.alarmEnabled[0] = 1;
    putLe16s(params.alarmLower[0], 20);
    putLe16s(params.alarmUpper[0], 80);
    const std::string path = QDir(dir.path()).filePath("alarmed.qd").toStdString();
    EXPECT_EQ(saveRecordFile(path, store, params), SaveStatus::Saved);
    return path;
}

// Right-clicks the window and answers the menu with `choice`; returns the menu's texts.
QStringList rightClick(HistoryWindow& window, int choice) {
    QStringList texts;
    userChoices().popupMenu = [&texts, choice](QMenu& menu, const QPoint&) {
        for (QAction* a : menu.actions())
            texts << a->text();
        return choice;
    };
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            window.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&window, &event);
    return texts;
}

QString cell(ExcursionWindow* w, int row, int column) {
    QTableWidgetItem* item = w->table()->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

TEST_F(ExcursionWindowTest, TheMenuItemOpensTheTableOfTheViewWindow) {
    EXPECT_EQ(rightClick(*window, 1), QStringList{"超限统计"});
    EXPECT_EQ(window->excursionWindow(), nullptr);  // nothing before a record set is ready

    ASSERT_TRUE(open(alarmedRecordFile(dir, 100)));
    EXPECT_EQ(rightClick(*window, 0), QStringList{"超限统计"});
    EXPECT_EQ(window->excursionWindow(), nullptr);  // the menu was dismissed
    rightClick(*window, 1);
    ExcursionWindow* w = window->excursionWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));
    EXPECT_EQ(w->windowTitle(), "超限统计");
    ASSERT_EQ(w->table()->rowCount(), 2);
    ASSERT_EQ(w->table()->columnCount(), 16);
    EXPECT_EQ(w->table()->horizontalHeaderItem(9)->text(), "平均动力学温度");
    EXPECT_EQ(w->table()->horizontalHeaderItem(15)->text(), "首次超限时间");
    // 通道1: 0.0 .. 9.9 (MKT 5.45 ℃); 20 rows below 2.0, 19 above 8.0 (8.1 .. 9.9), two runs.
    const QStringList first{
        "通道1", "℃",   "2.0", "8.0", "100",  "100", "0.0",  "9.9",
        "5.0",   "5.5", "19",  "20",  "2340", "2",   "1200", "2024-03-05 07:00:00"};
    for (int column = 0; column < 16; ++column)
        EXPECT_EQ(cell(w, 0, column), first[column]) << column;
    EXPECT_EQ(cell(w, 1, 0), "通道3");
    EXPECT_EQ(cell(w, 1, 5), "99");  // the ERR row
    EXPECT_EQ(cell(w, 1, 10), "");   // alarm off
}

TEST_F(ExcursionWindowTest, TheTableFollowsQueryAndZoomAndCopiesItsCsv) {
    ASSERT_TRUE(open(alarmedRecordFile(dir, 100)));
    window->showExcursions();
    ExcursionWindow* w = window->excursionWindow();
    ASSERT_NE(w, nullptr);

    // A query for rows 10..29: 10 rows below the band, then none outside.
    window->applyTimeQuery(firstRowTime() + 60 * 10, firstRowTime() + 60 * 29);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(cell(w, 0, 4), "20");
    EXPECT_EQ(cell(w, 0, 6), "1.0");
    EXPECT_EQ(cell(w, 0, 7), "2.9");
    EXPECT_EQ(cell(w, 0, 11), "10");
    EXPECT_EQ(cell(w, 0, 15), "2024-03-05 07:10:00");

    // A zoom or drag step changes the view window and tells the window so.
    {
        std::lock_guard guard(window->store().storeLock);
        window->store().viewFirst = 85;
        window->store().viewLast = 89;
    }
    emit window->chart()->viewWindowChanged();
    EXPECT_EQ(cell(w, 0, 4), "5");
    EXPECT_EQ(cell(w, 0, 10), "5");
    EXPECT_EQ(cell(w, 0, 13), "1");
    EXPECT_EQ(cell(w, 0, 15), "2024-03-05 08:25:00");

    QGuiApplication::clipboard()->clear();
    w->copyButton()->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied.toStdString(), w->csv());
    const QStringList lines = copied.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              "通道,单位,报警下限,报警上限,记录数,有效记录,最小值,最大值,平均值,平均动力学温度,"
              "高于上限记录,低于下限记录,超限时长(秒),超限事件,最长超限(秒),首次超限时间");
    EXPECT_TRUE(lines[1].startsWith("通道1,℃,2.0,8.0,5,5,8.5,8.9,8.7,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(",5,0,300,1,300,2024-03-05 08:25:00")) << lines[1].toStdString();
}

}  // namespace
}  // namespace durarodi::testing
