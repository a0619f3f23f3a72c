// Waiting on the UI thread for work on another thread while the program stays live.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>

namespace durarodi {

// Processes the UI thread's events (timers, painting, input, calls queued by workers) until
// `done` holds. The thread that sets `done` must call wakeUiThread() afterwards. Unlike
// QEventLoop::exec, the wait is not cut short when the application is asked to quit, so a
// worker is always waited for to its end.
void waitProcessingEvents(const std::atomic<bool>& done);

// Makes a waitProcessingEvents of the UI thread look at its flag again. Any thread.
void wakeUiThread();

// Runs `task` on a thread of its own and waits for it with waitProcessingEvents, showing the
// busy cursor and swallowing the user's mouse and keyboard input meanwhile (painting, timers and
// queued calls go on), so nothing the user does can change the data the task works on. Only a
// modal dialog that opens during the wait (a message box) gets its input.
class BusyWait : public QObject {
    Q_OBJECT
public:
    static void run(const std::function<void()>& task);

    // True while run() is waiting (on the UI thread).
    static bool active();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace durarodi
