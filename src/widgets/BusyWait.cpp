// Event-processing waits and the busy state of long file work.
#include "widgets/BusyWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <thread>

#include "widgets/InputHold.h"

namespace durarodi {
namespace {

int busyDepth = 0;  // UI thread only

}  // namespace

void waitProcessingEvents(const std::atomic<bool>& done) {
    QEventLoop loop;
    while (!done.load())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void wakeUiThread() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
}

void BusyWait::run(const std::function<void()>& task) {
    const InputHold hold;
    ++busyDepth;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        task();
        done.store(true);
        wakeUiThread();
    });
    waitProcessingEvents(done);
    worker.join();
    --busyDepth;
}

bool BusyWait::active() {
    return busyDepth > 0;
}

}  // namespace durarodi
