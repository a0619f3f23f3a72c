// What the wizard's four pages share: the captioned group that fills each page, and the
// conversions between the core's times and Qt's pickers.
#pragma once

#include <QDate>
#include <QTime>
#include <utility>

#include "config/WizardPages.h"

class QGridLayout;
class QGroupBox;
class QWidget;
class QDateEdit;
class QTimeEdit;

namespace durarodi {

// The group box with the page's caption ("基本属性" for page index 0 ...) laid over the whole
// page, and the grid inside it.
std::pair<QGroupBox*, QGridLayout*> wizardPageGroup(QWidget* page, int pageIndex);

// A date picker (2000-01-01 .. 2255-12-31: the years the logger's time can hold) and a
// time-of-day picker with seconds.
QDateEdit* makeDatePicker(QWidget* parent, const char* name);
QTimeEdit* makeTimePicker(QWidget* parent, const char* name);

inline QTime qtTime(const TimeOfDay& t) {
    return QTime(t.hour, t.minute, t.second);
}
inline TimeOfDay timeOfDay(const QTime& t) {
    return TimeOfDay{t.hour(), t.minute(), t.second()};
}

}  // namespace durarodi
