// The query dialog's layout, presets and range check.
#include "views/ui/TimeQueryDialog.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "views/TimeQuery.h"
#include "views/ui/DateTimePickers.h"
#include "widgets/MessageBox.h"

namespace durarodi {

TimeQueryDialog::TimeQueryDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TimeQueryDialog"));
    setWindowTitle(QStringLiteral("数据查询"));

    auto* heading = new QLabel(QStringLiteral("按时间段查询数据"), this);
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    startDate_ = makeDatePicker(QueryControlId::StartDate, this);
    startTime_ = makeTimePicker(QueryControlId::StartTime, this);
    endDate_ = makeDatePicker(QueryControlId::EndDate, this);
    endTime_ = makeTimePicker(QueryControlId::EndTime, this);

    auto* ok = new QPushButton(QStringLiteral("确  定"), this);
    ok->setObjectName(QString::number(QueryControlId::Ok));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取  消"), this);
    cancel->setObjectName(QString::number(QueryControlId::Cancel));
    connect(ok, &QPushButton::clicked, this, &TimeQueryDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TimeQueryDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("开始："), this), 0, 0);
    grid->addWidget(startDate_, 0, 1);
    grid->addWidget(startTime_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("结束："), this), 1, 0);
    grid->addWidget(endDate_, 1, 1);
    grid->addWidget(endTime_, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TimeQueryDialog::setRange(int64_t start, int64_t end) {
    showPickerTime(start, startDate_, startTime_);
    showPickerTime(end, endDate_, endTime_);
}

int64_t TimeQueryDialog::startTime() const {
    return readPickerTime(startDate_, startTime_);
}

int64_t TimeQueryDialog::endTime() const {
    return readPickerTime(endDate_, endTime_);
}

void TimeQueryDialog::accept() {
    if (const char* message = checkQueryRange(startTime(), endTime())) {
        showMessage(this, QString::fromUtf8(message));
        return;
    }
    QDialog::accept();
}

}  // namespace durarodi
