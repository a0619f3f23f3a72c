// What the command bar's action buttons do: connect, start and stop recording, download, open a
// record file, start and stop real-time recording.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace durarodi {

class MainWindow;
struct ConnectResult;

// Every action starts on the UI thread; a device action runs its transactions as a job of the
// device session and shows the outcome when the job's result comes back, so the window keeps
// painting meanwhile. Failures are told in message boxes with the action's own text.
class DeviceActions {
public:
    // Runs the parameter configuration wizard; true when it finished with OK.
    using WizardRunner = std::function<bool(QWidget* parent)>;

    explicit DeviceActions(MainWindow* mainWindow);

    // A command bar button other than the window and menu buttons.
    void onButton(int buttonId);

    // DeviceConnect: the connect sequence on the settings' port.
    void connectDevice();
    // DeviceStopRecord: stop recording, then the buttons, the work state and the panel.
    void stopRecording();
    // DeviceStartRecord: prompt, wizard, apply settings, buttons, connect sequence.
    void startRecording();
    // HisdataDownload: flags, history block, history window, panel.
    void downloadHistory();
    // FileHandle: the open-file question, then openRecordFile with the chosen path.
    void openRecordFile();
    // The history window opens the record file at `path` (from the question, the command line
    // or a later start) and takes the real-time window's place; false when nothing was opened.
    bool openRecordFile(const QString& path);
    // StartRealRecord / StopRealRecord.
    void startRealTime();
    void stopRealTime();
    // AlarmSMS: the alarm SMS numbers dialog.
    void openAlarmSms();

    // The outcome of a connect sequence (by hand or automatic): flags, command bar and, on
    // success, the connected logger's parameters in the property panel.
    void applyConnectResult(bool connected);

    // Where the parameter configuration wizard plugs in; by default the wizard (ConfigWizard)
    // on the session's logger block. Without a runner the wizard counts as not finished with
    // OK, so starting the recording ends after the prompt.
    void setWizardRunner(WizardRunner runner) { wizardRunner_ = std::move(runner); }
    bool runParameterWizard();

private:
    // The connect sequence with its failure message, as the connect and start-record actions
    // run it.
    void connectWithMessage();
    void showConnectResult(const ConnectResult& result);
    // The history window takes the data windows' place from the real-time window.
    void showHistoryWindow();

    MainWindow* main_;
    WizardRunner wizardRunner_;
};

}  // namespace durarodi
