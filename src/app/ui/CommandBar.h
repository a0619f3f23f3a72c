// The command bar across the top of the main window: 14 buttons, their flags and menus.
#pragma once

#include <map>
#include <memory>

#include "skin/ui/SkinnedCommandBar.h"

class QMenu;
class QToolButton;

namespace durarodi {

class ApplicationState;
class MainWindow;

// Button enable state follows the application state (recomputed after every change):
//   StartRealRecord, StopRealRecord       connected && notDownloading
//   HisdataDownload                       connected && notDownloading && realTimeIdle
//   DeviceConnect, ParameterConfig        realTimeIdle && notDownloading
//   DeviceStartRecord, DeviceStopRecord   connected && notDownloading && realTimeIdle
//   AlarmSMS                              connected && alarmSmsAvailable
//   the window buttons, FileHandle, DeviceReset, SystemInfo: always
// where connected, alarmSmsAvailable, realTimeIdle (no real-time polling) and notDownloading are
// the application state's values. The setters below write the application state.
class CommandBar : public SkinnedCommandBar {
    Q_OBJECT
public:
    CommandBar(MainWindow* mainWindow, ApplicationState& state, QWidget* parent);

    QToolButton* button(int id) const;

    int connected() const;
    int realTimeIdle() const;
    int notDownloading() const;
    int alarmSmsAvailable() const;
    void setConnected(int value);
    void setRealTimeIdle(int value);
    void setNotDownloading(int value);
    void setAlarmSmsAvailable(int value);
    // Connected and SMS flags together, as every connect sequence sets them.
    void setConnectState(int connected, int alarmSmsAvailable);

    // Recomputes every button's enabled state from the application state.
    void refreshButtons();
    // Shows one button of a pair and hides the other: DeviceStopRecord while the logger records,
    // DeviceStartRecord otherwise (kept in the application state); StopRealRecord while
    // real-time recording runs.
    void showRecordingPair(bool recording);
    void showRealTimePair(bool running);

    // The popup menu of DeviceReset, ParameterConfig or SystemInfo with its items' identifiers
    // (QAction::data), enabled states and check marks as they are now; null for other buttons.
    std::unique_ptr<QMenu> buildMenu(int buttonId);

    // Places the window buttons for the given width (anchored right while maximised), at their
    // skin rectangles when the bar has a skin.
    void placeWindowButtons(int clientWidth, bool maximised);

signals:
    // A button that starts an action (not a window button, not a menu button) was pressed.
    void actionRequested(int buttonId);
    // A menu item was chosen.
    void menuCommand(int itemId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createButtons();
    void onClicked(int id);
    void openMenu(int buttonId);
    MainWindow* mainWindow_;
    ApplicationState& state_;
    std::map<int, QToolButton*> buttons_;
    bool pressed_ = false;   // left button went down on the bar
    bool dragging_ = false;  // moving the window ourselves (no system move available)
    QPoint pressPoint_;
    QPoint dragOffset_;
};

}  // namespace durarodi
