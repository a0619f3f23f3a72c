// The download progress dialog's texts, bar, hide timer and cancel.
#include "history/ui/CProcessDlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "history/HistoryDownload.h"
#include "history/ui/CHisdataDlg.h"

namespace durarodi {

CProcessDlg::CProcessDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("CProcessDlg"));
    setWindowTitle(QString::fromUtf8(kProgressDialogCaption));
    setModal(false);
    text_ = new QLabel(QString::fromUtf8(kProgressInitialText), this);
    text_->setObjectName(QStringLiteral("text"));
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    cancel_ = new QPushButton(QStringLiteral("取 消"), this);
    cancel_->setObjectName(QString::number(kCancelButton));
    // A click on "取 消" runs cancel, which reports the cancel to the history window and hides the
    // dialog.
    connect(cancel_, &QPushButton::clicked, this, &CProcessDlg::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    setFixedSize(320, 120);

    // The timer fires once and hides the dialog; onDownloadProgress starts it only when the done
    // count reaches the total.
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kProgressHideDelayMs);
    connect(&hideTimer_, &QTimer::timeout, this, [this] {
        hideTimer_.stop();
        hide();
    });
}

QString CProcessDlg::text() const {
    return text_->text();
}

void CProcessDlg::showCentred(QWidget* over) {
    // Shown first: the frame the window system adds is known only then.
    show();
    // With a null `over`, the dialog is shown wherever the window system placed it.
    if (over) {
        QRect mine = frameGeometry();
        mine.moveCenter(over->frameGeometry().center());
        move(mine.topLeft());
    }
}

void CProcessDlg::onDownloadProgress(int wParam, int lParam) {
    // Only the low 16 bits of lParam are kept as the total, so lParam 0x10005 gives a total of 5;
    // the count and bar start again from 0.
    if (wParam == kProgressTotal) {
        blockTotal_ = lParam & 0xFFFF;
        blocksDone_ = 0;
        bar_->setRange(0, blockTotal_);
        bar_->setValue(0);
        text_->setText(QString::fromUtf8(kProgressStartText));
        return;
    }
    // A restart keeps the known total and only sets the count and bar back to 0.
    if (lParam == kProgressRestart) {
        blocksDone_ = 0;
        bar_->setRange(0, blockTotal_);
        bar_->setValue(0);
        text_->setText(QString::fromUtf8(kProgressStartText));
        return;
    }
    // Any other lParam is the number of blocks done: with a total of 40, lParam 40 shows the
    // completion text and starts the hide timer.
    blocksDone_ = lParam;
    bar_->setValue(lParam);
    text_->setText(QString::fromStdString(progressText(blocksDone_, blockTotal_)));
    if (blocksDone_ >= blockTotal_)
        hideTimer_.start();
}

// Message 2025 (0, 0) to the history window, then out of sight.
void CProcessDlg::cancel() {
    // With no history window set, the dialog only hides.
    if (history_)
        history_->onDownloadStatus(kStatusCancelled, 0);
    hide();
}

void CProcessDlg::closeEvent(QCloseEvent* event) {
    // The close is ignored so the dialog is hidden rather than closed, and it still reports a
    // cancel.
    event->ignore();
    cancel();
}

// Escape reaches reject, so it also reports a cancel and hides the dialog.
void CProcessDlg::reject() {
    cancel();
}

}  // namespace durarodi
