// Page 1 of the parameter configuration wizard: the user name and the title.
#pragma once

#include <QWidget>

#include "config/WizardPages.h"

class QLineEdit;

namespace durarodi {

// Both boxes take at most 15 characters. UI thread only.
class WizardBasicPage : public QWidget {
    Q_OBJECT
public:
    explicit WizardBasicPage(QWidget* parent = nullptr);

    void setEntries(const Page1Entries& entries);
    Page1Entries entries() const;

    QLineEdit* userNameBox() const { return userName_; }
    QLineEdit* titleBox() const { return title_; }

private:
    QLineEdit* userName_;
    QLineEdit* title_;
};

}  // namespace durarodi
