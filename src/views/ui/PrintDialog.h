// The print options dialog "打印数据": what to print (curves, data, separate or merged charts)
// and the time range.
#pragma once

#include <QDialog>
#include <cstdint>

#include "views/PrintLayout.h"

class QCheckBox;
class QDateEdit;
class QRadioButton;
class QTimeEdit;

namespace durarodi {

namespace PrintControlId {
inline constexpr int PrintCurve = 1061;  // "打印曲线"
inline constexpr int PrintData = 1062;   // "打印数据"
inline constexpr int Separate = 1100;    // "分离"
inline constexpr int Merged = 1101;      // "合并"
inline constexpr int StartDate = 1095;
inline constexpr int StartTime = 1096;
inline constexpr int EndDate = 1097;
inline constexpr int EndTime = 1098;
inline constexpr int Ok = 1;      // "确定"
inline constexpr int Cancel = 2;  // "取消"
}  // namespace PrintControlId

// Each control's objectName is its identifier. On opening "分离" is selected and both radio
// buttons are disabled; checking "打印曲线" enables them. "确定" accepts only a start that is not
// after the end; otherwise "起始时间不能大于结束时间" is shown and the dialog stays open.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintDialog(QWidget* parent = nullptr);

    // The first and last row's times of the whole record set, and its channel count.
    void setRange(int64_t start, int64_t end, int channelCount);
    int channelCount() const { return channelCount_; }
    // The options as the controls show them (valid after accept()).
    PrintOptions options() const;

    void accept() override;

private:
    QCheckBox* curve_;
    QCheckBox* data_;
    QRadioButton* separate_;
    QRadioButton* merged_;
    QDateEdit* startDate_;
    QTimeEdit* startTime_;
    QDateEdit* endDate_;
    QTimeEdit* endTime_;
    int channelCount_ = 0;
};

}  // namespace durarodi
