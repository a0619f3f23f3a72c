// The main window: panel creation, layout, maximise/restore, shape, painting and closing.
#include "app/ui/MainWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <new>

#include "app/ui/AboutDialog.h"
#include "app/ui/ApplicationState.h"
#include "app/ui/AutoConnect.h"
#include "app/ui/BottomBar.h"
#include "app/ui/CommandBar.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/DeviceActions.h"
#include "app/ui/LeftBar.h"
#include "app/ui/RightBar.h"
#include "app/ui/SkinMetrics.h"
#include "config/PropertyLines.h"
#include "config/ui/PropertyPanel.h"
#include "config/ui/PropertyTitleStrip.h"
#include "history/ui/DownloadProgressDialog.h"
#include "history/ui/HistoryWindow.h"
#include "realtime/ui/RealTimeWindow.h"
#include "session/ui/SessionAccess.h"
#include "session/ui/SessionClient.h"
#include "settings/ProgramSettings.h"
#include "widgets/MessageBox.h"
#include "widgets/PanelTheme.h"
#include "widgets/ProgramIcon.h"

namespace durarodi {

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint) {
    setObjectName("MainWindow");
    state_ = new ApplicationState(this);
    dispatcher_ = std::make_unique<CommandDispatcher>(this);
    actions_ = std::make_unique<DeviceActions>(this);
    autoConnect_ = std::make_unique<AutoConnect>(this);
    // The busy cursor while a device action runs on the session; the window keeps painting.
    connect(&sessionClient(), &SessionClient::busyChanged, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
    });
}

MainWindow::~MainWindow() {
    // The automatic connect posts its results to the panels: it must be over before they go.
    autoConnect_.reset();
}

bool MainWindow::initialise() {
    setWindowIcon(programIcon());
    HistoryWindow::downloadMessagesAllowed = 1;
    if (!createPanels()) {
        showMessage(this, QStringLiteral("窗体创建失败"));
        return false;
    }
    metrics_ = panelMetricsFromSkins(*titleBar_, *leftBar_, *rightBar_, *bottomBar_,
                                     *propertyPanel_->titleStrip());
    titleBar_->show();
    bottomBar_->show();
    leftBar_->show();
    rightBar_->show();
    propertyPanel_->show();
    realTimeWindow_->hide();
    historyWindow_->hide();
    progressDialog_->hide();

    connect(titleBar_, &CommandBar::actionRequested, this,
            [this](int id) { actions_->onButton(id); });
    connect(titleBar_, &CommandBar::menuCommand, this,
            [this](int id) { dispatcher_->dispatch(id); });
    connect(propertyPanel_, &PropertyPanel::closeRequested, this,
            [this] { setPropertyPanelVisible(false); });
    connect(realTimeWindow_, &RealTimeWindow::recordCountChanged, propertyPanel_,
            [this] { propertyPanel_->refreshRecordCount(loggerBlock()); });
    historyWindow_->setProgressDialog(progressDialog_);
    connect(historyWindow_, &HistoryWindow::downloadEnded, titleBar_,
            [this] { titleBar_->setNotDownloading(1); });
    connect(historyWindow_, &HistoryWindow::recordFileOpened, propertyPanel_,
            [this] { showRecordSetBlock(); });
    connect(historyWindow_, &HistoryWindow::saveCommandChosen, this,
            [this](int command) { dispatcher_->dispatch(command); });

    const QSize size = MainLayout::initialSize(metrics_);
    setGeometry(0, 0, size.width(), size.height());
    layoutPanels();
    setWindowTitle(QString::fromUtf8(kTitle));
    autoConnect_->start();
    return true;
}

void MainWindow::showLoggerBlock() {
    DeviceParameterBlock block = loggerBlock();
    propertyPanel_->showBlock(PanelSource::Device, block);
}

DeviceParameterBlock MainWindow::loggerBlock() const {
    return sessionClient().session().deviceParams();
}

void MainWindow::showRecordSetBlock() {
    propertyPanel_->showBlock(PanelSource::History, historyWindow_->store().params);
}

bool MainWindow::createPanels() {
    // In this order: the property panel sets the command bar's recording buttons, the data
    // windows report to the property panel. A widget that cannot be had (out of memory) ends
    // the start; the panels made so far go with the main window.
    try {
        titleBar_ = new CommandBar(this, *state_, this);
        leftBar_ = new LeftBar(this);
        rightBar_ = new RightBar(this);
        bottomBar_ = new BottomBar(this);
        propertyPanel_ = new PropertyPanel(this);
        connect(propertyPanel_, &PropertyPanel::recordingStateShown, titleBar_,
                &CommandBar::showRecordingPair);
        connect(propertyPanel_, &PropertyPanel::sourceChanged, state_,
                &ApplicationState::setPanelSource);
        realTimeWindow_ = new RealTimeWindow(this);
        historyWindow_ = new HistoryWindow(this);
        progressDialog_ = new DownloadProgressDialog(this);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void MainWindow::layoutPanels() {
    if (!progressDialog_)  // created last: before that (or after a failed start) nothing to place
        return;
    const PanelRects r = MainLayout::panelRects(size(), metrics_, maximised_, propertyVisible_);
    titleBar_->setGeometry(r.title);
    leftBar_->setGeometry(r.left);
    rightBar_->setGeometry(r.right);
    bottomBar_->setGeometry(r.bottom);
    propertyPanel_->setGeometry(r.property);
    realTimeWindow_->setGeometry(r.dataWindow);
    historyWindow_->setGeometry(r.dataWindow);
    titleBar_->placeWindowButtons(width(), maximised_);
    bottomBar_->placeElements(width(), maximised_);
    titleBar_->update();
    bottomBar_->update();
    realTimeWindow_->update();
    historyWindow_->update();
}

void MainWindow::setPropertyPanelVisible(bool visible) {
    propertyVisible_ = visible;
    propertyPanel_->setVisible(visible);
    layoutPanels();
}

void MainWindow::toggleMaximised() {
    if (maximised_) {
        maximised_ = false;
        setGeometry(restoredRect_);
    } else {
        maximised_ = true;
        restoredRect_ = geometry();
        // The work area of the screen the window is on; the primary screen's when that is
        // unknown; an empty rectangle when there is no screen at all.
        QScreen* s = QGuiApplication::screenAt(geometry().center());
        if (!s)
            s = screen();
        if (!s)
            s = QGuiApplication::primaryScreen();
        setGeometry(s ? s->availableGeometry() : QRect());
    }
    layoutPanels();
}

void MainWindow::showAbout() {
    AboutDialog about(this);
    about.exec();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanels();
    setMask(MainLayout::roundedRegion(size()));
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), PanelTheme::fromColour(settings().mainBackground));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        hide();
        HistoryWindow::downloadMessagesAllowed = 0;
        // Waits for the history worker while still processing events, so what the worker
        // sends to the windows is still delivered.
        if (historyWindow_)
            historyWindow_->stopWorker();
        QThread::msleep(100);
    }
    event->accept();
    emit closed();
}

}  // namespace durarodi
