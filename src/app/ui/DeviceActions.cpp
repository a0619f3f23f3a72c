// The command bar's actions.
#include "app/ui/DeviceActions.h"

#include "app/ui/CommandBar.h"
#include "app/ui/MainWindow.h"
#include "app/ui/StartRecordingPrompt.h"
#include "config/ConfigWriteSequence.h"
#include "config/DeviceCommands.h"
#include "config/PropertyLines.h"
#include "config/ui/AlarmSmsDialog.h"
#include "config/ui/ConfigWizard.h"
#include "config/ui/PropertyPanel.h"
#include "history/ui/HistoryWindow.h"
#include "realtime/ui/RealTimeWindow.h"
#include "session/DeviceJobs.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"
#include "widgets/ControlIds.h"
#include "widgets/MessageBox.h"

namespace durarodi {

// The default runner builds ConfigWizard on the session's device parameters and the settings'
// temperature type. setWizardRunner can replace it, and an empty runner makes runParameterWizard
// return false.
DeviceActions::DeviceActions(MainWindow* mainWindow) : main_(mainWindow) {
    wizardRunner_ = [](QWidget* parent) {
        SessionClient& session = sessionClient();
        ConfigWizard wizard(session.session().deviceParams(), session, settings().temperatureType,
                            parent);
        return wizard.exec() == QDialog::Accepted;
    };
}

// Only action buttons have cases here. Window buttons, menu buttons and unknown identifiers fall
// to the default and do nothing.
void DeviceActions::onButton(int buttonId) {
    switch (buttonId) {
        case ButtonId::FileHandle:
            return openRecordFile();
        case ButtonId::StartRealRecord:
            return startRealTime();
        case ButtonId::StopRealRecord:
            return stopRealTime();
        case ButtonId::HisdataDownload:
            return downloadHistory();
        case ButtonId::DeviceConnect:
            return connectDevice();
        case ButtonId::DeviceStartRecord:
            return startRecording();
        case ButtonId::DeviceStopRecord:
            return stopRecording();
        case ButtonId::AlarmSMS:
            return openAlarmSms();
        default:
            return;
    }
}

void DeviceActions::applyConnectResult(bool connected) {
    CommandBar* bar = main_->titleBar();
    if (connected) {
        // Any nonzero smsAlarmAvailable in the logger block gives 1, so AlarmSMS is enabled only
        // while connected to a logger that offers SMS alarms. On failure both flags become 0,
        // which disables every button that needs a connection.
        bar->setConnectState(1, main_->loggerBlock().smsAlarmAvailable != 0 ? 1 : 0);
        main_->showLoggerBlock();
    } else {
        bar->setConnectState(0, 0);
    }
    // Schedules a repaint so the new enabled states show at once.
    bar->update();
}

void DeviceActions::connectWithMessage() {
    // The connect job runs in the device session, and its result reaches showConnectResult through
    // the callback.
    sessionClient().submit<ConnectResult>(
        main_, connectJob, [this](const ConnectResult& result) { showConnectResult(result); });
}

// The connect sequence's outcome as the connect and start-record actions show it.
void DeviceActions::showConnectResult(const ConnectResult& result) {
    // The session keeps what the sequence read, as far as it got; the windows show that.
    applyConnectResult(result.connected);
    // Only failure gets a message. On success, the property panel already shows the logger's
    // parameters.
    if (!result.connected)
        showMessage(main_, QStringLiteral("设备联机失败，请检查通信情况"));
}

void DeviceActions::connectDevice() {
    connectWithMessage();
}

void DeviceActions::stopRecording() {
    sessionClient().submit<StopRecordingResult>(
        main_, stopRecordingJob, [this](const StopRecordingResult& result) {
            // On failure the button pair and the panel stay as they were, so DeviceStopRecord is
            // still shown.
            if (!result.stopped) {
                showMessage(main_, QStringLiteral("设备停止记录失败"));
                return;
            }
            // On success DeviceStartRecord is shown again, and the panel's work state is refreshed
            // from the block the job returned.
            main_->titleBar()->showRecordingPair(false);
            main_->propertyPanel()->refreshWorkState(result.block);
            showMessage(main_, QStringLiteral("设备停止记录成功"));
        });
}

bool DeviceActions::runParameterWizard() {
    return wizardRunner_ && wizardRunner_(main_);
}

void DeviceActions::startRecording() {
    StartRecordingPrompt prompt(main_);
    // Cancelling the prompt or the wizard ends the action before anything is sent to the logger.
    if (prompt.exec() != QDialog::Accepted)
        return;
    if (!runParameterWizard())
        return;
    // A failed apply is told, and the action goes on: the logger is asked again right after
    // (in the same job, so nothing comes between them on the line).
    sessionClient().submit<StartRecordingResult>(
        main_, startRecordingJob, [this](const StartRecordingResult& result) {
            // A failed apply is only reported. The pair still switches to DeviceStopRecord, and
            // the connect result then sets the flags and the panel.
            if (!result.applied)
                showMessage(main_, QString::fromUtf8(kApplySettingsFailed));
            main_->titleBar()->showRecordingPair(true);
            showConnectResult(result.connect);
        });
}

void DeviceActions::downloadHistory() {
    // Setting notDownloading to 0 disables download, real-time, connect, configuration and the
    // logger record buttons while the download runs. The record-file flag is cleared because the
    // history window now shows downloaded data.
    main_->titleBar()->setNotDownloading(0);
    main_->setRecordFileShown(0);
    main_->historyWindow()->startDownload(main_->loggerBlock());
    showHistoryWindow();
    // The panel is refilled with the logger's parameters only when it is not already showing them.
    if (main_->propertyPanel()->source() != PanelSource::Device)
        main_->showLoggerBlock();
}

void DeviceActions::showHistoryWindow() {
    main_->realTimeWindow()->hide();
    main_->historyWindow()->show();
}

void DeviceActions::openRecordFile() {
    const QString chosen = main_->historyWindow()->chooseRecordFile();
    // An empty path means the question was cancelled.
    if (!chosen.isEmpty())
        openRecordFile(chosen);
}

bool DeviceActions::openRecordFile(const QString& path) {
    // When opening fails, neither the windows nor the record-file flag change.
    if (!main_->historyWindow()->openRecordFile(path))
        return false;
    showHistoryWindow();
    main_->setRecordFileShown(1);
    return true;
}

void DeviceActions::startRealTime() {
    RealTimeWindow* realTime = main_->realTimeWindow();
    // The panel leaves the history's parameters for the logger's before the history window hides.
    // Polling starts even when the real-time window was already showing.
    if (realTime->isHidden()) {
        HistoryWindow* history = main_->historyWindow();
        if (!history->isHidden()) {
            if (main_->propertyPanel()->source() == PanelSource::History)
                main_->showLoggerBlock();
            history->hide();
        }
        realTime->show();
    }
    realTime->startRealTime();
    // Setting realTimeIdle to 0 disables download, connect, parameter configuration and the logger
    // record buttons. stopRealTime sets it back to 1.
    main_->titleBar()->setRealTimeIdle(0);
    main_->titleBar()->showRealTimePair(true);
}

void DeviceActions::stopRealTime() {
    main_->realTimeWindow()->stopRealTime();
    main_->titleBar()->setRealTimeIdle(1);
    main_->titleBar()->showRealTimePair(false);
}

void DeviceActions::openAlarmSms() {
    AlarmSmsDialog dialog(sessionClient(), main_);
    dialog.exec();
}

}  // namespace durarodi
