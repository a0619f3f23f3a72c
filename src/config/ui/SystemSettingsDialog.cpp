// The system settings dialog.
#include "config/ui/SystemSettingsDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <string_view>

#include "config/SettingsRules.h"
#include "device/DeviceParameterBlock.h"
#include "settings/DeviceAccess.h"
#include "settings/ProgramSettings.h"
#include "widgets/BusyWait.h"
#include "widgets/MessageBox.h"

namespace durarodi {

namespace {
// These are the positions of the two temperature entries in the order the constructor adds them;
// fillFromSettings and confirm use them to translate to and from TemperatureType.
constexpr int kCelsiusEntry = 0;
constexpr int kFahrenheitEntry = 1;
}  // namespace

SystemSettingsDialog::SystemSettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("SystemSettingsDialog");
    setWindowTitle(QStringLiteral("系统配置"));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    auto* heading = new QLabel(QStringLiteral("系统参数配置"), this);
    heading->setObjectName("heading");
    picker_ = new QTimeEdit(this);
    picker_->setObjectName("intervalPicker");
    picker_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    types_ = new QComboBox(this);
    types_->setObjectName("temperatureList");
    // Celsius is added first and Fahrenheit second, which matches kCelsiusEntry and
    // kFahrenheitEntry.
    for (std::string_view entry : {kCelsiusEntryText, kFahrenheitEntryText})
        types_->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    auto* note =
        new QLabel(QStringLiteral("提示：温度类型的修改会同时清空数据，请慎重！！！"), this);
    note->setObjectName("note");
    auto* ok = new QPushButton(QStringLiteral("确　定"), this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SystemSettingsDialog::confirm);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(heading, 1);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("在线监测间隔："), this), 0, 0);
    grid->addWidget(picker_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("设备温度类型："), this), 1, 0);
    grid->addWidget(types_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // The dialog is fixed to its size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fillFromSettings();
}

// An interval beyond what the picker can show (a hand-edited file) shows as 23:59:59.
void SystemSettingsDialog::fillFromSettings() {
    const ProgramSettings& s = settings();
    const int interval = pickerInterval(s.realTimeInterval);
    // The interval in seconds is split into hours, minutes and seconds; for example, 3725 becomes
    // 01:02:05.
    picker_->setTime(QTime(interval / 3600, interval / 60 % 60, interval % 60));
    // Any type other than Celsius selects the Fahrenheit entry.
    types_->setCurrentIndex(s.temperatureType == TemperatureType::Celsius ? kCelsiusEntry
                                                                          : kFahrenheitEntry);
}

void SystemSettingsDialog::confirm() {
    const QTime t = picker_->time();
    // The picker's time of day is read back as a count of seconds, so the largest interval it can
    // give is 86399 (23:59:59).
    const int interval = t.hour() * 3600 + t.minute() * 60 + t.second();
    const int type = types_->currentIndex() == kCelsiusEntry ? TemperatureType::Celsius
                                                             : TemperatureType::Fahrenheit;
    // A transactor set through setTransactor is used in place of the shared one.
    Transactor& link = transactor_ ? *transactor_ : deviceTransactor();
    // The starting value is overwritten by whichever branch below runs.
    SystemSettingsOutcome outcome{SystemSettingsResult::IntervalZero, {}};
    // A zero interval is passed to applySystemSettings on this thread without the busy wait, and
    // the result it returns chooses the message.
    if (interval == 0)
        outcome = applySystemSettings(link, settings(), interval, type);
    else
        BusyWait::run([&] { outcome = applySystemSettings(link, settings(), interval, type); });

    // An empty message means nothing is shown for that result.
    const std::string_view message = systemSettingsMessage(outcome.result);
    if (!message.empty())
        showMessage(this,
                    QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    switch (outcome.result) {
        case SystemSettingsResult::IntervalZero:
            // The stored values go back onto the controls, and the dialog stays open.
            fillFromSettings();
            return;
        // On a type failure the dialog stays open with the user's choices untouched, so the user
        // can try again.
        case SystemSettingsResult::TypeNotSent:
        case SystemSettingsResult::TypeNotApplied:
            return;
        case SystemSettingsResult::SavedTypeChanged:
        case SystemSettingsResult::Saved:
            break;
    }
    // The settings are in force for this run either way, so the dialog still closes; the person
    // learns they will not be there next time.
    if (!outcome.saveProblem.empty())
        showMessage(this, QString::fromStdString(
                              configSaveFailedText(settings().configPath, outcome.saveProblem)));
    accept();
}

}  // namespace durarodi
