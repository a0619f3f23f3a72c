// The chart area under the pointer: readout in normal mode, zoom rectangle and reset, drag steps,
// the background colour, and what the option check boxes and the channel table change.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "HistoryWindowSupport.h"
#include "history/ChannelTexts.h"
#include "views/CursorReadout.h"
#include "views/ui/ChannelTableWidget.h"
#include "views/ui/ChartPanel.h"
#include "views/ui/HistoryChartWidget.h"

namespace durarodi::testing {
namespace {

// A window showing 100 rows; the chart area is 925 x 487 pixels (window 1000 x 700).
class ChartMouseTest : public HistoryWindowTest {
protected:
    void SetUp() override {
        HistoryWindowTest::SetUp();
        ASSERT_TRUE(openRows(100));
        chart = window->chart();
        ASSERT_EQ(chart->size(), QSize(925, 487));
        ASSERT_TRUE(waitUntil([&] { return chart->hasPicture(); }));
    }

    // A pointer move with no button held, sent straight to the chart: QTest moves the real
    // cursor for those, which sends nothing when it already stands on the point.
    void hover(QPoint p) {
        QMouseEvent move(QEvent::MouseMove, p, chart->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
    }
    void pressButton(int id) { window->findChild<QPushButton*>(QString::number(id))->click(); }
    std::pair<int, int> viewWindow() {
        std::lock_guard guard(window->store().storeLock);
        return {window->store().viewFirst, window->store().viewLast};
    }
    QString cell(int row, int column) { return window->channelTable()->cellText(row, column); }
    QColor pixel(int x, int y) { return chart->snapshot().pixelColor(x, y); }

    HistoryChartWidget* chart = nullptr;
};

TEST_F(ChartMouseTest, NormalModeReadsOutTheRowUnderThePointerWithoutRedrawing) {
    const int redraws = chart->redrawCount();
    // 100 rows over 925 pixels: 9.25 pixels a row, so x = 100 is row 10.
    hover(QPoint(100, 50));
    EXPECT_EQ(cell(0, kColumnSelected), "1.0");
    EXPECT_EQ(cell(1, kColumnSelected), "49.0");
    EXPECT_EQ(cell(0, kColumnRecordTime), "2024-03-05 07:10:00");
    EXPECT_EQ(cell(1, kColumnRecordTime), "2024-03-05 07:10:00");
    ASSERT_TRUE(chart->overlay().inside);
    EXPECT_EQ(chart->overlay().row, 10);
    EXPECT_EQ(chart->overlay().cursorX, 100);
    EXPECT_TRUE(chart->overlay().boxShown);

    hover(QPoint(10, 50));  // row 1: ERR on channel 3
    EXPECT_EQ(cell(1, kColumnSelected), "ERR");
    EXPECT_EQ(chart->redrawCount(), redraws);

    // The cursor line is painted over the snapshot, in grey, and only on the screen.
    const QImage screen = chart->grab().toImage();
    EXPECT_EQ(screen.pixelColor(10, 400), QColor(150, 150, 150));
    EXPECT_NE(pixel(10, 400), QColor(150, 150, 150));
}

TEST_F(ChartMouseTest, WithoutTheCursorLineOnlyTheTableReadsOut) {
    window->findChild<QCheckBox*>(QString::number(ChartControlId::CursorLine))->setChecked(false);
    EXPECT_EQ(window->store().showCursorLine, 0);
    hover(QPoint(100, 50));
    EXPECT_EQ(cell(0, kColumnSelected), "1.0");
    EXPECT_FALSE(chart->overlay().inside);
}

TEST_F(ChartMouseTest, ZoomRectangleNarrowsTheWindowAndARightClickResetsIt) {
    pressButton(ChartControlId::Zoom);
    EXPECT_EQ(window->store().chartMode, 1);
    hover(QPoint(100, 50));
    EXPECT_TRUE(cell(0, kColumnSelected).isEmpty());
    EXPECT_FALSE(chart->overlay().inside);
    EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);

    const int redraws = chart->redrawCount();
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(185, 0));
    QTest::mouseMove(chart, QPoint(300, 200));
    EXPECT_TRUE(chart->rubberBandShown());
    // Released beyond the bottom: the corner is held inside the chart.
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(370, 600));
    EXPECT_FALSE(chart->rubberBandShown());
    // p = 9.25: a = trunc(185 / 9.25) = 20, b = trunc(370 / 9.25) = 40.
    EXPECT_EQ(viewWindow(), std::make_pair(20, 40));
    EXPECT_GT(chart->redrawCount(), redraws);
    // The statistics and labels follow the window.
    EXPECT_EQ(cell(0, kColumnMaximum), "4.0");
    EXPECT_EQ(cell(0, kColumnMinimum), "2.0");
    EXPECT_EQ(window->findChild<QLabel*>(QString::number(ChartControlId::StartLabel))->text(),
              "2024-03-05 07:20:00");
    // The rectangle spanned the whole height: the value limits are those of the channel's range.
    EXPECT_NEAR(window->store().channels[0].displayUpper, window->store().channels[0].rangeUpper,
                1e-9);

    QTest::mousePress(chart, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(viewWindow(), std::make_pair(0, 99));
    EXPECT_EQ(cell(0, kColumnMaximum), "9.9");
}

TEST_F(ChartMouseTest, AClickInZoomModeIsNoZoom) {
    pressButton(ChartControlId::Zoom);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(viewWindow(), std::make_pair(0, 99));
}

TEST_F(ChartMouseTest, DragMovesOneRowPerMoveEventWhateverTheDistance) {
    pressButton(ChartControlId::Zoom);
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(185, 0));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(370, 486));
    ASSERT_EQ(viewWindow(), std::make_pair(20, 40));

    pressButton(ChartControlId::Drag);
    hover(QPoint(400, 200));
    EXPECT_EQ(chart->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(viewWindow(), std::make_pair(20, 40));  // no button held: no step

    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(400, 200));
    EXPECT_TRUE(chart->dragActive());
    EXPECT_EQ(chart->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(chart, QPoint(300, 200));  // left, 100 pixels: one row later
    EXPECT_EQ(viewWindow(), std::make_pair(21, 41));
    QTest::mouseMove(chart, QPoint(299, 200));  // left, 1 pixel: one row later again
    EXPECT_EQ(viewWindow(), std::make_pair(22, 42));
    QTest::mouseMove(chart, QPoint(600, 200));  // right: one row earlier
    EXPECT_EQ(viewWindow(), std::make_pair(21, 41));
    EXPECT_TRUE(cell(0, kColumnSelected).isEmpty());
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(600, 200));
    EXPECT_FALSE(chart->dragActive());
    hover(QPoint(100, 200));
    EXPECT_EQ(viewWindow(), std::make_pair(21, 41));
}

TEST_F(ChartMouseTest, DoubleClickSetsTheBackgroundFromTheColourDialog) {
    QColor offered;
    userChoices().colour = [&](QWidget*, const QColor& initial) -> std::optional<QColor> {
        offered = initial;
        return QColor(10, 20, 30);
    };
    QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(offered, QColor(Qt::white));
    EXPECT_EQ(window->store().chartBackground, 0x1E140Au);
    EXPECT_EQ(pixel(400, 300), QColor(10, 20, 30));

    userChoices().colour = [](QWidget*, const QColor&) -> std::optional<QColor> { return {}; };
    QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(window->store().chartBackground, 0x1E140Au);
}

// The curve of channel 1 runs from the bottom (0.0 on a -20..100 axis) upward; it is the only
// red in the chart (channel number 0 is blue, 2 green).
int countColour(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

TEST_F(ChartMouseTest, ChannelCheckBoxAndColourChangeTheCurve) {
    const QColor blue(0, 0, 255);  // channel number 0
    ASSERT_GT(countColour(chart->snapshot(), blue), 100);

    window->channelTable()->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(window->store().channels[0].visible, 0);
    EXPECT_EQ(countColour(chart->snapshot(), blue), 0);
    window->channelTable()->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(window->store().channels[0].visible, 1);

    userChoices().colour = [](QWidget*, const QColor&) -> std::optional<QColor> {
        return QColor(255, 0, 255);
    };
    emit window->channelTable()->cellDoubleClicked(0, 3);
    EXPECT_EQ(window->store().channels[0].colour, 0xFF00FFu);
    EXPECT_EQ(countColour(chart->snapshot(), blue), 0);
    EXPECT_GT(countColour(chart->snapshot(), QColor(255, 0, 255)), 100);
    EXPECT_EQ(window->channelTable()->item(0, 5)->foreground().color(), QColor(255, 0, 255));
}

TEST_F(ChartMouseTest, OptionBoxesSetTheStoreSwitchesAndRedraw) {
    const struct {
        int id;
        int HistoryStore::*field;
    } boxes[] = {{ChartControlId::CursorLine, &HistoryStore::showCursorLine},
                 {ChartControlId::AlarmLines, &HistoryStore::showAlarmLines},
                 {ChartControlId::Axes, &HistoryStore::showAxes},
                 {ChartControlId::BreakLines, &HistoryStore::showBreakLines}};
    for (const auto& b : boxes) {
        auto* box = window->findChild<QCheckBox*>(QString::number(b.id));
        ASSERT_NE(box, nullptr) << b.id;
        EXPECT_TRUE(box->isChecked()) << b.id;
        const int redraws = chart->redrawCount();
        box->setChecked(false);
        EXPECT_EQ(window->store().*(b.field), 0) << b.id;
        EXPECT_EQ(chart->redrawCount(), redraws + 1) << b.id;
        box->setChecked(true);
        EXPECT_EQ(window->store().*(b.field), 1) << b.id;
    }
}

TEST_F(ChartMouseTest, LeavingTheChartTakesTheCursorAway) {
    hover(QPoint(100, 50));
    ASSERT_TRUE(chart->overlay().inside);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    EXPECT_FALSE(chart->overlay().inside);
}

}  // namespace
}  // namespace durarodi::testing
