// The clock calibration dialog.
#include "config/ui/ClockDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "config/ClockCalibration.h"
#include "platform/LocalTime.h"
#include "widgets/MessageBox.h"

namespace durarodi {

ClockDialog::ClockDialog(Transactor& transactor, QWidget* parent)
    : QDialog(parent), transactor_(transactor) {
    setObjectName("ClockDialog");
    setWindowTitle(QStringLiteral("时钟校准"));

    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* note = new QLabel(QString::fromUtf8(kClockNote), this);
    note->setObjectName("note");
    note->setWordWrap(true);
    time_ = new QLabel(this);
    time_->setObjectName("pcTime");
    QFont big = time_->font();
    // The PC time is shown at 1.3 times the normal point size and in bold so it stands out from
    // the note.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    time_->setFont(big);
    time_->setAlignment(Qt::AlignCenter);
    calibrate_ = new QPushButton(QStringLiteral("校准"), this);
    calibrate_->setObjectName("calibrate");
    calibrate_->setDefault(true);
    connect(calibrate_, &QPushButton::clicked, this, &ClockDialog::calibrate);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(note, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(calibrate_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(time_);
    layout->addLayout(bottom);
    setMinimumWidth(300);

    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &ClockDialog::showTime);
    // Any close, OK or not, stops the ticking, so a hidden dialog does not keep reformatting the
    // time.
    connect(this, &QDialog::finished, timer_, &QTimer::stop);
    // Filled once before the timer starts, so the label is not blank during the first second.
    showTime();
    timer_->start();
}

void ClockDialog::showTime() {
    time_->setText(QString::fromStdString(formatDateTime(currentTime())));
}

void ClockDialog::calibrate() {
    // The logger's time is taken at the click, not from the label, so it can be up to a second
    // newer than what the user sees.
    if (calibrateClock(transactor_, loggerTimeNow())) {
        accept();
        return;
    }
    // The dialog stays open after a failure, so the user can press "校准" again.
    showMessage(this, QString::fromUtf8(kSetClockFailed));
}

}  // namespace durarodi
