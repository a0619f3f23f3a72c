// The automatic connect thread.
#include "app/ui/AutoConnect.h"

#include <QMetaObject>

#include "app/ui/BottomBar.h"
#include "app/ui/DeviceActions.h"
#include "app/ui/MainWindow.h"
#include "config/DeviceCommands.h"
#include "settings/DeviceAccess.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

AutoConnect::AutoConnect(MainWindow* mainWindow) : main_(mainWindow) {}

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
    // What the thread starts from is taken here, on the UI thread.
    const ProgramSettings& s = settings();
    thread_ = std::thread([this, port = s.portNumber, ports = s.foundPorts,
                           block = s.deviceParams] { run(port, ports, block); });
}

void AutoConnect::run(int configuredPort, const std::vector<int>& foundPorts,
                      const DeviceParameterBlock& startBlock) {
    ProgramSettings& s = settings();
    Transactor& transactor = deviceTransactor();
    if (configuredPort != 0) {
        DeviceParameterBlock block = startBlock;
        const bool ok = connectSequence(transactor, block);
        report(ok, ok ? &block : nullptr, true);
        return;
    }
    for (int port : foundPorts) {
        if (stopRequested_)
            break;
        s.portNumber = port;
        DeviceParameterBlock block = startBlock;
        if (connectSequence(transactor, block)) {
            // The automatic connect shows no messages: a port that is not saved is searched
            // for again at the next start, and this run uses it all the same.
            (void)s.writeConfiguration(ConfigKey::ComPort);
            report(true, &block, true);
            return;
        }
        report(false, nullptr, false);
    }
    s.portNumber = 0;
    report(false, nullptr, true);
}

void AutoConnect::report(bool connected, const DeviceParameterBlock* block, bool last) {
    MainWindow* main = main_;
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
