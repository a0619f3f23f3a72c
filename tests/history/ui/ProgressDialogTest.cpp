// The download progress dialog: the block total, a block done and a restarted count, the 2 s
// hide, and the cancel.
#include <QProgressBar>
#include <QPushButton>
#include <chrono>

#include "HistoryWindowSupport.h"
#include "history/HistoryDownload.h"

namespace durarodi::testing {
namespace {

// The three dialog calls a step can make; the switch below maps each one to its call.
enum class Event { Total, Done, Restart };

// One call with its argument, then what must show after it: the label text, the dialog's total and
// done counts, and the bar's maximum and value.
struct ProgressStep {
    Event event;
    int value;
    const char* text;
    int total, done, barMaximum, barValue;
};

// One sequence of messages, each followed by what the dialog shows.
TEST(ProgressDialog, FollowsTheDownloadMessages) {
    DownloadProgressDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "下载进度");
    EXPECT_EQ(dialog.text(), "数据正在下载：0.0%");
    // blockDone takes a count, not an increment: 1 then 3 gives 3 of 8, which is 37.5%.
    // restartCount puts done back to 0 and the start text but keeps the total of 8. 0x10003 keeps
    // its low 16 bits, 3, and 2 of 3 shows as 66.7% at one decimal. No step makes done equal the
    // total, so the hide timer stays off throughout.
    const ProgressStep steps[] = {
        {Event::Total, 0, "数据开始下载", 0, 0, 0, 0},
        {Event::Total, 8, "数据开始下载", 8, 0, 8, 0},
        {Event::Done, 1, "数据下载进度：12.5%", 8, 1, 8, 1},
        {Event::Done, 3, "数据下载进度：37.5%", 8, 3, 8, 3},
        {Event::Restart, 0, "数据开始下载", 8, 0, 8, 0},
        {Event::Done, 7, "数据下载进度：87.5%", 8, 7, 8, 7},
        {Event::Total, 0x10003, "数据开始下载", 3, 0, 3, 0},  // the total is taken as 16 bits
        {Event::Done, 2, "数据下载进度：66.7%", 3, 2, 3, 2},
    };
    for (const ProgressStep& s : steps) {
        switch (s.event) {
            case Event::Total:
                dialog.setBlockTotal(s.value);
                break;
            case Event::Done:
                dialog.blockDone(s.value);
                break;
            case Event::Restart:
                dialog.restartCount();
                break;
        }
        // Several steps share a label text, so a failure is tagged with the event's enum value and
        // the argument.
        SCOPED_TRACE(::testing::Message() << static_cast<int>(s.event) << "," << s.value);
        EXPECT_EQ(dialog.text(), QString::fromUtf8(s.text));
        EXPECT_EQ(dialog.blockTotal(), s.total);
        EXPECT_EQ(dialog.blocksDone(), s.done);
        EXPECT_EQ(dialog.progressBar()->maximum(), s.barMaximum);
        EXPECT_EQ(dialog.progressBar()->value(), s.barValue);
        EXPECT_FALSE(dialog.timerActive());
    }
}

// The start time is taken before the last block so the span covers the whole 2 s timer; 1900 ms
// leaves room for timer slack, and the 5000 ms wait bounds a hang.
TEST(ProgressDialog, HidesItselfTwoSecondsAfterTheLastBlock) {
    DownloadProgressDialog dialog;
    dialog.show();
    dialog.setBlockTotal(4);
    const auto start = std::chrono::steady_clock::now();
    dialog.blockDone(4);
    EXPECT_EQ(dialog.text(), "下载完毕，初始化中");
    EXPECT_TRUE(dialog.timerActive());
    // ASSERT ends the test on a timeout, before the elapsed-time check runs.
    ASSERT_TRUE(waitUntil([&] { return dialog.isHidden(); }, 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    EXPECT_FALSE(dialog.timerActive());
}

TEST(ProgressDialog, StopTimerKeepsItOpen) {
    DownloadProgressDialog dialog;
    dialog.show();
    dialog.setBlockTotal(1);
    dialog.blockDone(1);
    // Checked at once after the final block: the timer is off and the dialog is still shown.
    dialog.stopTimer();
    EXPECT_FALSE(dialog.timerActive());
    EXPECT_TRUE(dialog.isVisible());
}

TEST(ProgressDialog, CancelAndCloseTellTheHistoryWindowAndHide) {
    MessageCapture messages;
    // Each pass gets a fresh window and dialog, so each must count exactly one cancellation and
    // leave no download running; the capture spans both passes.
    for (bool byClose : {false, true}) {
        HistoryWindow history;
        DownloadProgressDialog dialog;
        dialog.setHistoryWindow(&history);
        dialog.show();
        // The cancel button is found by an object name equal to its numeric id.
        if (byClose)
            dialog.close();
        else
            dialog.findChild<QPushButton*>(QString::number(DownloadProgressDialog::kCancelButton))
                ->click();
        EXPECT_TRUE(dialog.isHidden()) << byClose;
        EXPECT_EQ(history.userCancelled(), 1) << byClose;
        EXPECT_EQ(history.downloadRunning(), 0) << byClose;
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(ProgressDialog, ShowsCentredOverTheGivenWindow) {
    QWidget over;
    over.setGeometry(100, 80, 800, 600);
    over.show();
    DownloadProgressDialog dialog;
    dialog.showCentred(&over);
    EXPECT_TRUE(dialog.isVisible());
    // Centring may round by a pixel on each axis, hence the 2 px Manhattan tolerance.
    EXPECT_LE((dialog.frameGeometry().center() - over.frameGeometry().center()).manhattanLength(),
              2);
}

// Message 2025 with wParam 1: the failure message, unless the user cancelled or the program is
// closing.
TEST(HistoryWindowStatus, FailureMessageOnlyWhenNeitherCancelledNorClosing) {
    // Three separate windows: a plain failure shows the message; after cancelDownload, or with the
    // static downloadMessagesAllowed at 0, none appears.
    MessageCapture messages;
    {
        HistoryWindow history;
        history.downloadFailed();
        EXPECT_EQ(messages.texts(), QStringList{"数据下载失败"});
    }
    // Cleared so that the two silent cases see only their own messages.
    messages.clear();
    {
        HistoryWindow history;
        history.cancelDownload();
        history.downloadFailed();
        EXPECT_TRUE(messages.texts().isEmpty());
    }
    {
        HistoryWindow history;
        HistoryWindow::downloadMessagesAllowed = 0;
        history.downloadFailed();
        // The static is set back right after the call so it cannot stay 0 for later tests in the
        // same process.
        HistoryWindow::downloadMessagesAllowed = 1;
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

}  // namespace
}  // namespace durarodi::testing
