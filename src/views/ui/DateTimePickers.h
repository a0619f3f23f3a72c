// The date and time-of-day pickers of the query and print dialogs, and reading them as a time.
#pragma once

#include <cstdint>

class QDateEdit;
class QTimeEdit;
class QWidget;

namespace durarodi {

// A date picker in the long date format of Simplified Chinese ("2024年3月5日星期二") with a
// calendar popup, and a 24-hour time-of-day picker; objectName is the control identifier.
QDateEdit* makeDatePicker(int id, QWidget* parent);
QTimeEdit* makeTimePicker(int id, QWidget* parent);

// Shows a time (seconds since 1970) in local time on a date and a time picker.
void showPickerTime(int64_t seconds, QDateEdit* date, QTimeEdit* time);
// The date of `date` with the time of day of `time`, as local time (daylight saving decided by
// the system for that date).
int64_t readPickerTime(const QDateEdit* date, const QTimeEdit* time);

}  // namespace durarodi
