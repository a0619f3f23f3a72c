// Page 4 of the parameter configuration wizard: alarm limits of the eight channels.
#pragma once

#include <QWidget>
#include <array>

#include "config/WizardPages.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace durarodi {

// Eight rows "通道1" .. "通道8", each with an upper and a lower limit box and "开启"; a row is
// enabled only for a channel that is on. Boxes are named "upperN", "lowerN", "alarmN". UI thread
// only.
class WizardAlarmPage : public QWidget {
    Q_OBJECT
public:
    explicit WizardAlarmPage(QWidget* parent = nullptr);

    void setEntries(const Page4Entries& entries);
    Page4Entries entries() const;

    QLineEdit* upperBox(int channel) const { return rows_[index(channel)].upper; }
    QLineEdit* lowerBox(int channel) const { return rows_[index(channel)].lower; }
    QCheckBox* alarmBox(int channel) const { return rows_[index(channel)].alarm; }

private:
    struct Row {
        QLabel* name;
        QLabel* upperLabel;
        QLineEdit* upper;
        QLabel* lowerLabel;
        QLineEdit* lower;
        QCheckBox* alarm;
        void setEnabled(bool enabled);
    };
    static size_t index(int channel) { return static_cast<size_t>(channel - 1); }

    std::array<Row, 8> rows_;
};

}  // namespace durarodi
