// The main window without a logger: panels, start state of the command bar, layout, maximise,
// the window menu, key handling and closing.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "UiTestSupport.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/BottomBar.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/LeftBar.h"
#include "app/ui/RightBar.h"
#include "config/PropertyLines.h"
#include "config/ui/DeviceInfoDialog.h"
#include "config/ui/PropertyPanel.h"
#include "config/ui/PropertyTitleStrip.h"
#include "history/ui/DownloadProgressDialog.h"
#include "history/ui/HistoryWindow.h"
#include "realtime/ui/RealTimeWindow.h"
#include "skin/ui/SkinnedButton.h"
#include "widgets/ControlIds.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::buttonOf;
using testing::changeLoggerBlock;
using testing::startMainWindow;
using testing::TestConfiguration;
using testing::waitUntil;

// The identifiers of the buttons enabled, in creation order.
std::vector<int> enabledButtons(MainWindow& w) {
    // Starts a MainWindow with startMainWindow and no emulator, then checks it through its public
    // accessors: the order and visibility of its children, the command bar's button identifiers,
    // the enable table driven by four CommandBar flags, menus that buildMenu builds on demand,
    // geometry when maximised and restored, mouse and key events sent straight to the title bar,
    // and how the dispatcher handles menu identifiers. enabledButtons lists enabled identifiers in
    // kCommandBarButtons order, so a result compares directly with an expected vector.
    // whenModalOpens inspects a modal dialog from a zero-delay timer that fires inside the
    // dialog's event loop, then rejects the dialog so the call that opened it returns.
    std::vector<int> ids;
    for (int id : kCommandBarButtons)
        if (buttonOf(w, id)->isEnabled())
            ids.push_back(id);
    return ids;
}

// Runs `inspect` on the next modal dialog of type D that opens, then closes it.
template <typename D>
void whenModalOpens(const std::function<void(D&)>& inspect, bool* seen) {
    // The queued lambda runs once the next event loop turns, which is the modal dialog's. It waits
    // up to 5 s for the dialog to become active.
    QTimer::singleShot(0, [inspect, seen] {
        waitUntil([] { return qobject_cast<D*>(QApplication::activeModalWidget()) != nullptr; },
                  5000);
        // When no dialog of type D opens, seen stays false, and the callers assert on it.
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            *seen = true;
            inspect(*d);
            // Rejecting ends the dialog's loop, so the dispatch that opened it can return.
            d->reject();
        }
    });
}

class MainWindowTest : public ::testing::Test {
protected:
    // Each test owns its window as a local, so the window is destroyed before this configuration
    // and capture.
    TestConfiguration config;
    MessageCapture messages;
};

TEST_F(MainWindowTest, StartsWithItsPanelsShownOrHiddenAtTheTopLeft) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Varnel 1-记录仪"));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    // Frameless, at the origin, with the size that MainLayout::initialSize computes from the
    // window's metrics.
    EXPECT_EQ(w->geometry(), QRect(QPoint(0, 0), MainLayout::initialSize(w->metrics())));

    // Children in creation order: title, left, right, bottom, property, real-time, history,
    // progress.
    std::vector<QWidget*> panels;
    // children() keeps creation order, and qobject_cast drops any children that are not widgets.
    for (QObject* child : w->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            panels.push_back(widget);
    const std::vector<QWidget*> expected{
        w->titleBar(),      w->leftBar(),        w->rightBar(),      w->bottomBar(),
        w->propertyPanel(), w->realTimeWindow(), w->historyWindow(), w->progressDialog()};
    EXPECT_EQ(panels, expected);
    for (QWidget* shown : {(QWidget*)w->titleBar(), (QWidget*)w->leftBar(), (QWidget*)w->rightBar(),
                           (QWidget*)w->bottomBar(), (QWidget*)w->propertyPanel()})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    for (QWidget* hidden : {(QWidget*)w->realTimeWindow(), (QWidget*)w->historyWindow(),
                            (QWidget*)w->progressDialog()})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();

    // The buttons carry their identifiers, in creation order; the second of each pair is hidden.
    std::vector<int> ids;
    // Each button's object name holds its numeric identifier.
    for (QObject* child : w->titleBar()->children())
        if (auto* b = qobject_cast<QToolButton*>(child))
            ids.push_back(b->objectName().toInt());
    EXPECT_EQ(ids, std::vector<int>(kCommandBarButtons.begin(), kCommandBarButtons.end()));
    EXPECT_TRUE(buttonOf(*w, ButtonId::StopRealRecord)->isHidden());
    EXPECT_TRUE(buttonOf(*w, ButtonId::DeviceStopRecord)->isHidden());
    EXPECT_FALSE(buttonOf(*w, ButtonId::StartRealRecord)->isHidden());
    EXPECT_FALSE(buttonOf(*w, ButtonId::DeviceStartRecord)->isHidden());

    EXPECT_EQ(w->bottomBar()->portLabel()->text(), QStringLiteral("串口号:0"));
    // asctime form: "Sat Dec 12 14:07:03 2026"
    EXPECT_TRUE(w->bottomBar()->timeLabel()->text().contains(
        QRegularExpression("^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}$")))
        << w->bottomBar()->timeLabel()->text().toStdString();
    w->show();  // the shape is set on the resize the first show delivers
    EXPECT_EQ(w->mask(), MainLayout::roundedRegion(w->size()));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(MainWindowTest, BeforeAnyConnectExactlyEightButtonsAreEnabled) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    // Before a connect, the flags leave only these eight enabled.
    EXPECT_EQ(
        enabledButtons(*w),
        (std::vector<int>{ButtonId::Close, ButtonId::Minimize, ButtonId::Maximize,
                          ButtonId::FileHandle, ButtonId::DeviceConnect, ButtonId::DeviceReset,
                          ButtonId::ParameterConfig, ButtonId::SystemInfo}));
}

TEST_F(MainWindowTest, EnableTableFollowsTheFourFlags) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    CommandBar& bar = *w->titleBar();
    // These six stay enabled whatever the four flags hold.
    const std::vector<int> always{ButtonId::Close,       ButtonId::Minimize,
                                  ButtonId::Maximize,    ButtonId::FileHandle,
                                  ButtonId::DeviceReset, ButtonId::SystemInfo};
    // Builds the expected list in kCommandBarButtons order, because enabledButtons reports in that
    // order.
    auto with = [&](std::vector<int> extra) {
        std::vector<int> all = always;
        all.insert(all.end(), extra.begin(), extra.end());
        std::vector<int> ordered;
        for (int id : kCommandBarButtons)
            if (std::find(all.begin(), all.end(), id) != all.end())
                ordered.push_back(id);
        return ordered;
    };
    struct Case {
        const char* name;
        int connected, realTimeIdle, notDownloading, sms;
        std::vector<int> enabled;
    } cases[] = {
        {"connected, idle, SMS", 1, 1, 1, 1,
         with({ButtonId::StartRealRecord, ButtonId::StopRealRecord, ButtonId::HisdataDownload,
               ButtonId::DeviceConnect, ButtonId::DeviceStartRecord, ButtonId::DeviceStopRecord,
               ButtonId::ParameterConfig, ButtonId::AlarmSMS})},
        // During a download everything that talks to the logger is off except AlarmSMS.
        {"downloading", 1, 1, 0, 1, with({ButtonId::AlarmSMS})},
        {"downloading, no SMS", 1, 1, 0, 0, with({})},
        // Real-time recording keeps its own pair and AlarmSMS.
        {"real-time running", 1, 0, 1, 1,
         with({ButtonId::StartRealRecord, ButtonId::StopRealRecord, ButtonId::AlarmSMS})},
        {"not connected, SMS flag left on", 0, 1, 1, 1,
         with({ButtonId::DeviceConnect, ButtonId::ParameterConfig})},
    };
    // Every case sets all four flags, so an earlier case leaves nothing behind for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.setConnected(c.connected);
        bar.setRealTimeIdle(c.realTimeIdle);
        bar.setNotDownloading(c.notDownloading);
        bar.setAlarmSmsAvailable(c.sms);
        EXPECT_EQ(enabledButtons(*w), c.enabled);
    }
}

TEST_F(MainWindowTest, FlagSetFromAnotherThreadTakesEffectOnTheUiThread) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    CommandBar& bar = *w->titleBar();
    bar.setConnected(1);
    // Sets the flag from a thread that is not the UI thread, then joins before checking.
    std::thread worker([&] { bar.setNotDownloading(0); });
    worker.join();
    // Not yet: the change waits for the UI thread.
    EXPECT_EQ(bar.notDownloading(), 1);
    // waitUntil turns the event loop, which lets the queued change land.
    ASSERT_TRUE(waitUntil([&] { return bar.notDownloading() == 0; }));
    EXPECT_FALSE(buttonOf(*w, ButtonId::HisdataDownload)->isEnabled());
}

TEST_F(MainWindowTest, SettingsMenuOffersClockCalibrationOnlyWhenConnectedAndIdle) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    CommandBar& bar = *w->titleBar();
    // The menu is rebuilt on every call, so each check sees the flags as they are now. The other
    // two items must be enabled in every state.
    auto clockItem = [&] {
        std::unique_ptr<QMenu> menu = bar.buildMenu(ButtonId::ParameterConfig);
        QStringList texts;
        QAction* clock = nullptr;
        for (QAction* a : menu->actions()) {
            texts << a->text();
            if (a->data().toInt() == MenuId::ClockCalibration)
                clock = a;
        }
        EXPECT_EQ(texts, (QStringList{"通信配置", "时钟校准", "系统配置"}));
        for (QAction* a : menu->actions()) {
            if (a != clock) {
                EXPECT_TRUE(a->isEnabled());
            }
        }
        // False as well when the menu has no clock item.
        return clock && clock->isEnabled();
    };
    EXPECT_FALSE(clockItem());
    bar.setConnected(1);
    EXPECT_TRUE(clockItem());
    bar.setRealTimeIdle(0);
    EXPECT_FALSE(clockItem());
    bar.setRealTimeIdle(1);
    bar.setNotDownloading(0);
    EXPECT_FALSE(clockItem());
}

// A menu button keeps no hover picture once its menu has closed with the pointer elsewhere, and
// keeps it when the pointer is still over it.
TEST_F(MainWindowTest, AMenuButtonNoticesThePointerWhenItsMenuCloses) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    w->show();
    // The DeviceReset button opens a menu, and click blocks until that menu closes.
    auto* b = qobject_cast<SkinnedButton*>(w->titleBar()->button(ButtonId::DeviceReset));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    const struct {
        const char* name;
        QPoint pointer;  // global
        bool hovered;
    } cases[] = {
        {"pointer left", b->mapToGlobal(QPoint(b->width() + 300, b->height() + 300)), false},
        {"pointer still over it", b->mapToGlobal(b->rect().center()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b->setAttribute(Qt::WA_UnderMouse, true);  // the pointer was over it when it was clicked
        QCursor::setPos(c.pointer);
        bool closed = false;
        // Fires inside the menu's own loop after 50 ms and closes the popup, so click() can
        // return.
        QTimer::singleShot(50, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
                closed = true;
            }
        });
        b->click();
        EXPECT_TRUE(closed) << "the menu was not open";
        EXPECT_EQ(b->underMouse(), c.hovered);
        // With the pointer away, the button drops back to its Up picture. With the pointer over
        // it, it keeps Over.
        EXPECT_EQ(b->currentState(), c.hovered ? SkinnedButton::Over : SkinnedButton::Up);
    }
}

TEST_F(MainWindowTest, MenusCarryTheirIdentifiersAndWindowCheckMarks) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    // Returns each action's text, its data identifier and its check state.
    auto items = [&](int button) {
        std::vector<std::tuple<QString, int, bool>> out;
        std::unique_ptr<QMenu> menu = w->titleBar()->buildMenu(button);
        for (QAction* a : menu->actions())
            out.emplace_back(a->text(), a->data().toInt(), a->isChecked());
        return out;
    };
    using Items = std::vector<std::tuple<QString, int, bool>>;
    EXPECT_EQ(items(ButtonId::SystemInfo),
              (Items{{"设备信息", 1011, false}, {"系统说明", 1012, false}}));
    EXPECT_EQ(
        items(ButtonId::DeviceReset),
        (Items{{"属性窗口", 1008, true}, {"实时窗口", 1009, false}, {"历史窗口", 1010, false}}));
    // The real-time window is shown and the property panel hidden, and the check marks follow
    // both.
    w->dispatcher().dispatch(MenuId::RealTimeWindow);
    w->dispatcher().dispatch(MenuId::PropertyWindow);
    EXPECT_EQ(
        items(ButtonId::DeviceReset),
        (Items{{"属性窗口", 1008, false}, {"实时窗口", 1009, true}, {"历史窗口", 1010, false}}));
    // The file button has no menu, so buildMenu returns null.
    EXPECT_EQ(w->titleBar()->buildMenu(ButtonId::FileHandle), nullptr);
}

TEST_F(MainWindowTest, MaximisingTwiceReturnsToTheExactRectangle) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    w->show();
    // An odd position and size, so the restore must bring back exactly this rectangle.
    w->setGeometry(37, 21, 1000, 698);
    const QRect before = w->geometry();
    w->toggleMaximised();
    EXPECT_TRUE(w->isMaximised());
    // Maximised fills the screen's available area.
    EXPECT_EQ(w->geometry(), w->screen()->availableGeometry());
    // Maximised, the bars span the client area and the window buttons sit at the right edge.
    EXPECT_EQ(w->bottomBar()->geometry().width(), w->width());
    EXPECT_EQ(w->leftBar()->height(),
              w->height() - w->metrics().bottomHeight - w->metrics().titleHeight);
    EXPECT_EQ(buttonOf(*w, ButtonId::Close)->geometry().right(), w->width() - 1);
    EXPECT_EQ(w->mask(), MainLayout::roundedRegion(w->size()));
    w->toggleMaximised();
    EXPECT_FALSE(w->isMaximised());
    EXPECT_EQ(w->geometry(), before);
    // Restored, the close button is back at its design position, ending at titleWidth - 1.
    EXPECT_EQ(buttonOf(*w, ButtonId::Close)->geometry().right(), w->metrics().titleWidth - 1);
}

TEST_F(MainWindowTest, MaximiseButtonAndDoubleClickPostMessage1174) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    w->show();
    buttonOf(*w, ButtonId::Maximize)->click();
    // The click posts the request, so the window changes only once the event loop turns.
    EXPECT_FALSE(w->isMaximised()) << "posted, not sent";
    ASSERT_TRUE(waitUntil([&] { return w->isMaximised(); }));

    // 150 px from the right and 40 px down is free space on the bar, clear of any button.
    const QPointF at(w->titleBar()->width() - 150, 40);  // free space of the bar
    QMouseEvent press(QEvent::MouseButtonDblClick, at, w->titleBar()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The double click toggles back, also by a posted request, so the window is still maximised
    // right after it.
    QApplication::sendEvent(w->titleBar(), &press);
    EXPECT_TRUE(w->isMaximised());
    EXPECT_TRUE(waitUntil([&] { return !w->isMaximised(); }));
}

TEST_F(MainWindowTest, DraggingTheTitleBarMovesTheWindow) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    w->show();
    w->move(100, 80);
    CommandBar* bar = w->titleBar();
    // Sends synthetic mouse events straight to the bar, with the global position mapped from the
    // bar's local one.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    // The offscreen window system cannot move windows itself: the bar follows the pointer.
    const QPointF start(bar->width() - 150, 40);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // A 1 px move stays under the drag distance, so the window does not move.
    send(QEvent::MouseMove, start + QPointF(1, 1), Qt::LeftButton);  // below the drag distance
    EXPECT_EQ(w->pos(), QPoint(100, 80));
    send(QEvent::MouseMove, start + QPointF(50, 30), Qt::LeftButton);
    // The window moves by the pointer's offset, (50, 30): 100 + 50 = 150 and 80 + 30 = 110.
    EXPECT_EQ(w->pos(), QPoint(150, 110));
    send(QEvent::MouseButtonRelease, start + QPointF(50, 30), Qt::NoButton);
    // Once the button is released, moves no longer drag the window.
    send(QEvent::MouseMove, start + QPointF(90, 90), Qt::NoButton);
    EXPECT_EQ(w->pos(), QPoint(150, 110));
}

TEST_F(MainWindowTest, BackgroundIsTheMainColour) {
    settings().mainBackground = 0x00204060;  // red 0x60, green 0x40, blue 0x20
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    w->show();
    const QImage picture = w->grab().toImage();
    // The data area is empty while both data windows are hidden.
    const QPoint inside = w->historyWindow()->geometry().center();
    // The main colour 0x00204060 is read as 0x00BBGGRR, giving red 0x60, green 0x40 and blue 0x20.
    EXPECT_EQ(picture.pixelColor(inside), QColor(0x60, 0x40, 0x20));
}

TEST_F(MainWindowTest, CommandBarSwallowsEnterAndEscape) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    w->show();
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Each event starts out ignored, so an accepted event means the bar took it.
        event.ignore();
        QApplication::sendEvent(w->titleBar(), &event);
        EXPECT_TRUE(event.isAccepted()) << key;
    }
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(w->titleBar(), &other);
    // Other keys pass through unaccepted.
    EXPECT_FALSE(other.isAccepted());
    // Escape does not close the window.
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MainWindowTest, PropertyPanelTogglesAndTheDataWindowsFollow) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    const PanelMetrics& m = w->metrics();
    // The data windows start one pixel right of the panel. With leftWidth 5 and propertyWidth 200,
    // that is x = 207.
    EXPECT_EQ(w->historyWindow()->x(), m.propertyWidth + m.leftWidth + 2);
    // The panel sits one pixel inside the left bar and the title bar, and is two pixels shorter
    // than the space between the title and bottom bars.
    EXPECT_EQ(w->propertyPanel()->geometry(),
              QRect(m.leftWidth + 1, m.titleHeight + 1, m.propertyWidth,
                    w->height() - m.bottomHeight - m.titleHeight - 2));

    // The property window item toggles the panel, and the data windows move to leftWidth + 1.
    w->dispatcher().dispatch(MenuId::PropertyWindow);
    EXPECT_TRUE(w->propertyPanel()->isHidden());
    EXPECT_FALSE(w->propertyPanelVisible());
    EXPECT_EQ(w->historyWindow()->x(), m.leftWidth + 1);
    EXPECT_EQ(w->realTimeWindow()->x(), m.leftWidth + 1);

    w->dispatcher().dispatch(MenuId::PropertyWindow);
    EXPECT_FALSE(w->propertyPanel()->isHidden());
    EXPECT_EQ(w->realTimeWindow()->x(), m.propertyWidth + m.leftWidth + 2);

    // The panel's own close button (1248) hides it the same way.
    auto* close =
        w->propertyPanel()->findChild<QToolButton*>(QString::number(kPropertyCloseButton));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_TRUE(w->propertyPanel()->isHidden());
    EXPECT_FALSE(w->propertyPanelVisible());
    EXPECT_EQ(w->historyWindow()->x(), m.leftWidth + 1);
}

TEST_F(MainWindowTest, RealTimeWindowItemTogglesWithoutShowingAnythingElse) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    // The item toggles the real-time window, and the second dispatch hides it again.
    w->dispatcher().dispatch(MenuId::RealTimeWindow);
    EXPECT_FALSE(w->realTimeWindow()->isHidden());
    w->dispatcher().dispatch(MenuId::RealTimeWindow);
    EXPECT_TRUE(w->realTimeWindow()->isHidden());
    EXPECT_TRUE(w->historyWindow()->isHidden());
}

TEST_F(MainWindowTest, DataWindowItemsSwapTheWindowsAndThePanelSource) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    PropertyPanel& panel = *w->propertyPanel();

    // History on show with an opened record file's block; bringing up the real-time window
    // while not connected leaves the panel with its headings.
    w->dispatcher().dispatch(MenuId::HistoryWindow);
    w->showRecordSetBlock();
    w->setRecordFileShown(1);
    w->dispatcher().dispatch(MenuId::RealTimeWindow);
    EXPECT_TRUE(w->historyWindow()->isHidden());
    EXPECT_FALSE(w->realTimeWindow()->isHidden());
    // Not connected, so there is no logger block to show and the panel falls back to its headings.
    EXPECT_EQ(panel.source(), PanelSource::Headings);

    // Back to the history: the record file's block returns to the panel.
    w->dispatcher().dispatch(MenuId::HistoryWindow);
    EXPECT_FALSE(w->historyWindow()->isHidden());
    EXPECT_TRUE(w->realTimeWindow()->isHidden());
    // Because the record file flag is set, the history's block comes back to the panel.
    EXPECT_EQ(panel.source(), PanelSource::History);

    // Connected: leaving the history for the real-time window shows the logger's block.
    w->titleBar()->setConnected(1);
    w->dispatcher().dispatch(MenuId::RealTimeWindow);
    // Connected, the real-time window shows the logger's block.
    EXPECT_EQ(panel.source(), PanelSource::Device);

    // Without a record file shown, the history comes back without touching the panel.
    w->setRecordFileShown(0);
    w->dispatcher().dispatch(MenuId::HistoryWindow);
    EXPECT_EQ(panel.source(), PanelSource::Device);
    // Shown already: the item hides it.
    w->dispatcher().dispatch(MenuId::HistoryWindow);
    EXPECT_TRUE(w->historyWindow()->isHidden());
    EXPECT_TRUE(w->realTimeWindow()->isHidden());
}

TEST_F(MainWindowTest, RecordButtonsFollowTheLoggerBlockOnly) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    changeLoggerBlock([](DeviceParameterBlock& b) { b.workState = 1; });
    // The buttons change only when the logger block is shown, not when the stored block changes.
    w->showLoggerBlock();
    EXPECT_TRUE(buttonOf(*w, ButtonId::DeviceStartRecord)->isHidden());
    EXPECT_FALSE(buttonOf(*w, ButtonId::DeviceStopRecord)->isHidden());
    // The history's block says nothing about the logger's recording.
    w->historyWindow()->store().params.workState = 0;
    w->showRecordSetBlock();
    // Showing the history's block leaves the record pair as the logger's block set it.
    EXPECT_FALSE(buttonOf(*w, ButtonId::DeviceStopRecord)->isHidden());
    changeLoggerBlock([](DeviceParameterBlock& b) { b.workState = 0; });
    w->showLoggerBlock();
    EXPECT_FALSE(buttonOf(*w, ButtonId::DeviceStartRecord)->isHidden());
    EXPECT_TRUE(buttonOf(*w, ButtonId::DeviceStopRecord)->isHidden());
}

TEST_F(MainWindowTest, AboutAndDeviceInformationOpenFromTheInformationMenu) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    bool aboutSeen = false;
    QStringList aboutTexts;
    QString aboutCaption;
    whenModalOpens<AboutDialog>(
        [&](AboutDialog& d) {
            aboutCaption = d.windowTitle();
            for (QLabel* l : d.findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    aboutTexts << l->text();
            aboutTexts << d.findChild<QPushButton*>("ok")->text();
            // The dialog's background is white.
            EXPECT_EQ(d.palette().color(QPalette::Window), QColor(Qt::white));
        },
        &aboutSeen);
    w->dispatcher().dispatch(MenuId::SystemAbout);
    ASSERT_TRUE(aboutSeen);
    EXPECT_EQ(aboutCaption, QStringLiteral("关于 Varnel 1"));
    EXPECT_EQ(aboutTexts, (QStringList{"Varnel 1-记录仪", "v2.0.3.0", "确定"}));

    changeLoggerBlock([](DeviceParameterBlock& b) {
        // 12 is shown as version 1.2. The capacity is stored big-endian through putBe32.
        b.firmwareVersion = 12;
        putBe32(b.capacity, 16000);
    });
    bool infoSeen = false;
    QStringList lines;
    whenModalOpens<DeviceInfoDialog>(
        [&](DeviceInfoDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("设备信息"));
            for (int i = 0; i < d.list()->count(); ++i)
                lines << d.list()->item(i)->text();
        },
        &infoSeen);
    w->dispatcher().dispatch(MenuId::DeviceInfo);
    ASSERT_TRUE(infoSeen);
    // Four lines, of which only the last two are checked.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], QStringLiteral("存储容量：16000"));
    EXPECT_EQ(lines[3], QStringLiteral("固件版本：1.2"));
}

TEST_F(MainWindowTest, UnknownMenuIdentifiersDoNothing) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    // Identifiers that name no menu item are ignored without any message.
    for (int id : {0, 1004, 1007, 1015, 2027})
        w->dispatcher().dispatch(id);
    EXPECT_TRUE(w->realTimeWindow()->isHidden());
    EXPECT_TRUE(w->historyWindow()->isHidden());
    EXPECT_TRUE(w->propertyPanelVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(MainWindowTest, ClosingHidesClearsTheDownloadMessagesFlagAndEndsTheRun) {
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    w->show();
    // The flag starts at 1 while the window runs.
    EXPECT_EQ(HistoryWindow::downloadMessagesAllowed.load(), 1);
    bool closed = false;
    // Closing emits closed, which ends the run.
    QObject::connect(w.get(), &MainWindow::closed, [&] { closed = true; });
    buttonOf(*w, ButtonId::Close)->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(w->isVisible());
    // Closing clears the flag as well as hiding the window.
    EXPECT_EQ(HistoryWindow::downloadMessagesAllowed.load(), 0);
}

}  // namespace
}  // namespace durarodi
