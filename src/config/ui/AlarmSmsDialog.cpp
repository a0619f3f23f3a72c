// The alarm number dialog.
#include "config/ui/AlarmSmsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include "widgets/MessageBox.h"

namespace durarodi {

namespace {

// Takes the length from the view instead of reading up to a terminator, since a string_view need
// not end in a zero byte.
QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

AlarmSmsDialog::AlarmSmsDialog(Transactor& transactor, QWidget* parent)
    : QDialog(parent), transactor_(transactor) {
    setObjectName("AlarmSmsDialog");
    setWindowTitle(QStringLiteral("报警号码配置"));

    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* heading = new QLabel(QStringLiteral("请配置报警手机号码"), this);
    heading->setObjectName("heading");
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(heading, 1);

    auto* grid = new QGridLayout;
    // One pattern for every number box: only digits, from none up to kSmsNumberLength, so an empty
    // or partly typed box is accepted while typing and letters never get in.
    const QRegularExpression digits(QStringLiteral("[0-9]{0,%1}").arg(kSmsNumberLength));
    // Boxes are numbered from 1 for their object names and labels; box n sits in grid row n - 1
    // and in numbers_[n - 1].
    for (int box = 1; box <= static_cast<int>(kSmsNumberSlots); ++box) {
        QLineEdit* number = new QLineEdit(this);
        number->setObjectName(QStringLiteral("number%1").arg(box));
        number->setMaxLength(static_cast<int>(kSmsNumberLength));
        number->setValidator(new QRegularExpressionValidator(digits, number));
        numbers_[static_cast<size_t>(box - 1)] = number;
        grid->addWidget(new QLabel(QStringLiteral("手机号码%1").arg(box), this), box - 1, 0);
        // The box spans columns 1 and 2 so it lines up with the minutes box and its unit label
        // below it.
        grid->addWidget(number, box - 1, 1, 1, 2);
    }
    interval_ = new QCheckBox(QStringLiteral("报警间隔"), this);
    interval_->setObjectName("intervalTicked");
    // The minutes box starts disabled with kSmsMinutesStart, matching the unticked interval box;
    // the toggled connection keeps the two in step from then on.
    minutes_ = new QLineEdit(QString::number(kSmsMinutesStart), this);
    minutes_->setObjectName("minutes");
    // Up to four digits, so 0 to 9999 or empty; whether the value is acceptable is left to
    // checkSmsEntries.
    minutes_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), minutes_));
    minutes_->setEnabled(false);
    connect(interval_, &QCheckBox::toggled, minutes_, &QWidget::setEnabled);
    grid->addWidget(interval_, 3, 0);
    grid->addWidget(minutes_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("分钟"), this), 3, 2);
    grid->setColumnStretch(1, 1);

    read_ = new QPushButton(QStringLiteral("读取"), this);
    read_->setObjectName("read");
    configure_ = new QPushButton(QStringLiteral("配置"), this);
    configure_->setObjectName("configure");
    configure_->setDefault(true);
    connect(read_, &QPushButton::clicked, this, &AlarmSmsDialog::readFromLogger);
    connect(configure_, &QPushButton::clicked, this, &AlarmSmsDialog::configureLogger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(read_);
    buttons->addWidget(configure_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

void AlarmSmsDialog::readFromLogger() {
    const SmsReadResult read = readAlarmSmsSettings(transactor_);
    // Numbers and interval are filled independently: a read where only one part succeeded still
    // fills that part and leaves the other boxes as they were.
    if (read.numbersRead) {
        for (size_t i = 0; i < kSmsNumberSlots; ++i)
            numbers_[i]->setText(QString::fromStdString(read.numbers[i]));
    }
    if (read.intervalRead)
        minutes_->setText(QString::number(read.minutes));
    // An empty message means there is nothing to report, so no box pops up.
    const std::string_view message = smsReadMessage(read.numbersRead, read.intervalRead);
    if (!message.empty())
        showMessage(this, qtText(message));
}

void AlarmSmsDialog::configureLogger() {
    SmsEntries entries;
    for (size_t i = 0; i < kSmsNumberSlots; ++i)
        entries.numbers[i] = numbers_[i]->text().toStdString();
    entries.intervalTicked = interval_->isChecked();
    entries.minutesText = minutes_->text().toStdString();
    // The check runs on the raw box texts; a refusal shows its message and nothing is sent to the
    // logger.
    const SmsCheck check = checkSmsEntries(entries);
    if (!check.passed) {
        showMessage(this, QString::fromStdString(check.message));
        return;
    }
    // check.minutes is the minutes value the check derived from the text, passed alongside the
    // entries.
    const SmsConfigureResult result = configureAlarmSms(transactor_, entries, check.minutes);
    // The outcome message is shown in every case, success included; the dialog closes only when
    // both the numbers and the interval were written.
    showMessage(this, qtText(smsConfigureMessage(result.numbersWritten, result.intervalWritten)));
    if (result.numbersWritten && result.intervalWritten)
        accept();
}

}  // namespace durarodi
