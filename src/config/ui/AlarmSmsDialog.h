// The alarm number dialog: three phone numbers and the alarm interval, read from and written to
// the logger.
#pragma once

#include <QDialog>
#include <array>

#include "config/AlarmSmsSettings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace durarodi {

class Transactor;

// Opens with empty numbers and 10 minutes and reads nothing by itself. "读取" fills the boxes
// from the logger; "配置" checks the entries and writes them; a full success shows "配置成功"
// and closes with OK, anything else leaves the dialog open. The minutes box is enabled while the
// interval box is ticked. Commands run on the UI thread.
class AlarmSmsDialog : public QDialog {
    Q_OBJECT
public:
    explicit AlarmSmsDialog(Transactor& transactor, QWidget* parent = nullptr);

    QLineEdit* numberBox(int box) const { return numbers_[static_cast<size_t>(box - 1)]; }
    QCheckBox* intervalBox() const { return interval_; }
    QLineEdit* minutesBox() const { return minutes_; }
    QPushButton* readButton() const { return read_; }
    QPushButton* configureButton() const { return configure_; }

public slots:
    void readFromLogger();
    void configureLogger();

private:
    Transactor& transactor_;
    std::array<QLineEdit*, kSmsNumberSlots> numbers_;
    QCheckBox* interval_;
    QLineEdit* minutes_;
    QPushButton* read_;
    QPushButton* configure_;
};

}  // namespace durarodi
