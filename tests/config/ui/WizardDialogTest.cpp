// The parameter configuration wizard: pages filled from the copy, navigation, the page rules on
// the controls, the checks' messages, and the write sequence on its worker against the emulator
// (animation, refused cancel, result messages, a second try).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

#include "ConfigDialogSupport.h"
#include "config/DeviceCommands.h"
#include "config/ui/ConfigWizard.h"
#include "config/ui/WizardAlarmPage.h"
#include "config/ui/WizardBasicPage.h"
#include "config/ui/WizardMonitoringPage.h"
#include "config/ui/WizardRecordingPage.h"
#include "e2e/SmallLogger.h"
#include "platform/TextCodec.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::EmulatedLoggerLink;
using testing::processUntil;
using testing_support::smallLogger;

class WizardDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT inside SetUp stops the test before its body when the emulator link failed to
        // start, so no test runs against a dead link.
        ASSERT_TRUE(link.started);
        // The connect sequence fills `block` from the emulated logger, and the wizard is built
        // from this copy, so page 1 shows the emulator's stored values.
        ASSERT_TRUE(connectSequence(link.transactor, block));
        // Dropping the connect traffic here means an empty request log later proves that the
        // wizard itself sent nothing.
        link.emulator.clearRequestLog();
    }

    // Each call builds a fresh wizard from the current `block`, so a test that changes `block`
    // must do it before calling this.
    std::unique_ptr<ConfigWizard> open() {
        return std::make_unique<ConfigWizard>(block, link.transactor, TemperatureType::Celsius);
    }

    // Three Next clicks go from page 1 to page 4. Invalid values do not stop these clicks, because
    // the checks run only when Finish is pressed.
    static void toPage4(ConfigWizard& w) {
        for (int i = 0; i < 3; ++i)
            w.nextButton()->click();
    }

    // Presses "完  成" and waits for the worker's end; true when it ran.
    static bool finishAndWait(ConfigWizard& w) {
        w.nextButton()->click();
        // A zero right after the click means no worker started, for example because a check
        // refused. The caller can then tell a refusal apart from a run that ended.
        if (w.configRunning() == 0)
            return false;
        // processUntil pumps events until the predicate holds. Its result tells whether the worker
        // ended before processUntil gave up.
        return processUntil([&] { return w.configRunning() == 0; });
    }

    EmulatedLoggerLink link{smallLogger()};
    DeviceParameterBlock block{};
    // Collects the texts of the message boxes raised during the test, in order. Tests compare the
    // whole list, so an extra message also fails them.
    MessageCapture messages;
};

TEST_F(WizardDialog, OpensOnPage1FilledFromTheCopyAndNavigates) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "参数配置向导");
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_FALSE(w->previousButton()->isEnabled());
    EXPECT_EQ(w->nextButton()->text(), "下一步");
    EXPECT_TRUE(w->statusText()->text().isEmpty());
    EXPECT_EQ(w->page1()->userNameBox()->text(), "一号库");
    EXPECT_EQ(w->page1()->titleBox()->maxLength(), 15);
    EXPECT_EQ(w->page2()->refreshList()->currentText(), "快速");
    EXPECT_EQ(w->page2()->intervalPicker()->time(), QTime(0, 1, 0));
    EXPECT_EQ(w->page3()->recordModeList()->currentText(), "自动模式");
    EXPECT_EQ(w->page3()->countBox()->text(), "500");
    // The lower limit is shown with one decimal place: -12.5 here.
    EXPECT_EQ(w->page4()->upperBox(1)->text(), "8");
    EXPECT_EQ(w->page4()->lowerBox(1)->text(), "-12.5");
    EXPECT_TRUE(w->page4()->alarmBox(1)->isChecked());
    // Channel 3's limit box is enabled even though its alarm is unchecked. The channels in the
    // loop below all have disabled boxes.
    EXPECT_TRUE(w->page4()->upperBox(3)->isEnabled());
    EXPECT_FALSE(w->page4()->alarmBox(3)->isChecked());
    for (int channel : {2, 4, 5, 6, 7, 8})
        EXPECT_FALSE(w->page4()->upperBox(channel)->isEnabled()) << channel;

    toPage4(*w);
    EXPECT_EQ(w->currentPage(), 4);
    // On page 4 the Next button becomes the finish button with its own text. Going back to page 3
    // gives it its "下一步" text again.
    EXPECT_EQ(w->nextButton()->text(), "完  成");
    EXPECT_TRUE(w->previousButton()->isEnabled());
    w->previousButton()->click();
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_EQ(w->nextButton()->text(), "下一步");
    w->previousButton()->click();
    w->previousButton()->click();
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_FALSE(w->previousButton()->isEnabled());
    // Moving between pages alone sends no request to the device.
    EXPECT_TRUE(link.emulator.requestLog().empty());
}

TEST_F(WizardDialog, ChoosingSyncLiftsTheKeptIntervalButNotATypedOne) {
    block.displayRefresh = DisplayRefresh::Fast;
    // A 5 second interval with fast refresh, so the picker starts at 0:00:05.
    putBe32(block.recordInterval, 5);
    auto w = open();
    QComboBox* refresh = w->page2()->refreshList();
    QTimeEdit* picker = w->page2()->intervalPicker();
    EXPECT_EQ(picker->time(), QTime(0, 0, 5));
    refresh->setCurrentIndex(1);
    // setCurrentIndex does not emit QComboBox::activated, so the test emits it by hand to act like
    // a user's choice of sync (index 1).
    emit refresh->activated(1);
    // Choosing sync raised the kept 5 s interval to 10 s.
    EXPECT_EQ(picker->time(), QTime(0, 0, 10));

    // A value typed since the last exchange is left to the check.
    picker->setTime(QTime(0, 0, 9));
    // Choosing sync again leaves the typed 9 s as it is. Only the finish check refuses it, as the
    // message below shows.
    emit refresh->activated(1);
    EXPECT_EQ(picker->time(), QTime(0, 0, 9));
    toPage4(*w);
    w->nextButton()->click();
    EXPECT_EQ(messages.texts(), QStringList{"“显示刷新”为记录同步时记录间隔不能小于10秒"});
    // The refusal keeps page 4 open, starts no worker and sends nothing.
    EXPECT_EQ(w->currentPage(), 4);
    EXPECT_EQ(w->configRunning(), 0);
    EXPECT_TRUE(link.emulator.requestLog().empty());
}

TEST_F(WizardDialog, Page3ShowsTheManualBoxesAndSwapsTheStopTimeForTheCount) {
    auto w = open();
    WizardRecordingPage* p = w->page3();
    // The wizard must be shown, because isVisible() stays false for widgets whose window was never
    // shown.
    w->show();
    toPage4(*w);
    // Going back from page 4 makes page 3 the current, visible page.
    w->previousButton()->click();
    // Children are found by object name. A name the page does not use gives nullptr and crashes
    // the lambda, so these names must match the page's.
    auto shown = [&](const char* name) { return p->findChild<QWidget*>(name)->isVisible(); };
    auto enabled = [&](const char* name) { return p->findChild<QWidget*>(name)->isEnabled(); };

    // Manual mode hides the start and stop lists, shows text boxes in their place, and disables
    // the date, stop time and count pickers.
    p->recordModeList()->setCurrentIndex(RecordModeEntry::Manual);
    EXPECT_FALSE(shown("startMode"));
    EXPECT_TRUE(shown("manualStart"));
    EXPECT_FALSE(shown("stopMode"));
    EXPECT_TRUE(shown("manualStop"));
    EXPECT_EQ(p->findChild<QLineEdit*>("manualStart")->text(), "手动启动");
    EXPECT_EQ(p->findChild<QLineEdit*>("manualStop")->text(), "手动停止");
    EXPECT_FALSE(enabled("startDate") || enabled("stopTime") || enabled("stopCount"));

    p->recordModeList()->setCurrentIndex(RecordModeEntry::Automatic);
    p->startList()->setCurrentIndex(StartEntry::Timed);
    // With a count stop, the whole stop time row and its label are hidden, and the count box is
    // shown in their place.
    p->stopList()->setCurrentIndex(StopEntry::ByCount);
    EXPECT_TRUE(shown("startMode") && shown("stopMode"));
    EXPECT_FALSE(shown("manualStart") || shown("manualStop"));
    EXPECT_TRUE(enabled("startDate") && enabled("startTime"));
    EXPECT_FALSE(shown("stopTimeRow") || shown("stopTimeLabel"));
    EXPECT_TRUE(shown("countLabel") && shown("stopCount") && enabled("stopCount"));

    p->stopList()->setCurrentIndex(StopEntry::Timed);
    EXPECT_TRUE(shown("stopTimeRow") && enabled("stopDate"));
    EXPECT_FALSE(shown("countLabel") || shown("stopCount"));
    // With a memory-full stop, the time row stays visible but its picker is disabled, and so is
    // the count box.
    p->stopList()->setCurrentIndex(StopEntry::MemoryFull);
    EXPECT_TRUE(shown("stopTimeRow"));
    EXPECT_FALSE(enabled("stopDate") || enabled("stopCount"));
}

// The stop time row sits one grid step below the stop list, as the start time sits below the
// start list: the pickers must not touch the list above them.
TEST_F(WizardDialog, Page3StopTimeRowKeepsTheGridSpacing) {
    auto w = open();
    WizardRecordingPage* p = w->page3();
    w->show();
    toPage4(*w);
    w->previousButton()->click();
    p->recordModeList()->setCurrentIndex(RecordModeEntry::Automatic);
    p->startList()->setCurrentIndex(StartEntry::Timed);
    p->stopList()->setCurrentIndex(StopEntry::Timed);
    // Processing events lets the layout place the widgets, so the geometry read below is real.
    QCoreApplication::processEvents();
    auto top = [&](const char* name) {
        QWidget* c = p->findChild<QWidget*>(name);
        // mapTo gives y in page coordinates, so widgets in different sub-layouts can be compared.
        return c->mapTo(p, QPoint(0, 0)).y();
    };
    auto bottom = [&](const char* name) {
        QWidget* c = p->findChild<QWidget*>(name);
        return c->mapTo(p, QPoint(0, c->height())).y();
    };
    const int startGap = top("startDate") - bottom("startMode");
    const int stopGap = top("stopDate") - bottom("stopMode");
    // At least 4 pixels between the list and its date picker, so the two never touch.
    EXPECT_GE(startGap, 4);
    EXPECT_EQ(stopGap, startGap);
    // The label's vertical midpoint equals the date picker's, so the label is centred on the row.
    // Both sides use integer halves.
    EXPECT_EQ(top("stopTimeLabel") + p->findChild<QWidget*>("stopTimeLabel")->height() / 2,
              top("stopDate") + p->findChild<QWidget*>("stopDate")->height() / 2);
}

TEST_F(WizardDialog, ChecksRefuseInPageOrderWithTheFrameworksMessages) {
    auto w = open();
    toPage4(*w);
    // The count is empty and channel 3's upper limit is "ten". The count's message comes first
    // because page 3 is checked before page 4, and each click stops at its first refusal.
    w->page3()->stopList()->setCurrentIndex(StopEntry::ByCount);
    w->page3()->countBox()->setText("");
    w->page4()->upperBox(3)->setText("ten");
    w->nextButton()->click();
    // 70000 is an integer, but it does not fit the 16-bit stop count, whose limit is 65535.
    w->page3()->countBox()->setText("70000");
    w->nextButton()->click();
    // With the count fixed, the next click reaches page 4 and refuses "ten" with the framework's
    // number message.
    w->page3()->countBox()->setText("7");
    w->nextButton()->click();
    w->page4()->upperBox(3)->setText("10");
    // An upper limit of 10 with a lower limit of 20 passes each number check but fails the pair
    // check.
    w->page4()->lowerBox(3)->setText("20");
    w->nextButton()->click();
    // Four clicks give exactly four messages, one per refusal, in page order.
    EXPECT_EQ(messages.texts(),
              (QStringList{"Please enter an integer.", "停止次数不能超过65535",
                           "Please enter a number.", "通道3报警下限不能大于上限"}));
    EXPECT_EQ(w->currentPage(), 4);
    EXPECT_TRUE(link.emulator.requestLog().empty());
}

TEST_F(WizardDialog, FinishRunsTheSixStepsOnTheWorkerAndClosesWithOk) {
    auto w = open();
    w->show();
    w->page1()->userNameBox()->setText("二号库");
    toPage4(*w);
    // The click starts the worker at once: configRunning reads 1, and the status shows one dot
    // before the first tick.
    w->nextButton()->click();
    EXPECT_EQ(w->configRunning(), 1);
    EXPECT_EQ(w->statusText()->text(), "参数配置中.");
    EXPECT_TRUE(w->animationTimer()->isActive());
    EXPECT_EQ(w->animationTimer()->interval(), 500);
    // Finishing again while it runs does nothing; cancel and closing are refused.
    w->nextButton()->click();
    // Cancel and close each add the wait message. The Finish click before them added nothing,
    // which the two-entry list proves.
    w->cancelButton()->click();
    w->close();
    EXPECT_EQ(messages.texts(), (QStringList{"正在配置属性，请稍候……", "正在配置属性，请稍候……"}));
    ASSERT_TRUE(processUntil([&] { return w->configRunning() == 0; }));
    // Success accepts and hides the dialog, leaves configResult at 0, clears the status text and
    // stops the timer.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->configResult(), 0);
    EXPECT_TRUE(w->statusText()->text().isEmpty());
    EXPECT_FALSE(w->animationTimer()->isActive());
    // The command codes in request order: nine requests, ending with 0x23.
    EXPECT_EQ(link.codes(),
              (std::vector<int>{0x11, 0x20, 0x16, 0x21, 0x14, 0x15, 0x1F, 0x13, 0x23}));
    // The new user name reached the emulator's stored parameters as GBK in the 30-byte field.
    EXPECT_EQ(gbkToUtf8(link.emulator.state().params.userName, 30), "二号库");
    // A successful run adds no message of its own.
    EXPECT_EQ(messages.texts().size(), 2);
}

TEST_F(WizardDialog, AFailedStepIsToldAndTheWizardStaysForAnotherTry) {
    // The emulator refuses 0x13.
    link.refuse(0x13);
    auto w = open();
    toPage4(*w);
    ASSERT_TRUE(finishAndWait(*w));
    EXPECT_EQ(messages.texts(), QStringList{"时间校准失败"});
    // The failure leaves configResult at 5. The wizard stays on page 4 and is not accepted.
    EXPECT_EQ(w->configResult(), 5);
    EXPECT_EQ(w->currentPage(), 4);
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_TRUE(w->statusText()->text().isEmpty());
    // The log ends at the refused 0x13 and 0x23 is never sent, so the sequence stops at its first
    // failing step.
    EXPECT_EQ(link.codes(), (std::vector<int>{0x11, 0x20, 0x16, 0x21, 0x14, 0x15, 0x1F, 0x13}));

    // The whole sequence runs again from the first step.
    link.emulator.clearFaults();
    // Clearing the log makes codes() show only the second run. It starts again at 0x11 and has all
    // nine requests.
    link.emulator.clearRequestLog();
    ASSERT_TRUE(finishAndWait(*w));
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(link.codes().front(), 0x11);
    EXPECT_EQ(link.codes().size(), 9u);
}

TEST_F(WizardDialog, TheStatusDotsGrowEveryHalfSecondWhileItRuns) {
    // An unanswered temperature type keeps the worker busy for its retries.
    FaultRule rule;
    rule.kind = FaultKind::NoAnswer;
    // Only 0x23 goes unanswered, so every other step completes.
    rule.command = 0x23;
    link.emulator.addFault(rule);
    auto w = open();
    toPage4(*w);
    QStringList seen;
    // The first recorded text is "..", one dot more than the start text, so each recording sees
    // that tick's update.
    QObject::connect(w->animationTimer(), &QTimer::timeout, w.get(),
                     [&] { seen.append(w->statusText()->text()); });
    // A 20 ms tick replaces the 500 ms one, so several ticks fall within the unanswered step's
    // retries.
    w->animationTimer()->setInterval(20);
    ASSERT_TRUE(finishAndWait(*w));
    ASSERT_GE(seen.size(), 4);
    // The dots go from one to three and then back to one.
    EXPECT_EQ(seen.mid(0, 4),
              (QStringList{"参数配置中..", "参数配置中...", "参数配置中.", "参数配置中.."}));
    EXPECT_EQ(messages.texts(), QStringList{"温度类型配置失败"});
}

}  // namespace
}  // namespace durarodi
