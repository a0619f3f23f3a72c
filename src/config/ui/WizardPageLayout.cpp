// The wizard pages' shared group box and pickers.
#include "config/ui/WizardPageLayout.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace durarodi {

std::pair<QGroupBox*, QGridLayout*> wizardPageGroup(QWidget* page, int pageIndex) {
    // pageIndex is used unchecked as an index into kWizardPageCaptions; the pages pass 0, 1 and 3.
    const std::string_view caption = kWizardPageCaptions[static_cast<size_t>(pageIndex)];
    auto* group = new QGroupBox(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), page);
    group->setObjectName("group");
    // The layout is installed on the page itself with zero margins, so the group fills the page to
    // its edges; the page must not already have a layout.
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    return {group, grid};
}

QDateEdit* makeDatePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat("yyyy-MM-dd");
    picker->setCalendarPopup(true);
    // Dates outside 2000-01-01 to 2255-12-31 cannot be picked.
    picker->setDateRange(QDate(2000, 1, 1), QDate(2255, 12, 31));
    return picker;
}

QTimeEdit* makeTimePicker(QWidget* parent, const char* name) {
    auto* picker = new QTimeEdit(parent);
    picker->setObjectName(name);
    // No range is set, so the picker covers the whole day, from 00:00:00 to 23:59:59.
    picker->setDisplayFormat("HH:mm:ss");
    return picker;
}

}  // namespace durarodi
