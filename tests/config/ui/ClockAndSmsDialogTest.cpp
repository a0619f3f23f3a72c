// The clock calibration dialog and the alarm number dialog against the emulated logger.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "ConfigDialogSupport.h"
#include "config/ui/AlarmSmsDialog.h"
#include "config/ui/ClockDialog.h"
#include "e2e/SmallLogger.h"
#include "platform/LocalTime.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::EmulatedLoggerLink;
using testing_support::smallLogger;

// Starts from the small logger with its clock 3600 seconds behind, so a successful calibration
// visibly moves the offset toward zero and a refused one leaves it at exactly -3600.
LoggerState loggerAnHourBehind() {
    LoggerState s = smallLogger();
    s.clockOffsetSeconds = -3600;
    return s;
}

// Each test gets a fresh emulated link and a capture of message-box texts; SetUp stops the test at
// once if the emulator could not start, so a missing pty does not surface as dialog failures.
class ClockDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(link.started); }
    EmulatedLoggerLink link{loggerAnHourBehind()};
    MessageCapture messages;
};

TEST_F(ClockDialogTest, ShowsThePcTimeTickingEverySecond) {
    ClockDialog dialog(link.transactor);
    EXPECT_EQ(dialog.windowTitle(), "时钟校准");
    EXPECT_EQ(dialog.findChild<QLabel*>("note")->text(), "注：一旦时钟校准，退出后会自动清空数据");
    EXPECT_FALSE(dialog.findChild<QLabel*>("icon")->pixmap().isNull());
    EXPECT_EQ(dialog.calibrateButton()->text(), "校准");
    EXPECT_TRUE(dialog.tickTimer()->isActive());
    EXPECT_EQ(dialog.tickTimer()->interval(), 1000);
    const QRegularExpression form("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$");
    const QString shown = dialog.timeText()->text();
    EXPECT_TRUE(form.match(shown).hasMatch()) << shown.toStdString();
    dialog.timeText()->clear();
    // The label is cleared first, so the check below proves the timer's handler rewrites it rather
    // than the text left from construction.
    QMetaObject::invokeMethod(dialog.tickTimer(), "timeout");
    EXPECT_EQ(dialog.timeText()->text().toStdString(), formatDateTime(currentTime()));
    // Opening and ticking only show the PC's time; nothing reaches the logger until Calibrate is
    // pressed.
    EXPECT_TRUE(link.emulator.requestLog().empty());
}

TEST_F(ClockDialogTest, CalibrateSetsTheLoggersClockAndClosesWithOk) {
    ClockDialog dialog(link.transactor);
    dialog.show();
    dialog.calibrateButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.texts().isEmpty());
    // codes() folds a retried request into one entry, so this holds however often the transaction
    // resent 0x13.
    EXPECT_EQ(link.codes(), std::vector<int>{0x13});
    // The offset began at -3600; ending within 2 seconds of zero shows the dialog sent the PC's
    // present time.
    EXPECT_LE(std::llabs(link.emulator.state().clockOffsetSeconds), 2);
    EXPECT_FALSE(dialog.tickTimer()->isActive());
}

TEST_F(ClockDialogTest, AFailedCalibrationIsToldAndTheDialogStays) {
    // The fault is installed before the dialog exists, and the emulator answers 0x13 with the
    // error bit without touching its clock.
    link.refuse(0x13);
    ClockDialog dialog(link.transactor);
    dialog.show();
    dialog.calibrateButton()->click();
    EXPECT_EQ(messages.texts(), QStringList{"时钟校准失败，请检查通信状况"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(link.emulator.state().clockOffsetSeconds, -3600);
    EXPECT_EQ(link.codes(), std::vector<int>{0x13}) << "nothing else is sent";
}

// The alarm-number dialog runs against the unmodified small logger.
class SmsDialog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(link.started); }
    EmulatedLoggerLink link{smallLogger()};
    MessageCapture messages;
};

TEST_F(SmsDialog, OpensEmptyWithTenMinutesAndTheIntervalBoxGatesTheMinutes) {
    AlarmSmsDialog dialog(link.transactor);
    EXPECT_EQ(dialog.windowTitle(), "报警号码配置");
    EXPECT_EQ(dialog.findChild<QLabel*>("heading")->text(), "请配置报警手机号码");
    for (int box = 1; box <= 3; ++box) {
        EXPECT_TRUE(dialog.numberBox(box)->text().isEmpty());
        EXPECT_EQ(dialog.numberBox(box)->maxLength(), 11);
    }
    EXPECT_EQ(dialog.minutesBox()->text(), "10");
    // The minutes box stays disabled until the interval check box is ticked; a second click
    // disables it again.
    EXPECT_FALSE(dialog.minutesBox()->isEnabled());
    dialog.intervalBox()->click();
    EXPECT_TRUE(dialog.minutesBox()->isEnabled());
    dialog.intervalBox()->click();
    EXPECT_FALSE(dialog.minutesBox()->isEnabled());
    // The boxes take digits only.
    QLineEdit* number = dialog.numberBox(1);
    // Only the digits survive: "13a8-" leaves "138", and the nine further digits reach the
    // 11-character limit exactly.
    QTest::keyClicks(number, "13a8-");
    EXPECT_EQ(number->text(), "138");
    QTest::keyClicks(number, "123456789");
    EXPECT_EQ(number->text(), "13812345678");
    EXPECT_TRUE(link.emulator.requestLog().empty()) << "nothing is read on opening";
}

TEST_F(SmsDialog, ReadFillsTheBoxesFromTheLogger) {
    // 5399 seconds is 89.98 minutes, and the box shows 89, so the read drops the remainder instead
    // of rounding.
    link.emulator.modifyState([](LoggerState& s) { s.smsIntervalSeconds = 5399; });
    AlarmSmsDialog dialog(link.transactor);
    // Boxes 2 and 3 are filled beforehand so the test can see the read clear the boxes beyond the
    // logger's count.
    dialog.numberBox(2)->setText("13000000000");
    dialog.numberBox(3)->setText("13000000001");
    dialog.readButton()->click();
    EXPECT_EQ(dialog.numberBox(1)->text(), "13912345678");
    EXPECT_TRUE(dialog.numberBox(2)->text().isEmpty()) << "a count of 1 empties boxes 2 and 3";
    EXPECT_TRUE(dialog.numberBox(3)->text().isEmpty());
    EXPECT_EQ(dialog.minutesBox()->text(), "89");
    EXPECT_TRUE(messages.texts().isEmpty());

    // With 0x26 refused, the read fails and leaves the boxes as they were.
    link.refuse(0x26);
    dialog.numberBox(2)->setText("13000000000");
    dialog.readButton()->click();
    EXPECT_EQ(dialog.numberBox(2)->text(), "13000000000") << "a failed read keeps the boxes";
    EXPECT_EQ(messages.texts(), QStringList{"报警号码读取失败"});
}

TEST_F(SmsDialog, ConfigureChecksWritesAndClosesOnlyOnFullSuccess) {
    AlarmSmsDialog dialog(link.transactor);
    dialog.show();
    // Three failing attempts in turn: an empty box 1, then a 10-digit number, then 1440 minutes,
    // one past the 1..1439 range; none of them sends a request.
    dialog.configureButton()->click();
    dialog.numberBox(1)->setText("2380013800");
    dialog.configureButton()->click();
    dialog.numberBox(1)->setText("13800138000");
    dialog.numberBox(3)->setText("15911112222");
    dialog.intervalBox()->click();
    dialog.minutesBox()->setText("1440");
    dialog.configureButton()->click();
    EXPECT_EQ(messages.texts(), (QStringList{"请输入一个有效号码", "手机号码1无效",
                                             "Please enter an integer between 1 and 1439."}));
    EXPECT_TRUE(link.emulator.requestLog().empty());

    messages.clear();
    // Only the interval write is refused, so the numbers write goes through, the interval message
    // appears and the dialog stays open.
    link.refuse(0x27);
    dialog.minutesBox()->setText("90");
    dialog.configureButton()->click();
    EXPECT_EQ(messages.texts(), QStringList{"报警间隔配置失败"});
    EXPECT_TRUE(dialog.isVisible());

    messages.clear();
    // Faults and the request log are cleared so codes() shows only this attempt: numbers (0x25)
    // then interval (0x27).
    link.emulator.clearFaults();
    link.emulator.clearRequestLog();
    dialog.configureButton()->click();
    EXPECT_EQ(messages.texts(), QStringList{"配置成功"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(link.codes(), (std::vector<int>{0x25, 0x27}));
    const LoggerState state = link.emulator.state();
    // Box 2 is empty, so the count is 2 and box 3's number takes the second slot; 90 minutes is
    // stored as 5400 seconds.
    EXPECT_EQ(state.smsCount, 2);
    EXPECT_EQ(std::string(state.smsNumbers[1].data(), 11), "15911112222");
    EXPECT_EQ(state.smsIntervalSeconds, 5400u);
}

}  // namespace
}  // namespace durarodi
