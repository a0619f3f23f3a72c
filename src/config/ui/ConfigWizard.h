// The parameter configuration wizard: four pages, the checks, and the write sequence on a worker.
#pragma once

#include <QDialog>
#include <atomic>
#include <thread>

#include "config/WizardRules.h"
#include "device/DeviceParameterBlock.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace durarodi {

class WizardBasicPage;
class WizardMonitoringPage;
class WizardRecordingPage;
class WizardAlarmPage;
class Transactor;

// Edits `configCopy`, a copy of the block given on opening (never written back). "完  成" on
// page 4 runs the checks; when they pass, the six write steps run on a worker thread while a
// 500 ms timer animates "参数配置中." in the status line. The worker's end is handled on the UI
// thread: result 0 closes the dialog with OK, any other result shows its message and leaves the
// wizard on page 4 for another try. Cancel and closing are refused while the worker runs.
// The dialog lives on the UI thread; the worker touches only configCopy and the transactor.
class ConfigWizard : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 500;
    static constexpr const char* kBusyMessage = "正在配置属性，请稍候……";

    ConfigWizard(const DeviceParameterBlock& source, Transactor& transactor, int temperatureType,
                 QWidget* parent = nullptr);
    ~ConfigWizard() override;

    DeviceParameterBlock configCopy;

    int currentPage() const { return currentPage_; }
    int configRunning() const { return configRunning_.load(); }
    int configResult() const { return configResult_; }

    WizardBasicPage* page1() const { return step1_; }
    WizardMonitoringPage* page2() const { return step2_; }
    WizardRecordingPage* page3() const { return step3_; }
    WizardAlarmPage* page4() const { return step4_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* statusText() const { return status_; }
    QTimer* animationTimer() const { return animation_; }

public slots:
    void goPrevious();
    // "下一步" on pages 1 to 3, finish on page 4.
    void goNext();
    // Cancel, Escape and the window's close box; refused while the worker runs.
    void reject() override;

private:
    void showPage(int page);
    void finish();
    void animate();
    // The worker's end, on the UI thread.
    void onWorkerDone(int result);

    Transactor& transactor_;
    int temperatureType_;
    WizardBasicPage* step1_;
    WizardMonitoringPage* step2_;
    WizardRecordingPage* step3_;
    WizardAlarmPage* step4_;
    QStackedWidget* pages_;
    QLabel* status_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* cancel_;
    QTimer* animation_;
    int currentPage_ = 1;
    std::atomic<int> configRunning_{0};
    int configResult_ = 0;
    int animationPhase_ = 1;
    WizardPlan plan_;
    std::thread worker_;
};

}  // namespace durarodi
