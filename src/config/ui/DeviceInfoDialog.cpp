// The device information dialog.
#include "config/ui/DeviceInfoDialog.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "config/PropertyLines.h"

namespace durarodi {

DeviceInfoDialog::DeviceInfoDialog(const DeviceParameterBlock& logger, QWidget* parent)
    : QDialog(parent) {
    setObjectName("DeviceInfoDialog");
    setWindowTitle(QStringLiteral("设备信息"));
    list_ = new QListWidget(this);
    list_->setObjectName("infoList");
    // One list row per line the core builds from the block, read once here; later changes to the
    // logger's block do not reach the list.
    for (const std::string& line : deviceInformationLines(logger))
        list_->addItem(QString::fromStdString(line));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(list_);
    // A fixed starting size; the list scrolls if the lines need more room.
    resize(280, 130);
}

}  // namespace durarodi
