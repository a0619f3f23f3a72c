// The prompt shown before the logger's recording is reconfigured: a note and a 30 s countdown.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace durarodi {

class StartRecordingPrompt : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 30;

    explicit StartRecordingPrompt(QWidget* parent = nullptr);

    int remainingSeconds() const { return remaining_; }
    QTimer* countdownTimer() const { return timer_; }

public slots:
    // One second passed: count down, show the count, cancel the dialog at 0.
    void tick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* countLabel_;
    QTimer* timer_;
    int remaining_ = kCountdownSeconds;
};

}  // namespace durarodi
