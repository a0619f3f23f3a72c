// The real-time window's table, labels and chart controls, fed readings directly (no logger).
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <mutex>

#include "app/ui/UiTestSupport.h"
#include "platform/LocalTime.h"
#include "realtime/RealTimeFixture.h"
#include "realtime/ui/CurveSettingsDialog.h"
#include "realtime/ui/RealChannelTable.h"
#include "realtime/ui/RealTimeChartWidget.h"
#include "realtime/ui/RealTimeWindow.h"
#include "views/ui/UserChoices.h"

namespace durarodi {
namespace {

using testing::blockWithChannels;
using testing::kFirstReading;
using testing::reading;
using testing::setLoggerBlock;
using testing::TestConfiguration;
using testing::waitUntil;

// Shorthand for a reading without value.
constexpr double E = kNoValue;

// A window over channels 2 (red) and 7 (blue), started and stopped at once (no port: the
// first reading fails and is dropped), then fed readings by hand.
class RealTimeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Channel list numbers 1 and 6 appear as "通道2" and "通道7", red and blue.
        setLoggerBlock(blockWithChannels({1, 6}));
        window.resize(1000, 600);
        window.show();
        window.startRealTime();
        window.stopRealTime();
        // Waiting for the in-flight reading to end makes sure the failed first reading has been
        // dropped before any test stores its own.
        ASSERT_TRUE(waitUntil([&] { return !window.readingInFlight(); }));
        ASSERT_EQ(window.ring().realSampleCount, 0);
    }
    // Tests swap the colour chooser through userChoices(); this restores it for the next test.
    void TearDown() override { resetUserChoices(); }

    QString cell(int row, int column) const { return window.channelTable()->cellText(row, column); }
    // Counts the chart picture's pixels of exactly this colour, to tell whether a curve or axis in
    // that colour was drawn.
    int pixelsOf(QColor colour) const {
        const QImage& picture = window.chart()->picture();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixelColor(x, y) == colour;
        return count;
    }

    TestConfiguration config;
    RealTimeWindow window;
};

TEST_F(RealTimeViewTest, ThePointerChoosesTheReadingAndLeavingFollowsTheNewestAgain) {
    window.storeReading(reading(0, {10, 20}));
    window.storeReading(reading(1, {E, 30}));
    window.storeReading(reading(2, {40, 50}));
    EXPECT_EQ(cell(0, RealChannelTable::kColumnValue), "40.0");
    RealTimeChartWidget* chart = window.chart();
    // floor(3 / 1.996) = 1: the pointer selects slot 1, which holds no value for the first channel
    // and 30 for the second.
    ASSERT_EQ(chart->width(), 998);  // step 1.996: x = 3 is the second reading
    const int drawsBefore = chart->drawCount();
    QTest::mouseMove(chart, QPoint(3, 120));
    EXPECT_EQ(cell(0, RealChannelTable::kColumnValue), "ERR");
    EXPECT_EQ(cell(1, RealChannelTable::kColumnValue), "30.0");
    EXPECT_EQ(cell(1, RealChannelTable::kColumnTime),
              QString::fromStdString(formatDateTime(kFirstReading + 1)));
    // The pointer move redraws the chart.
    EXPECT_GT(chart->drawCount(), drawsBefore);
    {
        // The cursor fields are read under the ring's lock.
        std::lock_guard guard(window.ring().realTimeLock);
        EXPECT_EQ(window.ring().cursorSlot, 1);
        EXPECT_EQ(window.ring().cursorX, 3.0);
        EXPECT_EQ(window.ring().readoutY, 120.0);
    }
    // Far right of the readings: the newest reading is read out.
    QTest::mouseMove(chart, QPoint(900, 50));
    EXPECT_EQ(cell(0, RealChannelTable::kColumnValue), "40.0");

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    // Leaving the chart clears the pointer, so the next stored reading moves the cursor to the
    // newest slot, 3.
    EXPECT_EQ(window.ring().cursorX, -1.0);
    window.storeReading(reading(3, {41, 51}));
    EXPECT_EQ(window.ring().cursorSlot, 3);
}

TEST_F(RealTimeViewTest, WithValuesOffAPointerMoveEmptiesTheValueAndTimeColumns) {
    window.storeReading(reading(0, {10, 20}));
    ASSERT_EQ(cell(0, RealChannelTable::kColumnValue), "10.0");
    {
        std::lock_guard guard(window.ring().realTimeLock);
        // The flag is changed under the ring's lock.
        window.ring().showRealValues = 0;
    }
    QTest::mouseMove(window.chart(), QPoint(1, 10));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(cell(row, RealChannelTable::kColumnValue), "") << row;
        EXPECT_EQ(cell(row, RealChannelTable::kColumnTime), "") << row;
        // Only the value and time columns are emptied; the channel names stay.
        EXPECT_EQ(cell(row, 0), row == 0 ? "通道2" : "通道7");
    }
    // A reading stored meanwhile leaves the columns alone too.
    window.storeReading(reading(1, {11, 21}));
    EXPECT_EQ(cell(0, RealChannelTable::kColumnValue), "");
}

TEST_F(RealTimeViewTest, ACheckBoxHidesACurveAndADoubleClickRecolours) {
    // Fifty readings with varying values, so both curves cover enough pixels to count.
    for (int i = 0; i < 50; ++i)
        window.storeReading(reading(i, {20.0 + i % 7, 60.0 - i % 5}));
    window.drawRealChart();
    const QColor blue(0, 0, 255), red(255, 0, 0), green(0, 255, 0);
    // Channel 7's stored colour 0xFF0000 shows as Qt blue, because Colour keeps red in its low
    // byte.
    EXPECT_GT(pixelsOf(blue), 0) << "channel 7 is drawn blue";
    EXPECT_GT(pixelsOf(red), 0);
    EXPECT_EQ(window.channelTable()->rowColour(1), blue);

    // Unchecking the row's box sets visible to 0 and redraws at once, with no draw call in
    // between.
    window.channelTable()->item(1, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(window.ring().channels[1].visible, 0);
    EXPECT_EQ(pixelsOf(blue), 0) << "neither curve nor axis of the hidden channel";

    // The hook stands in for the colour dialog; it gets the row's current colour and returns the
    // choice.
    userChoices().colour = [&](QWidget*, const QColor& initial) -> std::optional<QColor> {
        EXPECT_EQ(initial, red);
        return green;
    };
    // The chosen colour is stored on the channel in Colour's byte order, 0x00FF00, and both the
    // row swatch and the curve change.
    emit window.channelTable()->cellDoubleClicked(0, 3);
    EXPECT_EQ(window.ring().channels[0].colour, 0x00FF00u);
    EXPECT_EQ(window.channelTable()->rowColour(0), green);
    EXPECT_EQ(pixelsOf(red), 0);
    EXPECT_GT(pixelsOf(green), 0);
}

TEST_F(RealTimeViewTest, ADoubleClickOnTheChartOpensTheCurveSettings) {
    window.storeReading(reading(0, {10, 20}));
    bool seen = false;
    // The double-click does not return until the modal dialog closes, so this zero-delay timer
    // runs while the dialog is open and closes it through "configure".
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CurveSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "实时曲线配置");
        EXPECT_TRUE(dialog->axesBox()->isChecked());
        EXPECT_TRUE(dialog->valuesBox()->isChecked());
        dialog->axesBox()->setChecked(false);
        dialog->findChild<QPushButton*>("configure")->click();
    });
    QTest::mouseDClick(window.chart(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(seen);
    std::lock_guard guard(window.ring().realTimeLock);
    // Only the box that was unchecked changes: values stay on, and the background is 0xFFFFFF.
    EXPECT_EQ(window.ring().showRealAxes, 0);
    EXPECT_EQ(window.ring().showRealValues, 1);
    EXPECT_EQ(window.ring().realBackground, 0xFFFFFFu);
}

TEST_F(RealTimeViewTest, LabelsSpanTheRingAndMoveOnOnceItWraps) {
    // 501 readings wrap once, so the left end label is that of reading 1.
    for (int i = 0; i < 501; ++i)
        window.storeReading(reading(i, {1, 2}));
    // "Real_Interval" is 60 s here: D = 6000 s.
    EXPECT_EQ(window.timeLabel(1042)->text(),
              QString::fromStdString(formatTimeOfDay(kFirstReading + 1)));
    EXPECT_EQ(window.timeLabel(1046)->text(),
              QString::fromStdString(formatTimeOfDay(kFirstReading + 1 + 6000)));
    EXPECT_EQ(window.timeLabel(1044)->text(),
              QString::fromStdString(formatTimeOfDay(kFirstReading + 1 + 30000)));
    // Placed as the window lays them out: the right end at W - 65, the 4/10 label centred.
    EXPECT_EQ(window.timeLabel(1044)->geometry(), QRect(935, 469, 65, 15));
    // 64 px wide and centred on 400, four tenths of the 1000 px window.
    EXPECT_EQ(window.timeLabel(1048)->geometry(), QRect(368, 469, 64, 15));
    // The table sits below the labels, and the chart is 998 px wide, which gives the 1.996 step
    // used in the pointer test.
    EXPECT_EQ(window.channelTable()->geometry(), QRect(1, 487, 998, 110));
    EXPECT_EQ(window.chart()->geometry(), QRect(1, 31, 998, 436));
}

TEST(CurveSettingsDialog, OpensWithTheGivenValuesAndTheSwatchChoosesTheBackground) {
    // Axes off, values on, background 0x123456.
    CurveSettingsDialog dialog(0, 1, 0x123456, nullptr);
    EXPECT_FALSE(dialog.axesBox()->isChecked());
    EXPECT_TRUE(dialog.valuesBox()->isChecked());
    EXPECT_EQ(dialog.background(), 0x123456u);
    dialog.show();

    userChoices().colour = [](QWidget*, const QColor&) -> std::optional<QColor> {
        return std::nullopt;
    };
    QWidget* swatch = dialog.findChild<QWidget*>("background");
    ASSERT_NE(swatch, nullptr);
    // The hook returns nothing, as a cancelled dialog would, so the background is kept.
    QTest::mouseDClick(swatch, Qt::LeftButton);
    EXPECT_EQ(dialog.background(), 0x123456u) << "cancelled";
    userChoices().colour = [](QWidget*, const QColor& initial) -> std::optional<QColor> {
        // 0x123456 holds red in its low byte, so the chooser is offered red 0x56, green 0x34, blue
        // 0x12.
        EXPECT_EQ(initial, QColor(0x56, 0x34, 0x12));
        return QColor(10, 20, 30);
    };
    QTest::mouseDClick(swatch, Qt::LeftButton);
    // Red 10, green 20 and blue 30 are packed with red in the low byte: 0x1E140A.
    EXPECT_EQ(dialog.background(), 0x1E140Au);
    EXPECT_EQ(swatch->grab().toImage().pixelColor(swatch->width() / 2, swatch->height() / 2),
              QColor(10, 20, 30));

    dialog.axesBox()->setChecked(true);
    dialog.valuesBox()->setChecked(false);
    // The boxes only feed showAxes and showValues once "configure" accepts the dialog.
    EXPECT_EQ(dialog.showAxes(), 0) << "taken only by 配置";
    dialog.findChild<QPushButton*>("configure")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.showAxes(), 1);
    EXPECT_EQ(dialog.showValues(), 0);
    // This test has no fixture TearDown, so it restores the colour chooser itself.
    resetUserChoices();
}

}  // namespace
}  // namespace durarodi
