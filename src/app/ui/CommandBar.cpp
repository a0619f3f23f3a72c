// The command bar: buttons, flags, enable table, menus, window buttons and dragging.
#include "app/ui/CommandBar.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QWindow>

#include "app/ui/ApplicationState.h"
#include "app/ui/MainWindow.h"
#include "history/ui/HistoryWindow.h"
#include "realtime/ui/RealTimeWindow.h"
#include "skin/ui/SkinnedButton.h"
#include "widgets/ControlIds.h"
#include "widgets/PanelTheme.h"
#include "widgets/ProgramIcon.h"

namespace durarodi {

namespace {

// This is one row per button. The id is also the button's object name and its key in buttons_.
struct ButtonLook {
    int id;
    const char* caption;  // shown under the icon; window buttons show only their icon
    QStyle::StandardPixmap icon;
    // The x position is kFirstSlotX + slot * kSlotWidth, so slot 2 sits two slot widths right of
    // the first. Rows with the same slot overlap, and only one of each such pair is shown.
    int slot;  // place among the action buttons; -1 for the window buttons
};

// In creation order. Each shown/hidden pair shares its slot.
constexpr ButtonLook kLooks[] = {
    {ButtonId::Close, "关闭", QStyle::SP_TitleBarCloseButton, -1},
    {ButtonId::Minimize, "最小化", QStyle::SP_TitleBarMinButton, -1},
    {ButtonId::Maximize, "最大化", QStyle::SP_TitleBarMaxButton, -1},
    {ButtonId::FileHandle, "打开", QStyle::SP_DialogOpenButton, 0},
    {ButtonId::StartRealRecord, "开始实时", QStyle::SP_MediaPlay, 1},
    {ButtonId::StopRealRecord, "停止实时", QStyle::SP_MediaStop, 1},
    {ButtonId::HisdataDownload, "下载", QStyle::SP_ArrowDown, 2},
    {ButtonId::DeviceConnect, "联机", QStyle::SP_BrowserReload, 3},
    {ButtonId::DeviceReset, "窗口", QStyle::SP_FileDialogListView, 4},
    {ButtonId::DeviceStartRecord, "开始记录", QStyle::SP_DialogYesButton, 5},
    {ButtonId::DeviceStopRecord, "停止记录", QStyle::SP_BrowserStop, 5},
    {ButtonId::ParameterConfig, "设置", QStyle::SP_FileDialogDetailedView, 6},
    {ButtonId::SystemInfo, "信息", QStyle::SP_MessageBoxInformation, 7},
    {ButtonId::AlarmSMS, "报警号码", QStyle::SP_MessageBoxWarning, 8},
};

// Rules chosen by object name pick out buttons by their numeric id, because createButtons names
// each button with its id.
const char* kBarStyle = R"(
QToolButton { border: 1px solid transparent; border-radius: 4px; color: #1b3357;
              padding: 2px; font-size: 12px; }
QToolButton:hover { background: rgba(255, 255, 255, 170); border-color: #8ca9d1; }
QToolButton:pressed { background: #bcd2ee; }
QToolButton:disabled { color: #8d9cb0; }
QToolButton#1134:hover { background: #e04343; border-color: #c22f2f; }
QToolButton#1134, QToolButton#1135, QToolButton#1136 { border-radius: 0; padding: 0; }
)";

// The id stored in data() is what openMenu reads back with toInt() and emits.
QAction* addItem(QMenu& menu, const char* text, int id, bool enabled, bool checked) {
    QAction* action = menu.addAction(QString::fromUtf8(text));
    action->setData(id);
    action->setObjectName(QString::number(id));
    action->setEnabled(enabled);
    // Only a checked item is checkable: an unchecked one shows no empty box beside it.
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

}  // namespace

CommandBar::CommandBar(MainWindow* mainWindow, ApplicationState& state, QWidget* parent)
    : SkinnedCommandBar(parent), mainWindow_(mainWindow), state_(state) {
    setObjectName("CommandBar");
    setStyleSheet(kBarStyle);
    createButtons();
    // Each start/stop pair starts by showing its start button. The show*Pair methods swap them
    // later.
    button(ButtonId::StopRealRecord)->hide();
    button(ButtonId::DeviceStopRecord)->hide();
    // Every state change reruns the enable table.
    connect(&state_, &ApplicationState::changed, this, &CommandBar::refreshButtons);
    refreshButtons();
}

// Window buttons get no geometry in the loop. placeWindowButtons places them at the end, for the
// design title width and not maximised.
void CommandBar::createButtons() {
    for (const ButtonLook& look : kLooks) {
        auto* b = new SkinnedButton(this);
        b->setObjectName(QString::number(look.id));
        b->setIcon(style()->standardIcon(look.icon));
        b->setToolTip(QString::fromUtf8(look.caption));
        b->setFocusPolicy(Qt::NoFocus);
        if (look.slot < 0) {
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setIconSize(QSize(14, 14));
        } else {
            b->setText(QString::fromUtf8(look.caption));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setIconSize(QSize(30, 30));
            // Taking 4 px off the slot width leaves a gap between neighbouring buttons.
            b->setGeometry(PanelTheme::kFirstSlotX + look.slot * PanelTheme::kSlotWidth,
                           PanelTheme::kSlotTop, PanelTheme::kSlotWidth - 4,
                           PanelTheme::kSlotHeight);
        }
        const int id = look.id;
        // The id is captured by value, so each button's lambda keeps its own id after the loop
        // moves on.
        connect(b, &QToolButton::clicked, this, [this, id] { onClicked(id); });
        buttons_[id] = b;
    }
    skinButtons();
    placeWindowButtons(PanelMetrics{}.titleWidth, false);
}

// Returns nullptr for an id with no button. Every caller in this file passes ids from kLooks.
QToolButton* CommandBar::button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

// Each of these int getters maps the state's bool to 1 or 0, and the setters map back with 0 as
// false. The single-flag setters keep the other half of the connection pair.
int CommandBar::connected() const {
    return state_.connected() ? 1 : 0;
}

int CommandBar::realTimeIdle() const {
    return state_.realTimeRunning() ? 0 : 1;
}

int CommandBar::notDownloading() const {
    return state_.downloading() ? 0 : 1;
}

int CommandBar::alarmSmsAvailable() const {
    return state_.smsAvailable() ? 1 : 0;
}

void CommandBar::setConnected(int value) {
    state_.setConnection(value != 0, state_.smsAvailable());
}

void CommandBar::setRealTimeIdle(int value) {
    state_.setRealTimeRunning(value == 0);
}

void CommandBar::setNotDownloading(int value) {
    state_.setDownloading(value == 0);
}

void CommandBar::setAlarmSmsAvailable(int value) {
    state_.setConnection(state_.connected(), value != 0);
}

void CommandBar::setConnectState(int connected, int alarmSmsAvailable) {
    state_.setConnection(connected != 0, alarmSmsAvailable != 0);
}

// Example: connected, real-time running, not downloading. The start/stop real-time buttons are
// enabled, while download, connect, settings and the recording pair are disabled. Both buttons of
// a pair get the same flag, so whichever one is shown is right.
void CommandBar::refreshButtons() {
    const bool on = state_.connected();
    const bool idle = !state_.realTimeRunning();
    const bool free = !state_.downloading();
    const bool sms = state_.smsAvailable();
    button(ButtonId::StartRealRecord)->setEnabled(on && free);
    button(ButtonId::StopRealRecord)->setEnabled(on && free);
    button(ButtonId::HisdataDownload)->setEnabled(on && free && idle);
    button(ButtonId::DeviceConnect)->setEnabled(idle && free);
    button(ButtonId::ParameterConfig)->setEnabled(idle && free);
    button(ButtonId::DeviceStartRecord)->setEnabled(on && free && idle);
    button(ButtonId::DeviceStopRecord)->setEnabled(on && free && idle);
    // Alarm SMS needs only a connection and SMS support. It does not depend on real-time or
    // download.
    button(ButtonId::AlarmSMS)->setEnabled(on && sms);
    for (int id : {ButtonId::Close, ButtonId::Minimize, ButtonId::Maximize, ButtonId::FileHandle,
                   ButtonId::DeviceReset, ButtonId::SystemInfo})
        button(id)->setEnabled(true);
}

// Recording is also stored in the state, whose change signal reruns refreshButtons. The real-time
// pair below only swaps visibility.
void CommandBar::showRecordingPair(bool recording) {
    state_.setLoggerRecording(recording);
    button(ButtonId::DeviceStartRecord)->setVisible(!recording);
    button(ButtonId::DeviceStopRecord)->setVisible(recording);
}

void CommandBar::showRealTimePair(bool running) {
    button(ButtonId::StartRealRecord)->setVisible(!running);
    button(ButtonId::StopRealRecord)->setVisible(running);
}

// Returns null for any id other than the three menu buttons. In the window menu, the check marks
// show which windows are visible at the moment the menu is built.
std::unique_ptr<QMenu> CommandBar::buildMenu(int buttonId) {
    auto menu = std::make_unique<QMenu>(this);
    switch (buttonId) {
        case ButtonId::DeviceReset: {
            const bool property = mainWindow_ && mainWindow_->propertyPanelVisible();
            const bool realTime = mainWindow_ && !mainWindow_->realTimeWindow()->isHidden();
            const bool history = mainWindow_ && !mainWindow_->historyWindow()->isHidden();
            addItem(*menu, "属性窗口", MenuId::PropertyWindow, true, property);
            addItem(*menu, "实时窗口", MenuId::RealTimeWindow, true, realTime);
            addItem(*menu, "历史窗口", MenuId::HistoryWindow, true, history);
            break;
        }
        case ButtonId::ParameterConfig:
            addItem(*menu, "通信配置", MenuId::CommSettings, true, false);
            // Clock calibration is offered only while connected, with real-time stopped and no
            // download running.
            addItem(*menu, "时钟校准", MenuId::ClockCalibration,
                    !state_.realTimeRunning() && !state_.downloading() && state_.connected(),
                    false);
            addItem(*menu, "系统配置", MenuId::SystemSettings, true, false);
            break;
        case ButtonId::SystemInfo:
            addItem(*menu, "设备信息", MenuId::DeviceInfo, true, false);
            addItem(*menu, "系统说明", MenuId::SystemAbout, true, false);
            break;
        default:
            return nullptr;
    }
    return menu;
}

// Reached only from onClicked for the three ids that buildMenu has menus for. exec blocks in its
// own event loop and returns null when the menu is dismissed, and then nothing is emitted.
void CommandBar::openMenu(int buttonId) {
    std::unique_ptr<QMenu> menu = buildMenu(buttonId);
    QToolButton* b = button(buttonId);
    QAction* chosen = menu->exec(b->mapToGlobal(b->rect().bottomLeft()));
    if (chosen)
        emit menuCommand(chosen->data().toInt());
    // The state may have changed while the menu was open, so the buttons are refreshed again.
    refreshButtons();
}

void CommandBar::onClicked(int id) {
    switch (id) {
        case ButtonId::Close:
            if (mainWindow_)
                mainWindow_->close();
            break;
        case ButtonId::Minimize:
            if (mainWindow_)
                mainWindow_->showMinimized();
            break;
        case ButtonId::Maximize:
            if (mainWindow_)
                QMetaObject::invokeMethod(mainWindow_, &MainWindow::toggleMaximised,
                                          Qt::QueuedConnection);
            break;
        case ButtonId::DeviceReset:
        case ButtonId::ParameterConfig:
        case ButtonId::SystemInfo:
            openMenu(id);
            break;
        default:
            // Every other button goes out as actionRequested with its id.
            emit actionRequested(id);
            break;
    }
    refreshButtons();
}

// Each window button's rectangle is scaled from the design title width to clientWidth. The
// maximise icon shows restore while maximised.
void CommandBar::placeWindowButtons(int clientWidth, bool maximised) {
    const int designWidth = this->designWidth(PanelMetrics{}.titleWidth);
    const auto place = [&](int id, const QRect& unskinned) {
        button(id)->setGeometry(MainLayout::elementRect(buttonRect(id, unskinned), clientWidth,
                                                        designWidth, maximised));
    };
    place(ButtonId::Close, PanelTheme::closeButtonRect());
    place(ButtonId::Maximize, PanelTheme::maximizeButtonRect());
    place(ButtonId::Minimize, PanelTheme::minimizeButtonRect());
    button(ButtonId::Maximize)
        ->setIcon(style()->standardIcon(maximised ? QStyle::SP_TitleBarNormalButton
                                                  : QStyle::SP_TitleBarMaxButton));
}

// Without a skin it draws the bar, a bottom edge line, a 40 px icon and the title. The title box
// spans x = 60 to kFirstSlotX - 4, so it stops short of the first action slot.
void CommandBar::paintEvent(QPaintEvent* event) {
    if (skinned())
        return SkinnedPanel::paintEvent(event);
    QPainter p(this);
    PanelTheme::fillBar(p, rect());
    p.setPen(PanelTheme::barEdge());
    p.drawLine(0, height() - 1, width(), height() - 1);

    const QPixmap icon = programIcon().pixmap(40, 40);
    // The icon is centred vertically, so a bar 70 px high puts it at y = 15.
    p.drawPixmap(12, (height() - 40) / 2, icon);
    QFont font = p.font();
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(PanelTheme::captionText());
    p.drawText(QRect(60, 0, PanelTheme::kFirstSlotX - 64, height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
               QString::fromUtf8(MainWindow::kTitle));
}

void CommandBar::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape would end a dialog; on the command bar they do nothing.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

// Any button other than the left one, or a bar without a window, is passed on. The offset keeps
// the grabbed point under the pointer.
void CommandBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mainWindow_)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    dragging_ = false;
    pressPoint_ = event->globalPosition().toPoint();
    // Example: the frame is at (100,50) and the press at (130,60), so the offset is (30,10). A
    // later pointer at (200,90) moves the frame to (170,80).
    dragOffset_ = pressPoint_ - mainWindow_->frameGeometry().topLeft();
}

void CommandBar::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->globalPosition().toPoint();
    if (!dragging_) {
        // The move starts once the pointer really moves, so a double click still arrives.
        if ((at - pressPoint_).manhattanLength() < QApplication::startDragDistance())
            return;
        // The window system moves the window when it can; otherwise follow the pointer.
        QWindow* handle = mainWindow_->windowHandle();
        // When the window system takes over the move, this drag is dropped, so further move events
        // do nothing.
        if (handle && handle->startSystemMove()) {
            pressed_ = false;
            return;
        }
        dragging_ = true;
    }
    mainWindow_->move(at - dragOffset_);
}

void CommandBar::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = false;
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

// Both drag flags are cleared, so the press that came before the double click starts no move.
void CommandBar::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed_ = false;
    dragging_ = false;
    if (event->button() == Qt::LeftButton && mainWindow_)
        QMetaObject::invokeMethod(mainWindow_, &MainWindow::toggleMaximised, Qt::QueuedConnection);
}

// Each action is connected straight to a main window slot, so the result of exec is not needed.
// The first entry's text follows the current maximised state.
void CommandBar::contextMenuEvent(QContextMenuEvent* event) {
    if (!mainWindow_)
        return;
    // The window's system menu.
    QMenu menu(this);
    menu.addAction(
        mainWindow_->isMaximised() ? QStringLiteral("还原(&R)") : QStringLiteral("最大化(&X)"),
        mainWindow_, &MainWindow::toggleMaximised);
    menu.addAction(QStringLiteral("最小化(&N)"), mainWindow_, &QWidget::showMinimized);
    menu.addAction(QStringLiteral("关闭(&C)"), mainWindow_, &QWidget::close);
    menu.addSeparator();
    QAction* about =
        menu.addAction(QStringLiteral("关于 DURarodi(&A)..."), mainWindow_, &MainWindow::showAbout);
    about->setData(kAboutCommand);
    menu.exec(event->globalPos());
}

}  // namespace durarodi
