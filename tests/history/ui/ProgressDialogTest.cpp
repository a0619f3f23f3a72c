// The download progress dialog: message 2024 in all its forms, the 2 s hide, and the cancel.
#include <QProgressBar>
#include <QPushButton>
#include <chrono>

#include "HistoryWindowSupport.h"
#include "history/HistoryDownload.h"

namespace durarodi::testing {
namespace {

struct ProgressStep {
    int wParam, lParam;
    const char* text;
    int total, done, barMaximum, barValue;
};

// One sequence of messages, each followed by what the dialog shows.
TEST(ProgressDialog, FollowsTheDownloadMessages) {
    CProcessDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "下载进度");
    EXPECT_EQ(dialog.text(), "数据正在下载：0.0%");
    const ProgressStep steps[] = {
        {0, 0, "数据开始下载", 0, 0, 0, 0},        {0, 8, "数据开始下载", 8, 0, 8, 0},
        {1, 1, "数据下载进度：12.5%", 8, 1, 8, 1}, {1, 3, "数据下载进度：37.5%", 8, 3, 8, 3},
        {1, -1, "数据开始下载", 8, 0, 8, 0},       {1, 7, "数据下载进度：87.5%", 8, 7, 8, 7},
        {0, 0x10003, "数据开始下载", 3, 0, 3, 0},  // the total is taken as 16 bits
        {1, 2, "数据下载进度：66.7%", 3, 2, 3, 2},
    };
    for (const ProgressStep& s : steps) {
        dialog.onDownloadProgress(s.wParam, s.lParam);
        SCOPED_TRACE(::testing::Message() << s.wParam << "," << s.lParam);
        EXPECT_EQ(dialog.text(), QString::fromUtf8(s.text));
        EXPECT_EQ(dialog.blockTotal(), s.total);
        EXPECT_EQ(dialog.blocksDone(), s.done);
        EXPECT_EQ(dialog.progressBar()->maximum(), s.barMaximum);
        EXPECT_EQ(dialog.progressBar()->value(), s.barValue);
        EXPECT_FALSE(dialog.timerActive());
    }
}

TEST(ProgressDialog, HidesItselfTwoSecondsAfterTheLastBlock) {
    CProcessDlg dialog;
    dialog.show();
    dialog.onDownloadProgress(0, 4);
    const auto start = std::chrono::steady_clock::now();
    dialog.onDownloadProgress(1, 4);
    EXPECT_EQ(dialog.text(), "下载完毕，初始化中");
    EXPECT_TRUE(dialog.timerActive());
    ASSERT_TRUE(waitUntil([&] { return dialog.isHidden(); }, 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    EXPECT_FALSE(dialog.timerActive());
}

TEST(ProgressDialog, StopTimerKeepsItOpen) {
    CProcessDlg dialog;
    dialog.show();
    dialog.onDownloadProgress(0, 1);
    dialog.onDownloadProgress(1, 1);
    dialog.stopTimer();
    EXPECT_FALSE(dialog.timerActive());
    EXPECT_TRUE(dialog.isVisible());
}

TEST(ProgressDialog, CancelAndCloseTellTheHistoryWindowAndHide) {
    MessageCapture messages;
    for (bool byClose : {false, true}) {
        CHisdataDlg history;
        CProcessDlg dialog;
        dialog.setHistoryWindow(&history);
        dialog.show();
        if (byClose)
            dialog.close();
        else
            dialog.findChild<QPushButton*>(QString::number(CProcessDlg::kCancelButton))->click();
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
    CProcessDlg dialog;
    dialog.showCentred(&over);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_LE((dialog.frameGeometry().center() - over.frameGeometry().center()).manhattanLength(),
              2);
}

// Message 2025 with wParam 1: the failure message, unless the user cancelled or the program is
// closing.
TEST(HistoryWindowStatus, FailureMessageOnlyWhenNeitherCancelledNorClosing) {
    MessageCapture messages;
    {
        CHisdataDlg history;
        history.onDownloadStatus(kStatusFailed, 0);
        EXPECT_EQ(messages.texts(), QStringList{"数据下载失败"});
    }
    messages.clear();
    {
        CHisdataDlg history;
        history.onDownloadStatus(kStatusCancelled, 0);
        history.onDownloadStatus(kStatusFailed, 0);
        EXPECT_TRUE(messages.texts().isEmpty());
    }
    {
        CHisdataDlg history;
        CDURarodiDlg::downloadMessagesAllowed = 0;
        history.onDownloadStatus(kStatusFailed, 0);
        CDURarodiDlg::downloadMessagesAllowed = 1;
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

}  // namespace
}  // namespace durarodi::testing
