// The start-recording prompt: its texts and the countdown that cancels it.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/ui/StartRecordingPrompt.h"

namespace durarodi {
namespace {

// Gives a "<missing name>" text when no child has that object name, so a missing label fails the
// comparison with a readable value instead of dereferencing null.
QString labelText(const StartRecordingPrompt& dlg, const char* name) {
    auto* label = dlg.findChild<QLabel*>(name);
    return label ? label->text() : QString("<missing %1>").arg(name);
}

TEST(PromptDlg, ShowsItsTextsAndStartsAtThirty) {
    StartRecordingPrompt dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("提示"));
    EXPECT_EQ(
        labelText(dlg, "note"),
        QStringLiteral("注：开始记录前必须配置参数，参数一旦修改配置，会自动清空数据，重启记录仪"));
    // The countdown label starts at 30 before any tick.
    EXPECT_EQ(labelText(dlg, "countdown"), QStringLiteral("30"));
    EXPECT_EQ(dlg.findChild<QPushButton*>("enter")->text(), QStringLiteral("进入"));
    EXPECT_EQ(dlg.findChild<QPushButton*>("cancel")->text(), QStringLiteral("取消"));
    // The count reads as "操作取消倒计时：" + count + "秒".
    QStringList row;
    // Every label's text is collected regardless of its object name, because the prefix and suffix
    // labels are checked by content only.
    for (QLabel* l : dlg.findChildren<QLabel*>())
        row << l->text();
    EXPECT_TRUE(row.contains(QStringLiteral("操作取消倒计时：")));
    EXPECT_TRUE(row.contains(QStringLiteral("秒")));
}

TEST(PromptDlg, EachTickCountsDownAndZeroCancels) {
    StartRecordingPrompt dlg;
    dlg.show();
    // Showing the dialog is what starts the timer, and it ticks once a second.
    ASSERT_TRUE(dlg.countdownTimer()->isActive());
    EXPECT_EQ(dlg.countdownTimer()->interval(), 1000);
    // From 30, the first 29 ticks reach 1 with the dialog still open. The 30th tick below reaches
    // 0, rejects the dialog and stops the timer.
    for (int expected = 29; expected >= 1; --expected) {
        dlg.tick();
        ASSERT_EQ(labelText(dlg, "countdown"), QString::number(expected));
        ASSERT_TRUE(dlg.isVisible());
    }
    dlg.tick();
    EXPECT_EQ(labelText(dlg, "countdown"), QStringLiteral("0"));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.countdownTimer()->isActive());
}

TEST(PromptDlg, ModalRunEndsCancelledWhenTheTimerRunsOut) {
    StartRecordingPrompt dlg;
    // Let the real timer drive the countdown, a millisecond a "second".
    dlg.countdownTimer()->setInterval(1);
    QTimer guard;  // ends a run that would otherwise hang
    guard.setSingleShot(true);
    // If the guard fires first, it accepts the dialog, so exec returns Accepted and the test
    // fails. A still-active guard afterwards shows the countdown ended the run.
    QObject::connect(&guard, &QTimer::timeout, &dlg, &QDialog::accept);
    guard.start(10000);
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_TRUE(guard.isActive()) << "the countdown did not end the prompt";
    EXPECT_EQ(dlg.remainingSeconds(), 0);
}

TEST(PromptDlg, EnterAcceptsAndReopeningStartsAgainAtThirty) {
    StartRecordingPrompt dlg;
    dlg.show();
    // Two ticks leave 28 on the label, which the reopened dialog must not keep.
    dlg.tick();
    dlg.tick();
    // Clicking enter accepts the dialog and stops the countdown timer.
    dlg.findChild<QPushButton*>("enter")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.countdownTimer()->isActive());
    // Reopening resets the count to 30 rather than continuing from 28.
    dlg.show();
    EXPECT_EQ(labelText(dlg, "countdown"), QStringLiteral("30"));
}

}  // namespace
}  // namespace durarodi
