// The communication settings dialog.
#include "config/ui/SerialSettingsDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "config/SettingsRules.h"
#include "platform/PortMap.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

// Clearing first lets a refresh fill the same list again without doubling its entries; the entry
// whose text equals current is then selected.
template <size_t N>
void fillList(QComboBox* list, const std::array<std::string_view, N>& entries,
              const QString& current) {
    list->clear();
    for (std::string_view entry : entries)
        list->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    // A stored value missing from the table, such as a baud rate of 1234, leaves the list with
    // nothing selected.
    list->setCurrentIndex(list->findText(current));  // -1: no selection
}

// Puts a caption and a list on one grid row and hides both; the list can still be reached by its
// object name through lineList.
QComboBox* hiddenList(QWidget* parent, QGridLayout* grid, int row, const char* caption,
                      const char* name) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row, 1);
    label->hide();
    list->hide();
    return list;
}

}  // namespace

// The port list, device path and buttons are laid out first, and the lists are filled from the
// settings only at the end.
SerialSettingsDialog::SerialSettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("SerialSettingsDialog");
    setWindowTitle(QStringLiteral("通信配置"));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    auto* heading = new QLabel(QStringLiteral("请选择通信串口"), this);
    heading->setObjectName("heading");
    auto* portCaption = new QLabel(QStringLiteral("串口号："), this);
    ports_ = new QComboBox(this);
    ports_->setObjectName("portList");
    ports_->setMinimumWidth(110);
    path_ = new QLabel(this);
    path_->setObjectName("devicePath");
    path_->setMinimumWidth(200);
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout;
    grid->addWidget(portCaption, 0, 0);
    grid->addWidget(ports_, 0, 1);
    grid->addWidget(path_, 0, 2);
    // Rows 1 to 5 keep their place in the grid but are hidden from the start.
    hiddenList(this, grid, 1, "波特率：", "baudList");
    hiddenList(this, grid, 2, "数据位：", "dataBitsList");
    hiddenList(this, grid, 3, "停止位：", "stopBitsList");
    hiddenList(this, grid, 4, "校验方式：", "parityList");
    hiddenList(this, grid, 5, "重发次数：", "attemptsList");

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("cancel");
    auto* refresh = new QPushButton(QStringLiteral("刷新串口"), this);
    refresh->setObjectName("refresh");
    connect(ok, &QPushButton::clicked, this, &SerialSettingsDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(refresh, &QPushButton::clicked, this, &SerialSettingsDialog::refreshPorts);
    // Each change of the selected port rewrites the device path beside the list.
    connect(ports_, &QComboBox::currentIndexChanged, this, &SerialSettingsDialog::showDevicePath);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(heading, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // With SetFixedSize the dialog takes its size hint and cannot be resized, so it grows or
    // shrinks with the device path text.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fillLists();
}

QComboBox* SerialSettingsDialog::lineList(const char* name) const {
    return findChild<QComboBox*>(name);
}

void SerialSettingsDialog::fillLists() {
    const ProgramSettings& s = settings();
    // numbers_ and the list entries come from the same vector in one pass, so entry i stands for
    // numbers_[i]; showDevicePath relies on that pairing.
    numbers_ = portListNumbers(s.foundPorts);
    // Signals are blocked while clearing and refilling, so currentIndexChanged cannot run
    // showDevicePath against a half-built list; the path is refreshed once, explicitly,
    // afterwards.
    ports_->blockSignals(true);
    ports_->clear();
    for (int number : numbers_)
        ports_->addItem(QString::asprintf("COM%d", number));
    // A stored port missing from the entries, such as COM20 when only COM3 and COM5 are listed,
    // leaves nothing selected, and showDevicePath then clears the path.
    ports_->setCurrentIndex(ports_->findText(QString::asprintf("COM%d", s.portNumber)));
    ports_->blockSignals(false);
    showDevicePath();

    fillList(lineList("baudList"), kBaudRateEntries, QString::number(s.baudRate));
    fillList(lineList("dataBitsList"), kDataBitsEntries, QString::number(s.dataBits));
    fillList(lineList("stopBitsList"), kStopBitsEntries, QString::number(s.stopBits));
    // Parity is stored as one character, so it is matched as one-character text rather than as a
    // number.
    fillList(lineList("parityList"), kParityEntries, QString(QChar::fromLatin1(s.parity)));
    fillList(lineList("attemptsList"), kAttemptEntries, QString::number(s.attemptLimit));
}

// A COM number alone tells nothing on this system: the device it stands for goes beside it.
void SerialSettingsDialog::showDevicePath() {
    // Index -1 (nothing selected or an empty list) and any index past numbers_ both clear the
    // label instead of indexing out of range.
    const int index = ports_->currentIndex();
    if (index < 0 || static_cast<size_t>(index) >= numbers_.size()) {
        path_->clear();
        return;
    }
    path_->setText(
        QString::fromStdString(portMap().devicePath(numbers_[static_cast<size_t>(index)])));
}

void SerialSettingsDialog::refreshPorts() {
    // The ports are enumerated again, and then every list, hidden ones included, is refilled from
    // the settings, so any choice not yet confirmed is replaced by the stored value.
    settings().enumeratePorts();
    fillLists();
}

void SerialSettingsDialog::confirm() {
    // A result of 0 from chosenPortNumber leaves the stored port as it was, yet the dialog still
    // closes with OK.
    const int chosen = chosenPortNumber(settings().foundPorts, ports_->currentIndex());
    if (chosen != 0)
        settings().portNumber = chosen;
    accept();
}

}  // namespace durarodi
