// The --screenshot run: pictures of the main window after the automatic connect, then the end.
#pragma once

#include <QObject>
#include <QString>

namespace durarodi {

class MainWindow;

// Once the automatic connect has ended, saves into the directory:
//   main-restored.png, main-maximised.png  the window as it is and after message 1174,
//   property-panel.png                     the property panel tall enough for every line,
//   menu-window.png, menu-settings.png, menu-info.png   the three command bar menus,
//   button-states.png                      with a skin: the open button normal, hover, pressed
//                                          and disabled, side by side at twice the size,
//   about.png, prompt.png, device-info.png the About box, the start-recording prompt and the
//                                          device information dialog,
//   realtime.png, comm-settings.png, system-settings.png, curve-settings.png
//                                          the real-time window with a wrapped ring and the
//                                          three settings dialogs,
//   the configuration dialogs (config/ui/ConfigScreenshots.h; the wizard really configures the
//                                          logger, so they come last),
//   dialog-message.png, dialog-open.png, dialog-save.png, dialog-colour.png   a message box, the
//                                          record file's open and save dialogs, the colour chooser,
// then closes the main window. Gives up after 20 s without a connect outcome.
class ScreenshotRun : public QObject {
    Q_OBJECT
public:
    ScreenshotRun(MainWindow* mainWindow, QString directory);

    // Every picture was written and the window had connected.
    bool succeeded() const { return ok_; }

private:
    void begin(bool connected);
    void shootRestored();
    void shootMaximised();
    void shootRest();
    void shootStandardDialogs();
    bool save(const QPixmap& picture, const QString& name);

    MainWindow* main_;
    QString directory_;
    bool started_ = false;
    bool ok_ = true;
};

}  // namespace durarodi
