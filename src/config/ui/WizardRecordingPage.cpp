// The wizard's recording properties page.
#include "config/ui/WizardRecordingPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimeEdit>

#include "config/ui/WizardPageLayout.h"

namespace durarodi {

namespace {

// Passes the length explicitly because a string_view need not end in a zero byte.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Items are added in the array's order, so a list's current index is the position of its entry in
// that array; setEntries and entries() trade these indices directly.
template <size_t N>
QComboBox* makeList(QWidget* parent, const char* name,
                    const std::array<std::string_view, N>& entries) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (std::string_view entry : entries)
        list->addItem(text(entry));
    return list;
}

// Builds a line edit that shows a fixed text and cannot be edited; the page pairs it with a list
// and lets applyRules show one of the two.
QLineEdit* makeReadOnly(QWidget* parent, const char* name, std::string_view shown) {
    auto* box = new QLineEdit(text(shown), parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QDate qtDate(const CalendarMoment& m) {
    return QDate(m.year, m.month, m.day);
}

// Combines the date picker's calendar fields with the time picker's time, converted by timeOfDay,
// into one moment.
CalendarMoment momentOf(const QDateEdit* date, const QTimeEdit* time) {
    const QDate d = date->date();
    return CalendarMoment{d.year(), d.month(), d.day(), timeOfDay(time->time())};
}

}  // namespace

WizardRecordingPage::WizardRecordingPage(QWidget* parent) : QWidget(parent) {
    setObjectName("WizardRecordingPage");
    auto [group, grid] = wizardPageGroup(this, 2);
    auto* note = new QLabel(QStringLiteral("当记录模式为“手动模式”时，启动方式默认为“手动启动”，"
                                           "停止方式默认为“手动停止”"),
                            group);
    note->setObjectName("note");
    note->setWordWrap(true);

    recordMode_ = makeList(group, "recordMode", kRecordModeEntries);
    start_ = makeList(group, "startMode", kStartModeEntries);
    manualStart_ = makeReadOnly(group, "manualStart", kManualStartText);
    startDate_ = makeDatePicker(group, "startDate");
    startTime_ = makeTimePicker(group, "startTime");
    stop_ = makeList(group, "stopMode", kStopModeEntries);
    manualStop_ = makeReadOnly(group, "manualStop", kManualStopText);

    // The stop time and the stop count take the same place: a label and a field each, one pair
    // shown.
    stopTimeLabel_ = new QLabel(QStringLiteral("停止时间："), group);
    stopTimeLabel_->setObjectName("stopTimeLabel");
    stopTimeRow_ = new QWidget(group);
    stopTimeRow_->setObjectName("stopTimeRow");
    stopDate_ = makeDatePicker(stopTimeRow_, "stopDate");
    stopTime_ = makeTimePicker(stopTimeRow_, "stopTime");
    auto* stopTimeLayout = new QHBoxLayout(stopTimeRow_);
    stopTimeLayout->setContentsMargins(0, 0, 0, 0);
    stopTimeLayout->addWidget(stopDate_, 1);
    stopTimeLayout->addWidget(stopTime_, 1);
    countLabel_ = new QLabel(QStringLiteral("停止次数："), group);
    countLabel_->setObjectName("countLabel");
    count_ = new QLineEdit(group);
    count_->setObjectName("stopCount");
    // Accepts up to ten digits, and also the empty text, so countText may arrive empty.
    count_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,10}"), count_));

    auto* startTimes = new QHBoxLayout;
    startTimes->addWidget(startDate_, 1);
    startTimes->addWidget(startTime_, 1);
    // Row 0 holds the note across both columns. Rows 1 to 6 hold a label and a field each, and the
    // start and stop rows each put a list and its read-only box in the same cell.
    grid->addWidget(note, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("记录模式："), group), 1, 0);
    grid->addWidget(recordMode_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("启动方式："), group), 2, 0);
    grid->addWidget(start_, 2, 1);
    grid->addWidget(manualStart_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("启动时间："), group), 3, 0);
    grid->addLayout(startTimes, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("停止方式："), group), 4, 0);
    grid->addWidget(stop_, 4, 1);
    grid->addWidget(manualStop_, 4, 1);
    grid->addWidget(stopTimeLabel_, 5, 0);
    grid->addWidget(stopTimeRow_, 5, 1);
    // The count pair gets a row of its own: a grid cell holding two widgets counts only the last
    // one added, so a shared row would lose its spacing while that one is hidden. The hidden row
    // of the pair not shown collapses.
    grid->addWidget(countLabel_, 6, 0);
    grid->addWidget(count_, 6, 1);
    // Column 1 takes the spare width; the empty row 7 takes the spare height, which keeps the rows
    // at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(7, 1);

    // Any change of the three lists reruns the rules, because applyRules reads the whole page
    // through entries().
    for (QComboBox* list : {recordMode_, start_, stop_})
        connect(list, &QComboBox::currentIndexChanged, this, &WizardRecordingPage::applyRules);
    // Runs once here so the first display already follows the rules, before any list changes.
    applyRules();
}

// Setting the three indices can fire applyRules up to three times while the pickers and count
// still hold their old values. The final call sees every field filled.
void WizardRecordingPage::setEntries(const Page3Entries& entries) {
    recordMode_->setCurrentIndex(entries.recordMode);
    start_->setCurrentIndex(entries.start);
    stop_->setCurrentIndex(entries.stop);
    startDate_->setDate(qtDate(entries.startMoment));
    startTime_->setTime(qtTime(entries.startMoment.time));
    stopDate_->setDate(qtDate(entries.stopMoment));
    stopTime_->setTime(qtTime(entries.stopMoment.time));
    count_->setText(QString::fromStdString(entries.countText));
    applyRules();
}

// Reads every widget, hidden or disabled ones included, so fields that are not shown still keep
// and return their values.
Page3Entries WizardRecordingPage::entries() const {
    Page3Entries e;
    e.recordMode = recordMode_->currentIndex();
    e.start = start_->currentIndex();
    e.startMoment = momentOf(startDate_, startTime_);
    e.stop = stop_->currentIndex();
    e.stopMoment = momentOf(stopDate_, stopTime_);
    e.countText = count_->text().toStdString();
    return e;
}

// The previous controls_ go into applyPage3Rules along with the current entries, and the result
// replaces them. Each label shares its field's flag, so the stop time pair and the count pair
// appear and vanish together.
void WizardRecordingPage::applyRules() {
    controls_ = applyPage3Rules(controls_, entries());
    const Page3Controls& c = controls_;
    start_->setVisible(c.startListShown);
    start_->setEnabled(c.startListEnabled);
    manualStart_->setVisible(c.manualStartShown);
    startDate_->setEnabled(c.startPickersEnabled);
    startTime_->setEnabled(c.startPickersEnabled);
    stop_->setVisible(c.stopListShown);
    stop_->setEnabled(c.stopListEnabled);
    manualStop_->setVisible(c.manualStopShown);
    stopTimeLabel_->setVisible(c.stopTimeShown);
    stopTimeRow_->setVisible(c.stopTimeShown);
    stopDate_->setEnabled(c.stopPickersEnabled);
    stopTime_->setEnabled(c.stopPickersEnabled);
    countLabel_->setVisible(c.countShown);
    count_->setVisible(c.countShown);
    count_->setEnabled(c.countEnabled);
}

}  // namespace durarodi
