// The query dialog's layout, presets and range check.
#include "views/ui/CQueryDataDlg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <ctime>

#include "app/ui/MessageBox.h"
#include "platform/LocalTime.h"
#include "views/TimeQuery.h"

namespace durarodi {
namespace {

// The pickers speak the program's language: the long date of Simplified Chinese
// ("2024年3月5日星期二") and the 24-hour time of day.
const QLocale& pickerLocale() {
    // The locale is built once, on first use, and shared by every picker.
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

QDateEdit* makeDateEdit(int id, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    // The object name is the numeric control id, so the control can be found by that id.
    edit->setObjectName(QString::number(id));
    edit->setLocale(pickerLocale());
    // The display format comes from that locale's long date format, so the text does not depend on
    // the system locale.
    edit->setDisplayFormat(pickerLocale().dateFormat(QLocale::LongFormat));
    edit->setCalendarPopup(true);
    edit->setMinimumWidth(190);
    return edit;
}

QTimeEdit* makeTimeEdit(int id, QWidget* parent) {
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setLocale(pickerLocale());
    // "H" shows the 24-hour hour without a leading zero.
    edit->setDisplayFormat(QStringLiteral("H:mm:ss"));
    edit->setMinimumWidth(90);
    return edit;
}

void showTime(int64_t seconds, QDateEdit* date, QTimeEdit* time) {
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0. For example, tm_year 124 and tm_mon 2
    // become 2024-03.
    splitLocalTime(seconds, fields);
    date->setDate(QDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday));
    time->setTime(QTime(fields.tm_hour, fields.tm_min, fields.tm_sec));
}

int64_t readTime(const QDateEdit* date, const QTimeEdit* time) {
    const QDate d = date->date();
    const QTime t = time->time();
    // Date and time are combined into whole seconds as local time, so the two pickers together
    // give one instant.
    return makeLocalTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

}  // namespace

// Every widget and layout is given this dialog as parent or is added to its layout, so Qt owns and
// deletes them with the dialog.
CQueryDataDlg::CQueryDataDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CQueryDataDlg"));
    setWindowTitle(QStringLiteral("数据查询"));

    auto* heading = new QLabel(QStringLiteral("按时间段查询数据"), this);
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    startDate_ = makeDateEdit(QueryControlId::StartDate, this);
    startTime_ = makeTimeEdit(QueryControlId::StartTime, this);
    endDate_ = makeDateEdit(QueryControlId::EndDate, this);
    endTime_ = makeTimeEdit(QueryControlId::EndTime, this);

    auto* ok = new QPushButton(QStringLiteral("确  定"), this);
    ok->setObjectName(QString::number(QueryControlId::Ok));
    // As the default button, OK is triggered by Enter.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取  消"), this);
    cancel->setObjectName(QString::number(QueryControlId::Cancel));
    // OK goes through the overridden accept, which checks the range before the dialog closes.
    connect(ok, &QPushButton::clicked, this, &CQueryDataDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CQueryDataDlg::reject);

    // Each grid row holds a label, a date picker and a time picker. The grid gets its parent when
    // it is added to the dialog's layout.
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

    // Constructing the layout with this installs it as the dialog's layout.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void CQueryDataDlg::setRange(int64_t start, int64_t end) {
    // The two times are shown as given, without checking their order. The check happens only in
    // accept.
    showTime(start, startDate_, startTime_);
    showTime(end, endDate_, endTime_);
}

int64_t CQueryDataDlg::startTime() const {
    return readTime(startDate_, startTime_);
}

int64_t CQueryDataDlg::endTime() const {
    return readTime(endDate_, endTime_);
}

void CQueryDataDlg::accept() {
    // When the start is after the end, the message is shown and the dialog stays open. Equal times
    // pass.
    if (const char* message = checkQueryRange(startTime(), endTime())) {
        showMessage(this, QString::fromUtf8(message));
        return;
    }
    // Only a valid range reaches the base accept, which closes the dialog with the accepted
    // result.
    QDialog::accept();
}

}  // namespace durarodi
