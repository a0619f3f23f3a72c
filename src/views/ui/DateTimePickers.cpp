// Date and time pickers in the program's language.
#include "views/ui/DateTimePickers.h"

#include <QDateEdit>
#include <QLocale>
#include <QTimeEdit>
#include <ctime>

#include "platform/LocalTime.h"

namespace durarodi {
namespace {

const QLocale& pickerLocale() {
    // Built once on first use and shared by every picker.
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

}  // namespace

QDateEdit* makeDatePicker(int id, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setLocale(pickerLocale());
    // The display format is the locale's long date format.
    edit->setDisplayFormat(pickerLocale().dateFormat(QLocale::LongFormat));
    edit->setCalendarPopup(true);
    edit->setMinimumWidth(190);
    return edit;
}

QTimeEdit* makeTimePicker(int id, QWidget* parent) {
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setLocale(pickerLocale());
    // A 24-hour format whose hour has no leading zero.
    edit->setDisplayFormat(QStringLiteral("H:mm:ss"));
    edit->setMinimumWidth(90);
    return edit;
}

void showPickerTime(int64_t seconds, QDateEdit* date, QTimeEdit* time) {
    std::tm fields{};
    splitLocalTime(seconds, fields);
    // std::tm counts years from 1900 and months from 0, hence the + 1900 and + 1 for QDate.
    date->setDate(QDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday));
    time->setTime(QTime(fields.tm_hour, fields.tm_min, fields.tm_sec));
}

int64_t readPickerTime(const QDateEdit* date, const QTimeEdit* time) {
    const QDate d = date->date();
    const QTime t = time->time();
    // The date comes from the date picker and the hour, minute and second come from the time
    // picker.
    return makeLocalTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

}  // namespace durarodi
