// The parameter configuration wizard.
#include "config/ui/ConfigWizard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/ConfigWriteSequence.h"
#include "config/WizardPages.h"
#include "config/ui/WizardAlarmPage.h"
#include "config/ui/WizardBasicPage.h"
#include "config/ui/WizardMonitoringPage.h"
#include "config/ui/WizardRecordingPage.h"
#include "platform/LocalTime.h"
#include "widgets/MessageBox.h"

namespace durarodi {

namespace {

const QString kNextText = QStringLiteral("下一步");
const QString kFinishText = QStringLiteral("完  成");
// The three stages of the status animation, shown in turn.
const char* const kAnimationTexts[] = {"参数配置中.", "参数配置中..", "参数配置中..."};

}  // namespace

ConfigWizard::ConfigWizard(const DeviceParameterBlock& source, Transactor& transactor,
                           int temperatureType, QWidget* parent)
    : QDialog(parent),
      configCopy(source),
      transactor_(transactor),
      temperatureType_(temperatureType) {
    setObjectName("ConfigWizard");
    setWindowTitle(QStringLiteral("参数配置向导"));

    pages_ = new QStackedWidget(this);
    pages_->setObjectName("pages");
    step1_ = new WizardBasicPage(pages_);
    step2_ = new WizardMonitoringPage(pages_);
    step3_ = new WizardRecordingPage(pages_);
    step4_ = new WizardAlarmPage(pages_);
    for (QWidget* page : {static_cast<QWidget*>(step1_), static_cast<QWidget*>(step2_),
                          static_cast<QWidget*>(step3_), static_cast<QWidget*>(step4_)})
        pages_->addWidget(page);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    status_ = new QLabel(this);
    status_->setObjectName("status");
    status_->setMinimumWidth(120);
    previous_ = new QPushButton(QStringLiteral("上一步"), this);
    previous_->setObjectName("previous");
    next_ = new QPushButton(kNextText, this);
    next_->setObjectName("next");
    next_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setObjectName("cancel");
    connect(previous_, &QPushButton::clicked, this, &ConfigWizard::goPrevious);
    connect(next_, &QPushButton::clicked, this, &ConfigWizard::goNext);
    connect(cancel_, &QPushButton::clicked, this, &ConfigWizard::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addWidget(rule);
    layout->addLayout(buttons);
    resize(460, 400);

    animation_ = new QTimer(this);
    animation_->setInterval(kAnimationMs);
    connect(animation_, &QTimer::timeout, this, &ConfigWizard::animate);

    // Each page starts from the copy's values, and the current local moment is handed over as
    // well.
    const WizardEntries entries = wizardEntriesFrom(configCopy, calendarMomentOf(currentTime()));
    step1_->setEntries(entries.page1);
    step2_->setEntries(entries.page2);
    step3_->setEntries(entries.page3);
    step4_->setEntries(entries.page4);
    // This also sets the button texts and disables "上一步" for the first page.
    showPage(1);
}

ConfigWizard::~ConfigWizard() {
    if (worker_.joinable())
        worker_.join();
}

void ConfigWizard::showPage(int page) {
    currentPage_ = page;
    // Pages are numbered 1 to 4 and the stack from 0, so page 3 is index 2.
    pages_->setCurrentIndex(page - 1);
    previous_->setEnabled(page > 1);
    next_->setText(page == 4 ? kFinishText : kNextText);
}

void ConfigWizard::goPrevious() {
    // Clamped at 1, so going back from page 1 stays on page 1.
    showPage(std::max(1, currentPage_ - 1));
}

void ConfigWizard::goNext() {
    if (currentPage_ < 4)
        showPage(currentPage_ + 1);
    else
        finish();
}

void ConfigWizard::finish() {
    // A second finish while the worker runs is ignored, so two write sequences never overlap on
    // the same copy.
    if (configRunning_.load() != 0)
        return;
    WizardEntries entries;
    entries.page1 = step1_->entries();
    entries.page2 = step2_->takeEntries();
    entries.page3 = step3_->entries();
    entries.page4 = step4_->entries();
    // The checks write into configCopy as they go, so a refusal can leave the pages taken before
    // it already in the copy; the next try takes them again in the same order.
    const CheckResult check = checkWizard(configCopy, entries, plan_);
    if (!check.passed) {
        showMessage(this, QString::fromStdString(check.message));
        return;
    }
    if (worker_.joinable())
        worker_.join();
    // While the run is going, configResult reads Ok.
    configResult_ = ConfigResult::Ok;
    configRunning_ = 1;
    // The status already shows the first text, so the ticks start at the second: with phase 2 they
    // show "..", "...", "." and so on.
    animationPhase_ = 2;
    status_->setText(QString::fromUtf8(kAnimationTexts[0]));
    animation_->start();
    // The worker reaches configCopy and plan_ through this; finish returns early while
    // configRunning_ is 1, so the UI thread does not rewrite them mid-run.
    worker_ = std::thread([this] {
        ConfigWriteSequence sequence(transactor_, temperatureType_);
        const int result = sequence.run(configCopy, plan_);
        // The result goes back as a queued call, so onWorkerDone runs on the dialog's thread and
        // can touch widgets.
        QMetaObject::invokeMethod(
            this, [this, result] { onWorkerDone(result); }, Qt::QueuedConnection);
    });
}

void ConfigWizard::animate() {
    status_->setText(QString::fromUtf8(kAnimationTexts[animationPhase_ - 1]));
    // Cycles 1, 2, 3, 1: phase 3 gives 3 % 3 + 1 = 1.
    animationPhase_ = animationPhase_ % 3 + 1;
}

void ConfigWizard::onWorkerDone(int result) {
    // By now the thread has only its return left; the join reaps it so the next finish or the
    // destructor finds nothing running.
    if (worker_.joinable())
        worker_.join();
    animation_->stop();
    status_->clear();
    configResult_ = result;
    // Cleared before any message is shown, so once the message is dismissed, finish and cancel
    // work again.
    configRunning_ = 0;
    if (result == ConfigResult::Ok) {
        accept();
        return;
    }
    const std::string_view message = configResultMessage(result);
    showMessage(this, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
}

void ConfigWizard::reject() {
    // Escape and the close box come through here too, so none of them can close the dialog while
    // the worker is still using it.
    if (configRunning_.load() != 0) {
        showMessage(this, QString::fromUtf8(kBusyMessage));
        return;
    }
    QDialog::reject();
}

}  // namespace durarodi
