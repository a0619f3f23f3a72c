// The device information dialog: model, serial number, capacity and firmware of the logger.
#pragma once

#include <QDialog>

#include "device/DeviceParameterBlock.h"

class QListWidget;

namespace durarodi {

// Shows the logger's block as it is when the dialog is made; it does not refresh. Sends nothing.
class DeviceInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceInfoDialog(const DeviceParameterBlock& logger, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
};

}  // namespace durarodi
