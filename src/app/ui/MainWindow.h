// The main window: a frameless frame that owns, lays out and closes every panel and data window.
#pragma once

#include <QRect>
#include <QWidget>
#include <atomic>
#include <memory>

#include "app/ui/ApplicationState.h"
#include "app/ui/MainLayout.h"
#include "device/DeviceParameterBlock.h"

namespace durarodi {

class AutoConnect;
class BottomBar;
class HistoryWindow;
class LeftBar;
class DownloadProgressDialog;
class PropertyPanel;
class RealTimeWindow;
class RightBar;
class CommandBar;
class CommandDispatcher;
class DeviceActions;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Varnel 1-记录仪";

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;  // ends the automatic connect thread before anything goes

    // Creates the panels in order (title bar, left, right, bottom, property panel, real-time
    // window, history window, progress dialog), shows the first five, sizes and places the
    // window, sets the title and starts the automatic connect. On a panel that cannot be
    // created: "窗体创建失败" and false (the caller ends the program).
    bool initialise();

    CommandBar* titleBar() const { return titleBar_; }
    LeftBar* leftBar() const { return leftBar_; }
    RightBar* rightBar() const { return rightBar_; }
    BottomBar* bottomBar() const { return bottomBar_; }
    PropertyPanel* propertyPanel() const { return propertyPanel_; }
    RealTimeWindow* realTimeWindow() const { return realTimeWindow_; }
    HistoryWindow* historyWindow() const { return historyWindow_; }
    DownloadProgressDialog* progressDialog() const { return progressDialog_; }
    CommandDispatcher& dispatcher() { return *dispatcher_; }
    DeviceActions& actions() { return *actions_; }
    AutoConnect& autoConnect() { return *autoConnect_; }

    const PanelMetrics& metrics() const { return metrics_; }
    bool isMaximised() const { return maximised_; }

    // The property panel's visibility as the window menu and the panel's close button set it.
    bool propertyPanelVisible() const { return propertyVisible_; }
    void setPropertyPanelVisible(bool visible);

    // What the program is doing: the command bar, the property panel and the windows follow it.
    ApplicationState& state() { return *state_; }

    // 1 after a record file was opened into the history window, 0 once a download starts.
    int recordFileShown() const { return state_->recordFileShown() ? 1 : 0; }
    void setRecordFileShown(int value) { state_->setRecordFileShown(value != 0); }

    // The property panel shows the connected logger's block, or the block of the history
    // window's record set.
    void showLoggerBlock();
    void showRecordSetBlock();
    // The connected logger's block as the device session keeps it (a copy).
    DeviceParameterBlock loggerBlock() const;

    // Recomputes every panel's place from the client size (restored or maximised rules).
    void layoutPanels();

    // The About box.
    void showAbout();

public slots:
    // Message 1174: maximise over the work area of this window's screen, or go back to the exact
    // rectangle held before.
    void toggleMaximised();

signals:
    // The automatic connect of start-up has ended (its results are applied by then).
    void autoConnectFinished(bool connected);
    // The closing steps are done; the program's run ends.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool createPanels();

    ApplicationState* state_;
    PanelMetrics metrics_;
    CommandBar* titleBar_ = nullptr;
    LeftBar* leftBar_ = nullptr;
    RightBar* rightBar_ = nullptr;
    BottomBar* bottomBar_ = nullptr;
    PropertyPanel* propertyPanel_ = nullptr;
    RealTimeWindow* realTimeWindow_ = nullptr;
    HistoryWindow* historyWindow_ = nullptr;
    DownloadProgressDialog* progressDialog_ = nullptr;
    std::unique_ptr<CommandDispatcher> dispatcher_;
    std::unique_ptr<DeviceActions> actions_;
    std::unique_ptr<AutoConnect> autoConnect_;

    bool maximised_ = false;
    QRect restoredRect_;
    bool propertyVisible_ = true;
    bool closing_ = false;
};

}  // namespace durarodi
