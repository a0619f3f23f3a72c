// The automatic connect thread.
#include "app/ui/AutoConnect.h"

#include <QMetaObject>
#include <vector>

#include "app/DeviceAccess.h"
#include "app/ProgramSettings.h"
#include "app/ui/CBottombarDlg.h"
#include "app/ui/CDURarodiDlg.h"
#include "app/ui/DeviceActions.h"
#include "config/DeviceCommands.h"

namespace durarodi {

AutoConnect::AutoConnect(CDURarodiDlg* mainWindow) : main_(mainWindow) {}

AutoConnect::~AutoConnect() {
    if (thread_.joinable()) {
        stopRequested_ = true;
        deviceTransactor().abort();
        thread_.join();
    }
}

void AutoConnect::start() {
    if (thread_.joinable())
        return;
    finished_ = false;
    thread_ = std::thread([this] { run(); });
}

void AutoConnect::run() {
    ProgramSettings& s = settings();
    Transactor& transactor = deviceTransactor();
    if (s.portNumber != 0) {
        DeviceParameterBlock block = s.deviceParams;
        const bool ok = connectSequence(transactor, block);
        report(ok, ok ? &block : nullptr, true);
        return;
    }
    const std::vector<int> ports = s.foundPorts;
    for (int port : ports) {
        if (stopRequested_)
            break;
        s.portNumber = port;
        DeviceParameterBlock block = s.deviceParams;
        if (connectSequence(transactor, block)) {
            s.writeConfiguration(ConfigKey::ComPort);
            report(true, &block, true);
            return;
        }
        report(false, nullptr, false);
    }
    s.portNumber = 0;
    report(false, nullptr, true);
}

void AutoConnect::report(bool connected, const DeviceParameterBlock* block, bool last) {
    CDURarodiDlg* main = main_;
    std::atomic<bool>* finished = &finished_;
    DeviceParameterBlock copy{};
    if (block)
        copy = *block;
    QMetaObject::invokeMethod(
        main,
        [main, connected, copy, last, finished] {
            if (connected)
                settings().deviceParams = copy;
            main->actions().applyConnectResult(connected);
            if (connected)  // the search may have changed the port
                main->bottomBar()->refreshPortText();
            if (last) {
                *finished = true;
                emit main->autoConnectFinished(connected);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace durarodi
