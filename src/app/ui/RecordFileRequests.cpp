// Record file requests: waiting until the window is free, then the open button's path.
#include "app/ui/RecordFileRequests.h"

#include <QApplication>

#include "app/ui/DeviceActions.h"
#include "app/ui/HandOffServer.h"
#include "app/ui/MainWindow.h"
#include "history/ui/HistoryWindow.h"
#include "widgets/BusyWait.h"

namespace durarodi {

RecordFileRequests::RecordFileRequests(MainWindow* window) : QObject(window), window_(window) {
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &RecordFileRequests::tryOpen);
    // Once the window has closed, closed_ makes request() and raiseWindow() do nothing, and the
    // cleared path and stopped timer keep a later tick from opening a file.
    connect(window, &MainWindow::closed, this, [this] {
        closed_ = true;
        pending_.clear();
        retry_.stop();
    });
}

void RecordFileRequests::takeFrom(HandOffServer* server) {
    connect(server, &HandOffServer::fileReceived, this, [this](const QString& path) {
        raiseWindow();
        request(path);
    });
}

void RecordFileRequests::request(const QString& path) {
    if (closed_)
        return;
    pending_ = path;
    retry_.start();
    // The queued call makes a first try as soon as the event loop runs again, rather than after
    // the first 100 ms tick. A newer request made before then only replaces pending_, so one open
    // follows.
    QMetaObject::invokeMethod(this, &RecordFileRequests::tryOpen, Qt::QueuedConnection);
}

void RecordFileRequests::raiseWindow() {
    // A window not shown yet comes up by itself; a hidden one is closing and stays hidden.
    if (closed_ || !window_->isVisible())
        return;
    if (window_->isMinimized())
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->raise();
    window_->activateWindow();
}

bool RecordFileRequests::windowFree() const {
    const HistoryWindow* history = window_->historyWindow();
    // Every condition must hold at the same moment. A missing history window also counts as not
    // free, so the request keeps waiting and the timer keeps looking again.
    return !closed_ && window_->isVisible() && history != nullptr && !history->waiting() &&
           !BusyWait::active() && QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr;
}

void RecordFileRequests::tryOpen() {
    if (pending_.isEmpty()) {
        retry_.stop();
        return;
    }
    if (!windowFree())
        return;
    // The path is copied and the waiting state cleared before openRecordFile runs. A request made
    // while it runs therefore stays pending instead of being wiped afterwards.
    const QString path = pending_;
    pending_.clear();
    retry_.stop();
    window_->actions().openRecordFile(path);
}

}  // namespace durarodi
