// The start-recording prompt.
#include "app/ui/StartRecordingPrompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace durarodi {

StartRecordingPrompt::StartRecordingPrompt(QWidget* parent) : QDialog(parent) {
    setObjectName("StartRecordingPrompt");
    setWindowTitle(QStringLiteral("提示"));

    auto* icon = new QLabel(this);
    // The current style's standard warning icon is used, drawn at 32×32.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* note = new QLabel(
        QStringLiteral("注：开始记录前必须配置参数，参数一旦修改配置，会自动清空数据，重启记录仪"),
        this);
    note->setObjectName("note");
    note->setWordWrap(true);
    // The minimum width keeps the wrapped note from being squeezed into a tall, narrow column.
    note->setMinimumWidth(300);

    auto* countCaption = new QLabel(QStringLiteral("操作取消倒计时："), this);
    countLabel_ = new QLabel(QString::number(kCountdownSeconds), this);
    countLabel_->setObjectName("countdown");
    auto* seconds = new QLabel(QStringLiteral("秒"), this);

    auto* enter = new QPushButton(QStringLiteral("进入"), this);
    enter->setObjectName("enter");
    // As the default button, 进入 is the one the Enter key presses.
    enter->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("cancel");
    connect(enter, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    // The stretch factor gives the note all spare width. The icon stays at the top beside the
    // wrapped lines.
    top->addWidget(note, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(countCaption);
    countRow->addWidget(countLabel_);
    countRow->addWidget(seconds);
    countRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(enter);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(countRow);
    layout->addLayout(buttons);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &StartRecordingPrompt::tick);
    // The timer stops whenever the dialog finishes, whether by Enter, Cancel or the countdown, so
    // a hidden dialog does not go on counting.
    connect(this, &QDialog::finished, timer_, &QTimer::stop);
}

void StartRecordingPrompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The count restarts at kCountdownSeconds on every show, so a dialog shown a second time again
    // counts down from 30.
    remaining_ = kCountdownSeconds;
    countLabel_->setText(QString::number(remaining_));
    timer_->start();
}

void StartRecordingPrompt::tick() {
    --remaining_;
    countLabel_->setText(QString::number(remaining_));
    // After 30 ticks remaining_ reaches 0 and the dialog is rejected, as Cancel does. Because the
    // test is <= 0, a tick made after that still rejects.
    if (remaining_ <= 0)
        reject();
}

}  // namespace durarodi
