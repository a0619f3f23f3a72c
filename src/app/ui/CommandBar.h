// The command bar across the top of the main window: 14 buttons, their flags and menus.
#pragma once

#include <atomic>
#include <map>
#include <memory>

#include "skin/ui/SkinnedCommandBar.h"

class QMenu;
class QToolButton;

namespace durarodi {

class MainWindow;

// Button enable state follows four flags (recomputed after every change):
//   StartRealRecord, StopRealRecord       connected && notDownloading
//   HisdataDownload                       connected && notDownloading && realTimeIdle
//   DeviceConnect, ParameterConfig        realTimeIdle && notDownloading
//   DeviceStartRecord, DeviceStopRecord   connected && notDownloading && realTimeIdle
//   AlarmSMS                              connected && alarmSmsAvailable
//   the window buttons, FileHandle, DeviceReset, SystemInfo: always
// The flags are atomics so worker threads may read them; they are written on the UI thread (a
// setter called from another thread re-posts itself there).
class CommandBar : public SkinnedCommandBar {
    Q_OBJECT
public:
    CommandBar(MainWindow* mainWindow, QWidget* parent);

    QToolButton* button(int id) const;

    int connected() const { return connected_; }
    int realTimeIdle() const { return realTimeIdle_; }
    int notDownloading() const { return notDownloading_; }
    int alarmSmsAvailable() const { return alarmSmsAvailable_; }
    void setConnected(int value) { setFlag(&CommandBar::connected_, value); }
    void setRealTimeIdle(int value) { setFlag(&CommandBar::realTimeIdle_, value); }
    void setNotDownloading(int value) { setFlag(&CommandBar::notDownloading_, value); }
    void setAlarmSmsAvailable(int value) { setFlag(&CommandBar::alarmSmsAvailable_, value); }
    // Connected and SMS flags together, as every connect sequence sets them.
    void setConnectState(int connected, int alarmSmsAvailable);

    // Recomputes every button's enabled state from the four flags.
    void refreshButtons();
    // Shows one button of a pair and hides the other: DeviceStopRecord while the logger records,
    // DeviceStartRecord otherwise; StopRealRecord while real-time recording runs.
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
    // Sets one flag and refreshes the buttons; from another thread, queued to the UI thread.
    void setFlag(std::atomic<int> CommandBar::*flag, int value);

    MainWindow* mainWindow_;
    std::map<int, QToolButton*> buttons_;
    std::atomic<int> connected_{0};
    std::atomic<int> realTimeIdle_{1};
    std::atomic<int> notDownloading_{1};
    std::atomic<int> alarmSmsAvailable_{0};
    bool pressed_ = false;   // left button went down on the bar
    bool dragging_ = false;  // moving the window ourselves (no system move available)
    QPoint pressPoint_;
    QPoint dragOffset_;
};

}  // namespace durarodi
