// Page 3 of the parameter configuration wizard: record mode, start and stop rules.
#pragma once

#include <QWidget>

#include "config/WizardPages.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;

namespace durarodi {

// The start list shares its place with a read-only "手动启动" box, the stop list with "手动停止",
// and the stop time's pickers with the count box; the page's rules (run on filling and whenever
// a list changes) decide which is shown and what is enabled. UI thread only.
class WizardRecordingPage : public QWidget {
    Q_OBJECT
public:
    explicit WizardRecordingPage(QWidget* parent = nullptr);

    void setEntries(const Page3Entries& entries);
    Page3Entries entries() const;

    QComboBox* recordModeList() const { return recordMode_; }
    QComboBox* startList() const { return start_; }
    QComboBox* stopList() const { return stop_; }
    QLineEdit* countBox() const { return count_; }
    const Page3Controls& controls() const { return controls_; }

private:
    void applyRules();

    QComboBox* recordMode_;
    QComboBox* start_;
    QLineEdit* manualStart_;
    QDateEdit* startDate_;
    QTimeEdit* startTime_;
    QComboBox* stop_;
    QLineEdit* manualStop_;
    QLabel* stopTimeLabel_;
    QWidget* stopTimeRow_;  // the stop date and time pickers
    QDateEdit* stopDate_;
    QTimeEdit* stopTime_;
    QLabel* countLabel_;
    QLineEdit* count_;
    Page3Controls controls_;
};

}  // namespace durarodi
