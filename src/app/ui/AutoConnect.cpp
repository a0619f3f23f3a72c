// The automatic connect job and its outcome.
#include "app/ui/AutoConnect.h"

#include "app/ui/BottomBar.h"
#include "app/ui/DeviceActions.h"
#include "app/ui/MainWindow.h"
#include "config/DeviceCommands.h"
#include "session/DeviceJobs.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

AutoConnect::AutoConnect(MainWindow* mainWindow) : main_(mainWindow) {}

AutoConnect::~AutoConnect() {
    if (started_ && !finished_)
        sessionClient().cancel(job_);
}

void AutoConnect::start() {
    if (started_)
        return;
    started_ = true;
    finished_ = false;
    const ProgramSettings& s = settings();
    job_ = sessionClient().submit<PortSearchResult>(
        main_,
        [port = s.portNumber, ports = s.foundPorts](JobContext& context) {
            return portSearchJob(context, port, ports);
        },
        [this](const PortSearchResult& result) { report(result); });
}

void AutoConnect::report(const PortSearchResult& result) {
    ProgramSettings& s = settings();
    if (result.connected) {
        if (result.searched) {
            s.portNumber = result.port;
            // The automatic connect shows no messages: a port that is not saved is searched
            // for again at the next start, and this run uses it all the same.
            (void)s.writeConfiguration(ConfigKey::ComPort);
        }
    }
    main_->actions().applyConnectResult(result.connected);
    if (result.connected)  // the search may have changed the port
        main_->bottomBar()->refreshPortText();
    finished_ = true;
    emit main_->autoConnectFinished(result.connected);
}

}  // namespace durarodi
