// The wizard's basic properties page.
#include "config/ui/WizardBasicPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "config/ui/WizardPageLayout.h"

namespace durarodi {

WizardBasicPage::WizardBasicPage(QWidget* parent) : QWidget(parent) {
    setObjectName("WizardBasicPage");
    // Page index 0 picks this page's caption from the shared caption table.
    auto [group, grid] = wizardPageGroup(this, 0);
    userName_ = new QLineEdit(group);
    userName_->setObjectName("userName");
    userName_->setMaxLength(kTextFieldCharacters);
    title_ = new QLineEdit(group);
    title_->setObjectName("title");
    title_->setMaxLength(kTextFieldCharacters);
    grid->addWidget(new QLabel(QStringLiteral("用户名："), group), 0, 0);
    grid->addWidget(userName_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("标　题："), group), 1, 0);
    grid->addWidget(title_, 1, 1);
    // Row 2 takes the spare height, so the two input rows stay at the top of the group.
    grid->setRowStretch(2, 1);
}

void WizardBasicPage::setEntries(const Page1Entries& entries) {
    // Text is converted with fromStdString here and back with toStdString in entries(), so both
    // directions use UTF-8.
    userName_->setText(QString::fromStdString(entries.userName));
    title_->setText(QString::fromStdString(entries.title));
}

Page1Entries WizardBasicPage::entries() const {
    // The fields are given in the order user name, then title.
    return Page1Entries{userName_->text().toStdString(), title_->text().toStdString()};
}

}  // namespace durarodi
