// The download progress dialog "下载进度": a text, a progress bar and "取 消".
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace durarodi {

class HistoryWindow;

// A modeless dialog over the main window. setBlockTotal and blockDone move it on; its cancel
// button and its close box tell the history window (cancelDownload) and hide it.
class DownloadProgressDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCancelButton = 2;  // objectName of "取 消"

    explicit DownloadProgressDialog(QWidget* parent = nullptr);

    // The history window that a cancel is reported to.
    void setHistoryWindow(HistoryWindow* window) { history_ = window; }
    // Stops the 2 s hide timer.
    void stopTimer() { hideTimer_.stop(); }
    bool timerActive() const { return hideTimer_.isActive(); }
    // Places the dialog in the middle of `over` (the main window) and shows it.
    void showCentred(QWidget* over);

    int blockTotal() const { return blockTotal_; }
    int blocksDone() const { return blocksDone_; }
    QString text() const;
    QProgressBar* progressBar() const { return bar_; }

public slots:
    // The block total is known (taken as 16 bits): count from 0, "数据开始下载".
    void setBlockTotal(int total);
    // The count starts from 0 again, "数据开始下载".
    void restartCount();
    // `done` blocks done: "数据下载进度：%.1f%%" below the total, else "下载完毕，初始化中" and
    // the dialog hides itself 2000 ms later.
    void blockDone(int done);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void cancel();

    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QTimer hideTimer_;
    HistoryWindow* history_ = nullptr;
    int blockTotal_ = 0;
    int blocksDone_ = 0;
};

}  // namespace durarodi
