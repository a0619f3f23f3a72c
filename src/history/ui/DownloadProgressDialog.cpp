// The download progress dialog's texts, bar, hide timer and cancel.
#include "history/ui/DownloadProgressDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "history/HistoryDownload.h"
#include "history/ui/HistoryWindow.h"

namespace durarodi {

DownloadProgressDialog::DownloadProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("DownloadProgressDialog"));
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
    // The button, the close box and Escape all end in cancel.
    connect(cancel_, &QPushButton::clicked, this, &DownloadProgressDialog::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    setFixedSize(320, 120);

    // The dialog hides itself one interval after blockDone reaches the total; stopTimer cancels a
    // hide that is still pending.
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kProgressHideDelayMs);
    connect(&hideTimer_, &QTimer::timeout, this, [this] {
        hideTimer_.stop();
        hide();
    });
}

QString DownloadProgressDialog::text() const {
    return text_->text();
}

void DownloadProgressDialog::showCentred(QWidget* over) {
    // Shown first: the frame the window system adds is known only then.
    show();
    // Centring uses the frame geometries, so the title bar is included on both sides.
    if (over) {
        QRect mine = frameGeometry();
        mine.moveCenter(over->frameGeometry().center());
        move(mine.topLeft());
    }
}

void DownloadProgressDialog::setBlockTotal(int total) {
    // The total is masked to 16 bits, so 0x10003 becomes 3; restartCount then clears the count and
    // the bar.
    blockTotal_ = total & 0xFFFF;
    restartCount();
}

void DownloadProgressDialog::restartCount() {
    blocksDone_ = 0;
    // The bar's maximum is the block total, so blockDone values fill it directly.
    bar_->setRange(0, blockTotal_);
    bar_->setValue(0);
    text_->setText(QString::fromUtf8(kProgressStartText));
}

void DownloadProgressDialog::blockDone(int done) {
    // When done reaches the total, for example 12 of 12, the hide timer starts; with a total of 0
    // every call starts it.
    blocksDone_ = done;
    bar_->setValue(done);
    text_->setText(QString::fromStdString(progressText(blocksDone_, blockTotal_)));
    if (blocksDone_ >= blockTotal_)
        hideTimer_.start();
}

// The history window stops the download, then the dialog goes out of sight.
void DownloadProgressDialog::cancel() {
    // Without setHistoryWindow, no cancel is reported and the dialog only hides.
    if (history_)
        history_->cancelDownload();
    hide();
}

void DownloadProgressDialog::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the dialog from closing; cancel hides it instead.
    event->ignore();
    cancel();
}

// QDialog's Escape handling reports a cancel instead of only hiding.
void DownloadProgressDialog::reject() {
    cancel();
}

}  // namespace durarodi
