// The wizard's monitoring properties page.
#include "config/ui/WizardMonitoringPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimeEdit>

#include "config/ui/WizardPageLayout.h"

namespace durarodi {

WizardMonitoringPage::WizardMonitoringPage(QWidget* parent) : QWidget(parent) {
    setObjectName("WizardMonitoringPage");
    // Page index 1 picks this page's caption from the shared caption table.
    auto [group, grid] = wizardPageGroup(this, 1);
    auto* note =
        new QLabel(QStringLiteral("当\"显示刷新\"为\"记录同步\"时，记录间隔不能小于10秒"), group);
    note->setObjectName("note");
    note->setWordWrap(true);
    refresh_ = new QComboBox(group);
    refresh_->setObjectName("displayRefresh");
    for (std::string_view entry : kRefreshEntries)
        refresh_->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    interval_ = makeTimePicker(group, "recordInterval");
    grid->addWidget(note, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("显示刷新："), group), 1, 0);
    grid->addWidget(refresh_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("记录间隔："), group), 2, 0);
    grid->addWidget(interval_, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    // activated fires only on a user's choice, not on setCurrentIndex in setEntries, so loading
    // entries never lifts the interval.
    connect(refresh_, &QComboBox::activated, this, &WizardMonitoringPage::onRefreshChosen);
}

void WizardMonitoringPage::setEntries(const Page2Entries& entries) {
    refresh_->setCurrentIndex(entries.refresh);
    // kept_ is taken from the entries themselves, not read back from the picker.
    kept_ = entries.interval;
    interval_->setTime(qtTime(kept_));
}

Page2Entries WizardMonitoringPage::takeEntries() {
    // The picker's current value, including anything typed since the last exchange, becomes the
    // kept one before it is returned.
    kept_ = timeOfDay(interval_->time());
    return Page2Entries{refresh_->currentIndex(), kept_};
}

void WizardMonitoringPage::onRefreshChosen() {
    // The kept value is passed in, not the picker's; an unchanged result returns early, so the
    // picker and any value typed into it stay untouched.
    const TimeOfDay lifted = intervalAfterRefreshChoice(refresh_->currentIndex(), kept_);
    if (lifted == kept_)
        return;
    kept_ = lifted;
    interval_->setTime(qtTime(kept_));
}

}  // namespace durarodi
