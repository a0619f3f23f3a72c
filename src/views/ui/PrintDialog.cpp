// The print options dialog's layout, enabling rule and range check.
#include "views/ui/PrintDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "views/TimeQuery.h"
#include "views/ui/DateTimePickers.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

// Keeps the label's own font and changes only its weight, so headings match the dialog's other
// text in family and size.
QLabel* heading(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

// Each control's objectName is its PrintControlId number turned into text, so controls can be
// found by identifier rather than by caption.
PrintDialog::PrintDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("打印数据"));

    curve_ = new QCheckBox(QStringLiteral("打印曲线"), this);
    curve_->setObjectName(QString::number(PrintControlId::PrintCurve));
    data_ = new QCheckBox(QStringLiteral("打印数据"), this);
    data_->setObjectName(QString::number(PrintControlId::PrintData));
    separate_ = new QRadioButton(QStringLiteral("分离"), this);
    separate_->setObjectName(QString::number(PrintControlId::Separate));
    merged_ = new QRadioButton(QStringLiteral("合并"), this);
    merged_->setObjectName(QString::number(PrintControlId::Merged));
    // "分离" is checked before the radio buttons are disabled. options() therefore reports
    // printSeparate 1 even when curves are not printed.
    separate_->setChecked(true);
    separate_->setEnabled(false);
    merged_->setEnabled(false);
    // Only the enabled state follows the checkbox. Whichever radio button was checked stays
    // checked while they are disabled.
    connect(curve_, &QCheckBox::toggled, this, [this](bool checked) {
        separate_->setEnabled(checked);
        merged_->setEnabled(checked);
    });

    startDate_ = makeDatePicker(PrintControlId::StartDate, this);
    startTime_ = makeTimePicker(PrintControlId::StartTime, this);
    endDate_ = makeDatePicker(PrintControlId::EndDate, this);
    endTime_ = makeTimePicker(PrintControlId::EndTime, this);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QString::number(PrintControlId::Ok));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QString::number(PrintControlId::Cancel));
    // "确定" goes through the accept override below, so the range check runs before the dialog can
    // close.
    connect(ok, &QPushButton::clicked, this, &PrintDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &PrintDialog::reject);

    // Row 0 puts "打印曲线" next to its two layout choices; row 1 holds "打印数据" alone.
    auto* what = new QGridLayout;
    what->addWidget(curve_, 0, 0);
    what->addWidget(separate_, 0, 1);
    what->addWidget(merged_, 0, 2);
    what->addWidget(data_, 1, 0);

    auto* when = new QGridLayout;
    when->addWidget(new QLabel(QStringLiteral("开始："), this), 0, 0);
    when->addWidget(startDate_, 0, 1);
    when->addWidget(startTime_, 0, 2);
    when->addWidget(new QLabel(QStringLiteral("结束："), this), 1, 0);
    when->addWidget(endDate_, 1, 1);
    when->addWidget(endTime_, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading("请选择打印的内容", this));
    layout->addLayout(what);
    layout->addSpacing(8);
    layout->addWidget(heading("请选择打印的时间段", this));
    layout->addLayout(when);
    layout->addLayout(buttons);
}

// Only fills the pickers. channelCount is stored for channelCount() and plays no part in the
// dialog's own checks.
void PrintDialog::setRange(int64_t start, int64_t end, int channelCount) {
    showPickerTime(start, startDate_, startTime_);
    showPickerTime(end, endDate_, endTime_);
    channelCount_ = channelCount;
}

// Times are read back from the pickers, so they carry only what the pickers can show. The flags
// are stored as 0 or 1; printSeparate comes from the radio button whether or not curves are
// chosen.
PrintOptions PrintDialog::options() const {
    PrintOptions o;
    o.printStart = readPickerTime(startDate_, startTime_);
    o.printEnd = readPickerTime(endDate_, endTime_);
    o.printCurve = curve_->isChecked() ? 1 : 0;
    o.printData = data_->isChecked() ? 1 : 0;
    o.printSeparate = separate_->isChecked() ? 1 : 0;
    return o;
}

// checkQueryRange returns a message, or null when the range is acceptable. With a message the
// dialog shows it and returns without accepting, so exec() keeps running.
void PrintDialog::accept() {
    const PrintOptions o = options();
    if (const char* message = checkQueryRange(o.printStart, o.printEnd)) {
        showMessage(this, QString::fromUtf8(message));
        return;
    }
    QDialog::accept();
}

}  // namespace durarodi
