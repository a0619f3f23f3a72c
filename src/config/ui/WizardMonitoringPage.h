// Page 2 of the parameter configuration wizard: display refresh and record interval.
#pragma once

#include <QWidget>

#include "config/WizardPages.h"

class QComboBox;
class QTimeEdit;

namespace durarodi {

// Keeps the interval it last exchanged with the picker (at opening and at each finish). When the
// user selects "记录同步" while that kept value is below 00:00:10, the kept value and the picker
// become 00:00:10; a value typed since the last exchange is left to the check. UI thread only.
class WizardMonitoringPage : public QWidget {
    Q_OBJECT
public:
    explicit WizardMonitoringPage(QWidget* parent = nullptr);

    void setEntries(const Page2Entries& entries);
    // Reads the controls; the picker's value becomes the kept one.
    Page2Entries takeEntries();

    QComboBox* refreshList() const { return refresh_; }
    QTimeEdit* intervalPicker() const { return interval_; }
    TimeOfDay keptInterval() const { return kept_; }

private:
    void onRefreshChosen();

    QComboBox* refresh_;
    QTimeEdit* interval_;
    TimeOfDay kept_;
};

}  // namespace durarodi
