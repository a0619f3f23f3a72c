// The time-range query dialog "数据查询": start and end as a date and a time of day each.
#pragma once

#include <QDialog>
#include <cstdint>

class QDateEdit;
class QTimeEdit;
class QPushButton;

namespace durarodi {

namespace QueryControlId {
inline constexpr int StartDate = 1095;
inline constexpr int StartTime = 1096;
inline constexpr int EndDate = 1097;
inline constexpr int EndTime = 1098;
inline constexpr int Ok = 1007;
inline constexpr int Cancel = 1008;
}  // namespace QueryControlId

// Each control's objectName is its identifier. "确  定" accepts only a start that is not after
// the end; otherwise "起始时间不能大于结束时间" is shown and the dialog stays open.
class TimeQueryDialog : public QDialog {
    Q_OBJECT
public:
    explicit TimeQueryDialog(QWidget* parent = nullptr);

    // Presets the pickers to two times (seconds since 1970, shown in local time).
    void setRange(int64_t start, int64_t end);
    // The date of 1095 with the time of day of 1096 (1097 with 1098), as local time with the
    // system's daylight saving rule for that date.
    int64_t startTime() const;
    int64_t endTime() const;

    void accept() override;

private:
    QDateEdit* startDate_;
    QTimeEdit* startTime_;
    QDateEdit* endDate_;
    QTimeEdit* endTime_;
};

}  // namespace durarodi
