// The main window's command dispatcher: carries out the menu items of the command bar.
#pragma once

namespace durarodi {

class MainWindow;

class CommandDispatcher {
public:
    explicit CommandDispatcher(MainWindow* mainWindow);

    // Carries out a menu item by its identifier; any other identifier does nothing.
    void dispatch(int itemId);

    // 1008: hides the property panel if shown, else shows it; the window is laid out again.
    void togglePropertyWindow();
    // 1009: hides the real-time window if shown; else brings it up in place of the history
    // window (the property panel leaves the history's parameters first).
    void toggleRealTimeWindow();
    // 1010: hides the history window if shown; else brings it up in place of the real-time
    // window (the property panel shows an opened record file's parameters first).
    void toggleHistoryWindow();
    // 1011: the device information of the connected logger.
    void showDeviceInformation();
    // 1012: the About box.
    void showAbout();

    // Items whose dialogs come with their own subsystems; each is carried out here.
    void openCommunicationSettings();  // 1003
    void openSystemSettings();         // 1005
    void openClockCalibration();       // 1006
    void saveRecordSet();              // 1013
    void exportPdfReport();            // 1014

private:
    MainWindow* main_;
};

}  // namespace durarodi
