// The device information dialog: model, serial number, capacity and firmware of the logger.
#pragma once

#include <QDialog>

class QListWidget;

namespace durarodi {

// A snapshot of deviceParams taken when the dialog is made; it does not refresh. Sends nothing.
class DeviceInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceInfoDialog(QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
};

}  // namespace durarodi
