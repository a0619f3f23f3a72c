// The data list as a virtual table: a million-row window, numbering from 1, ERR cells, a store
// that changed under it, and the view's fixed row height.
#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include "history/HistoryStore.h"
#include "platform/LocalTime.h"
#include "settings/UnitTable.h"
#include "views/ui/DataListModel.h"

namespace durarodi {
namespace {

// One million rows at 10 s apart span 9,999,990 s between the first and last sample.
constexpr int kRows = 1000000;

// Channels 1 and 4 (numbers 0 and 3, units ℃ and %RH), one row every 10 s from 2024-03-05
// 07:00:00; channel 1 counts tenths up from 0, channel 4 is ERR on every 1000th row.
class MillionRows : public ::testing::Test {
protected:
    // Built once for the whole suite and shared through the static pointer. Every test reads it
    // but none changes it, so the tests can run in any order.
    static void SetUpTestSuite() {
        store = new HistoryStore;
        store->channelCount = 2;
        store->channels.resize(2);
        store->channels[0].channelNumber = 0;
        store->channels[0].unitCode = 1;
        store->channels[1].channelNumber = 3;
        store->channels[1].unitCode = 4;
        start = makeLocalTime(2024, 3, 5, 7, 0, 0);
        store->sampleTimes.resize(kRows);
        for (auto& c : store->channels)
            c.samples.resize(kRows);
        for (int r = 0; r < kRows; ++r) {
            const auto i = static_cast<size_t>(r);
            store->sampleTimes[i] = start + 10LL * r;
            // Counts tenths from 0 up to 999.9 and restarts every 10,000 rows. Row 999999 gives
            // 9999 / 10 = 999.9, and row 500009 gives 9 / 10 = 0.9.
            store->channels[0].samples[i] = (r % 10000) / 10.0;
            // Row 0 and row 500000 are multiples of 1000, so both show ERR in the last column.
            store->channels[1].samples[i] = r % 1000 == 0 ? kErrValue : 55.5;
        }
        store->sampleCount = kRows;
        store->viewLast = kRows - 1;
    }
    static void TearDownTestSuite() {
        delete store;
        store = nullptr;
    }

    static HistoryStore* store;
    static int64_t start;
    UnitTable units;
};

HistoryStore* MillionRows::store = nullptr;
int64_t MillionRows::start = 0;

TEST_F(MillionRows, ShowsTheWholeWindowWithoutKeepingTextPerRow) {
    DataListModel model(*store, units);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "序号");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "时间");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "通道1(℃)");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "通道4(%RH)");
    // A new model shows no rows until a window is given.
    EXPECT_EQ(model.rowCount(), 0);

    model.showWindow(0, kRows - 1);
    ASSERT_EQ(model.rowCount(), kRows);
    EXPECT_EQ(model.cellText(0, 0), "1");
    EXPECT_EQ(model.cellText(0, 1), "2024-03-05 07:00:00");
    EXPECT_EQ(model.cellText(0, 3), "ERR");
    EXPECT_EQ(model.cellText(999999, 0), "1000000");
    // 9 999 990 s after the start: 115 days and 17:46:30 later.
    EXPECT_EQ(model.cellText(999999, 1), "2024-06-29 00:46:30");
    EXPECT_EQ(model.cellText(999999, 2), "999.9");
    EXPECT_EQ(model.cellText(999999, 3), "55.5");
    EXPECT_EQ(model.data(model.index(5, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    // Row kRows is one past the last row of the window, so its index is invalid.
    EXPECT_FALSE(model.index(kRows, 0).isValid());
}

TEST_F(MillionRows, AWindowIsNumberedFromOneWhateverItsFirstRow) {
    DataListModel model(*store, units);
    // The first shown row is store row 500000, whose time is the start plus 10 × 500000 =
    // 5,000,000 s. It is still numbered 1.
    model.showWindow(500000, 500009);
    ASSERT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.windowFirst(), 500000);
    EXPECT_EQ(model.cellText(0, 0), "1");
    EXPECT_EQ(model.cellText(0, 1), QString::fromStdString(formatDateTime(start + 5000000)));
    EXPECT_EQ(model.cellText(0, 3), "ERR");
    EXPECT_EQ(model.cellText(9, 0), "10");
    EXPECT_EQ(model.cellText(9, 2), "0.9");
    EXPECT_TRUE(model.cellText(10, 0).isEmpty());
}

TEST_F(MillionRows, WindowsWithoutRowsShowNothing) {
    DataListModel model(*store, units);
    // A reversed window, a last row one past the store's end, and a negative first row each give
    // no rows.
    const std::pair<int, int> empty[] = {{11, 10}, {0, kRows}, {-1, 5}};
    for (const auto& [first, last] : empty) {
        model.showWindow(first, last);
        EXPECT_EQ(model.rowCount(), 0) << first << ".." << last;
    }
    model.showWindow(0, 9);
    model.clearRows();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(MillionRows, TheViewKeepsOneFixedRowHeight) {
    DataListModel model(*store, units);
    QTableView view;
    // With a fixed 20 px section size, the header length must be exactly 20 × 1,000,000 =
    // 20,000,000. Every row keeps the same height, even at the bottom.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.setModel(&model);
    model.showWindow(0, kRows - 1);
    view.resize(600, 400);
    view.show();
    view.scrollToBottom();
    EXPECT_EQ(view.rowHeight(0), 20);
    EXPECT_EQ(view.rowHeight(kRows - 1), 20);
    EXPECT_EQ(view.verticalHeader()->length(), 20 * kRows);
    // After scrolling to the bottom, the last pixel line of the viewport must fall on the final
    // row.
    EXPECT_EQ(view.rowAt(view.viewport()->height() - 1), kRows - 1);
}

// A store emptied while the list still shows its old window gives empty cells, not a crash.
TEST(DataList, RowsGoneFromTheStoreShowEmptyCells) {
    HistoryStore store;
    store.channelCount = 1;
    store.channels.resize(1);
    store.channels[0].samples = {1.0, 2.0};
    store.sampleTimes = {0, 60};
    store.sampleCount = 2;
    UnitTable units;
    DataListModel model(store, units);
    model.showWindow(0, 1);
    // The model keeps its old window over the emptied store. The number column is still derived
    // from the window position, while time and value cells have no sample to read and come back
    // empty.
    store.clearStore(true);
    EXPECT_EQ(model.cellText(1, 0), "2");
    EXPECT_TRUE(model.cellText(1, 1).isEmpty());
    EXPECT_TRUE(model.cellText(1, 2).isEmpty());
}

// A window longer than one publishing step arrives in steps at the end; a newer window or a
// cleared list drops the steps still to come, so rows of an old window never reappear.
TEST(DataList, ALongWindowArrivesInStepsThatANewerWindowCancels) {
    // Five rows past two whole steps, so the window needs three publishing steps: two full steps
    // and a short last one.
    const int rows = 2 * DataListModel::kPublishStep + 5;
    HistoryStore store;
    store.channelCount = 1;
    store.channels.resize(1);
    store.channels[0].samples.assign(static_cast<size_t>(rows), 1.5);
    store.sampleTimes.assign(static_cast<size_t>(rows), 0);
    store.sampleCount = rows;
    UnitTable units;
    DataListModel model(store, units);
    QTableView view;
    view.setModel(&model);

    model.showWindow(0, rows - 1);
    // showWindow publishes only the first step at once. The remaining steps are left to the event
    // loop.
    EXPECT_EQ(model.windowRows(), DataListModel::kPublishStep);
    EXPECT_TRUE(model.publishing());
    // Turns the event loop until publishing ends, capped at ten turns so a stuck model fails the
    // test instead of hanging it.
    for (int turns = 0; model.publishing() && turns < 10; ++turns)
        QApplication::processEvents();
    EXPECT_FALSE(model.publishing());
    EXPECT_EQ(model.rowCount(), rows);
    EXPECT_EQ(view.verticalHeader()->count(), rows);
    EXPECT_EQ(model.cellText(rows - 1, 0), QString::number(rows));

    // One round with a newer window and one with a cleared list. Either must drop the steps still
    // pending from the long window.
    for (const bool clear : {false, true}) {
        model.showWindow(0, rows - 1);
        ASSERT_TRUE(model.publishing());
        if (clear)
            model.clearRows();
        else
            model.showWindow(10, 19);
        // Gives any pending steps of the long window the chance to run. The row count must still
        // match only the newer state.
        for (int turns = 0; turns < 5; ++turns)
            QApplication::processEvents();
        EXPECT_FALSE(model.publishing());
        EXPECT_EQ(model.rowCount(), clear ? 0 : 10) << (clear ? "cleared" : "newer window");
    }
}

}  // namespace
}  // namespace durarodi
