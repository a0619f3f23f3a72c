// The system settings dialog "系统配置": the real-time interval and the logger's temperature type.
#pragma once

#include <QDialog>

class QComboBox;
class QTimeEdit;

namespace durarodi {

class Transactor;

// Opens with the stored interval on the time-of-day picker and the stored temperature type.
// "确　定" refuses a zero interval ("记录间隔应大于0", the stored values shown again); sends a
// changed temperature type to the logger (0x23, then 0x1E; "温度类型配置失败，请检查通信情况" and
// the dialog stays open on failure; "温度类型配置成功，请重新进行设备联机" on success); then stores
// the interval, saves "Real_Interval" and "Temperature_Type" and closes with OK. The commands run
// on a worker thread while the dialog waits with the program live. The close box cancels.
class SystemSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SystemSettingsDialog(QWidget* parent = nullptr);

    QTimeEdit* intervalPicker() const { return picker_; }
    QComboBox* temperatureList() const { return types_; }

    // The transactor the commands use (the program's shared one unless a test sets another).
    void setTransactor(Transactor* transactor) { transactor_ = transactor; }

    // "确　定".
    void confirm();

private:
    void fillFromSettings();

    QTimeEdit* picker_;
    QComboBox* types_;
    Transactor* transactor_ = nullptr;
};

}  // namespace durarodi
