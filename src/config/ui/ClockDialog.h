// The clock calibration dialog: the PC's clock ticking, and "校准" to set the logger's clock.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace durarodi {

class Transactor;

// Shows the PC's local time, refreshed every second while open. "校准" sends set clock with the
// PC's time at that moment: OK closes the dialog (the caller then applies the settings), a
// failure is told and the dialog stays. The command runs on the UI thread.
class ClockDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;

    explicit ClockDialog(Transactor& transactor, QWidget* parent = nullptr);

    QLabel* timeText() const { return time_; }
    QPushButton* calibrateButton() const { return calibrate_; }
    QTimer* tickTimer() const { return timer_; }

public slots:
    void showTime();
    void calibrate();

private:
    Transactor& transactor_;
    QLabel* time_;
    QPushButton* calibrate_;
    QTimer* timer_;
};

}  // namespace durarodi
