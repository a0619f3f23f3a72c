// The menu commands of the command bar.
#include "app/ui/CommandDispatcher.h"

#include "app/ui/BottomBar.h"
#include "app/ui/CommandBar.h"
#include "app/ui/MainWindow.h"
#include "config/ClockCalibration.h"
#include "config/PropertyLines.h"
#include "config/SettingsRules.h"
#include "config/ui/ClockDialog.h"
#include "config/ui/DeviceInfoDialog.h"
#include "config/ui/PropertyPanel.h"
#include "config/ui/SerialSettingsDialog.h"
#include "config/ui/SystemSettingsDialog.h"
#include "history/ui/HistoryWindow.h"
#include "realtime/ui/RealTimeWindow.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"
#include "widgets/ControlIds.h"
#include "widgets/MessageBox.h"

namespace durarodi {

namespace {

// The settings dialogs change the port and talk to the logger: they are not opened while
// real-time polling or a history download uses the line (the settings button is disabled then
// too, so this only guards a dispatch that comes some other way).
bool lineFreeForSettings(MainWindow* main) {
    const CommandBar* bar = main->titleBar();
    return !bar || (bar->realTimeIdle() && bar->notDownloading());
}

}  // namespace

CommandDispatcher::CommandDispatcher(MainWindow* mainWindow) : main_(mainWindow) {}

void CommandDispatcher::dispatch(int itemId) {
    switch (itemId) {
        case MenuId::CommSettings:
            return openCommunicationSettings();
        case MenuId::SystemSettings:
            return openSystemSettings();
        case MenuId::ClockCalibration:
            return openClockCalibration();
        case MenuId::PropertyWindow:
            return togglePropertyWindow();
        case MenuId::RealTimeWindow:
            return toggleRealTimeWindow();
        case MenuId::HistoryWindow:
            return toggleHistoryWindow();
        case MenuId::DeviceInfo:
            return showDeviceInformation();
        case MenuId::SystemAbout:
            return showAbout();
        case MenuId::SaveText:
            return saveRecordSet();
        case MenuId::SavePdf:
            return exportPdfReport();
        default:
            return;
    }
}

void CommandDispatcher::togglePropertyWindow() {
    main_->setPropertyPanelVisible(!main_->propertyPanelVisible());
}

void CommandDispatcher::toggleRealTimeWindow() {
    RealTimeWindow* realTime = main_->realTimeWindow();
    if (!realTime->isHidden()) {
        realTime->hide();
        return;
    }
    HistoryWindow* history = main_->historyWindow();
    if (!history->isHidden()) {
        PropertyPanel* panel = main_->propertyPanel();
        if (panel->source() == PanelSource::History) {
            DeviceParameterBlock logger = main_->loggerBlock();
            panel->showBlock(
                main_->titleBar()->connected() ? PanelSource::Device : PanelSource::Headings,
                logger);
        }
        history->hide();
    }
    realTime->show();
}

void CommandDispatcher::toggleHistoryWindow() {
    HistoryWindow* history = main_->historyWindow();
    if (!history->isHidden()) {
        history->hide();
        return;
    }
    RealTimeWindow* realTime = main_->realTimeWindow();
    if (!realTime->isHidden()) {
        PropertyPanel* panel = main_->propertyPanel();
        if (main_->recordFileShown() && panel->source() != PanelSource::History)
            main_->showRecordSetBlock();
        realTime->hide();
    }
    history->show();
}

void CommandDispatcher::showDeviceInformation() {
    DeviceInfoDialog dialog(main_->loggerBlock(), main_);
    dialog.exec();
}

void CommandDispatcher::showAbout() {
    main_->showAbout();
}

// The communication settings dialog: on OK, "Com_Port" is written and the bottom bar's port
// text refreshed. A port that did not reach the file is still used for this run; a message says
// it will not be there next time.
void CommandDispatcher::openCommunicationSettings() {
    if (!lineFreeForSettings(main_))
        return;
    SerialSettingsDialog dialog(main_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ConfigWrite saved = settings().writeConfiguration(ConfigKey::ComPort);
    if (BottomBar* bottom = main_->bottomBar())
        bottom->refreshPortText();
    if (!saved.written)
        showMessage(main_, QString::fromStdString(
                               configSaveFailedText(settings().configPath, saved.reason)));
}

// The system settings dialog; it saves its own keys.
void CommandDispatcher::openSystemSettings() {
    if (!lineFreeForSettings(main_))
        return;
    SystemSettingsDialog dialog(main_);
    dialog.exec();
}

// The clock calibration dialog: on OK, apply settings is sent and its outcome reported.
void CommandDispatcher::openClockCalibration() {
    SessionClient& session = sessionClient();
    ClockDialog dialog(session, main_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const char* outcome = session.await<const char*>(
        [](JobContext& job) { return applyClockCalibration(job.transactor()); });
    showMessage(main_, QString::fromUtf8(outcome));
}

// The history window saves its record set as text, CSV or record file.
void CommandDispatcher::saveRecordSet() {
    main_->historyWindow()->saveRecordSet();
}

// The history window exports its record set as a PDF report.
void CommandDispatcher::exportPdfReport() {
    main_->historyWindow()->savePdfReport();
}

}  // namespace durarodi
