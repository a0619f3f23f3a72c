// The wizard's alarm properties page.
#include "config/ui/WizardAlarmPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "config/ui/WizardPageLayout.h"

namespace durarodi {

// Builds eight rows of six widgets each, all disabled until setEntries enables the rows whose
// channel is on.
WizardAlarmPage::WizardAlarmPage(QWidget* parent) : QWidget(parent) {
    setObjectName("WizardAlarmPage");
    // Page index 3 picks this page's caption from the shared caption table.
    auto [group, grid] = wizardPageGroup(this, 3);
    grid->setVerticalSpacing(4);
    for (int channel = 1; channel <= 8; ++channel) {
        const QString n = QString::number(channel);
        // index maps channels 1..8 to 0..7, so rows_[0] holds 通道1.
        Row& row = rows_[index(channel)];
        row.name = new QLabel(QStringLiteral("通道%1").arg(channel), group);
        row.upper = new QLineEdit(group);
        row.upper->setObjectName("upper" + n);
        row.lower = new QLineEdit(group);
        row.lower->setObjectName("lower" + n);
        row.alarm = new QCheckBox(QStringLiteral("开启"), group);
        row.alarm->setObjectName("alarm" + n);
        // The grid row is the channel minus one; columns 0 to 5 hold the name, upper label, upper
        // box, lower label, lower box and check box.
        const int r = channel - 1;
        grid->addWidget(row.name, r, 0);
        row.upperLabel = new QLabel(QStringLiteral("上限:"), group);
        row.lowerLabel = new QLabel(QStringLiteral("下限:"), group);
        grid->addWidget(row.upperLabel, r, 1);
        grid->addWidget(row.upper, r, 2);
        grid->addWidget(row.lowerLabel, r, 3);
        grid->addWidget(row.lower, r, 4);
        grid->addWidget(row.alarm, r, 5);
        row.setEnabled(false);
    }
    // Only the two limit boxes take up extra width.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
}

void WizardAlarmPage::setEntries(const Page4Entries& entries) {
    for (int channel = 1; channel <= 8; ++channel) {
        const AlarmRowEntries& e = entries.rows[index(channel)];
        Row& row = rows_[index(channel)];
        // Disabled rows still receive their texts and check state, so the values handed in are
        // shown if the row is enabled later.
        row.setEnabled(e.enabled);
        row.alarm->setChecked(e.alarmOn);
        row.upper->setText(QString::fromStdString(e.upperText));
        row.lower->setText(QString::fromStdString(e.lowerText));
    }
}

Page4Entries WizardAlarmPage::entries() const {
    Page4Entries e;
    for (int channel = 1; channel <= 8; ++channel) {
        const Row& row = rows_[index(channel)];
        AlarmRowEntries& out = e.rows[index(channel)];
        // The enabled state is read from the upper box alone, because Row::setEnabled always
        // switches all six widgets together.
        out.enabled = row.upper->isEnabled();
        out.alarmOn = row.alarm->isChecked();
        out.upperText = row.upper->text().toStdString();
        out.lowerText = row.lower->text().toStdString();
    }
    return e;
}

void WizardAlarmPage::Row::setEnabled(bool enabled) {
    // The six pointers are cast to QWidget* so the initializer list has a single element type.
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(upperLabel),
                       static_cast<QWidget*>(upper), static_cast<QWidget*>(lowerLabel),
                       static_cast<QWidget*>(lower), static_cast<QWidget*>(alarm)})
        w->setEnabled(enabled);
}

}  // namespace durarodi
