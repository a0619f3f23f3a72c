// The communication settings dialog "通信配置": the serial port the program talks to.
#pragma once

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;

namespace durarodi {

// Lists "COM%d" for each detected port (settings().foundPorts, in its order), or COM1..COM16
// when none was detected, and shows the device path of the selected entry beside the list.
// Five line lists (baud rate, data bits, stop bits, parity, attempts) are filled and preselected
// from the line settings but never shown, and their choices are never stored. "刷新串口"
// enumerates the ports afresh. "确定" stores the chosen port in settings().portNumber and closes
// with OK; the caller saves "Com_Port". UI thread only.
class SerialSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SerialSettingsDialog(QWidget* parent = nullptr);

    QComboBox* portList() const { return ports_; }
    QLabel* devicePathLabel() const { return path_; }
    QComboBox* lineList(const char* name) const;

    // "刷新串口".
    void refreshPorts();

private:
    void fillLists();
    void showDevicePath();
    void confirm();

    QComboBox* ports_;
    QLabel* path_;
    std::vector<int> numbers_;  // the port number of each entry
};

}  // namespace durarodi
