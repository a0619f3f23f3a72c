// Event-processing waits and the busy state of long file work.
#include "widgets/BusyWait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <thread>

namespace durarodi {
namespace {

// Counts nested run() calls, so active() stays true until the outermost wait ends. Only the UI
// thread touches it, so a plain int is enough.
int busyDepth = 0;  // UI thread only

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
    }
}

}  // namespace

// A fresh QEventLoop is used only to process events. WaitForMoreEvents blocks until some event
// arrives, which is why the worker must post a wake after it sets the flag, or the loop could
// sleep forever.
void waitProcessingEvents(const std::atomic<bool>& done) {
    QEventLoop loop;
    while (!done.load())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void wakeUiThread() {
    // The empty queued call puts an event on the UI thread's queue. That ends a blocked
    // processEvents, so the loop reads `done` again. With no application instance, nothing is
    // posted.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
}

void BusyWait::run(const std::function<void()>& task) {
    BusyWait filter;
    qApp->installEventFilter(&filter);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth;
    std::atomic<bool> done{false};
    // The lambda captures task and done by reference. This holds because join() below runs before
    // run() returns and they go out of scope.
    std::thread worker([&] {
        task();
        done.store(true);
        wakeUiThread();
    });
    waitProcessingEvents(done);
    worker.join();
    --busyDepth;
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(&filter);
}

bool BusyWait::active() {
    return busyDepth > 0;
}

bool BusyWait::eventFilter(QObject* watched, QEvent* event) {
    if (!isUserInput(event->type()))
        return false;
    // A modal box that came up meanwhile (a worker's failure message) still takes its answer:
    // the wait cannot end before the box does.
    if (QWidget* modal = QApplication::activeModalWidget())
        if (auto* widget = qobject_cast<QWidget*>(watched))
            if (widget == modal || modal->isAncestorOf(widget))
                return false;
    return true;
}

}  // namespace durarodi
