// The Qt side of the device session: jobs submitted from the UI thread, results as queued calls.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "session/DeviceSession.h"
#include "widgets/InputHold.h"

namespace durarodi {

// Owns the device session for the whole run. submit() queues a job and hands its result to a
// function on the UI thread, as a queued call, only while the receiving object still exists: a
// result that arrives after its window has gone is dropped. The UI thread never waits for the
// logger. A job may call back onto the UI thread and wait for that call (callOnUi: the download's
// per-block progress), which the client lets go when it is destroyed.
class SessionClient : public QObject {
    Q_OBJECT

public:
    explicit SessionClient(std::unique_ptr<DeviceSession> session, QObject* parent = nullptr);
    // Over the process's port object and the program settings' line settings (the trace when
    // given).
    explicit SessionClient(TraceLog* trace = nullptr, QObject* parent = nullptr);
    // Lets go of every job waiting in callOnUi, cancels every job and waits for the session's
    // thread (at most the cancel's time); results still in flight are dropped.
    ~SessionClient() override;

    // Whether a job counts as a device action for the busy cursor.
    enum class Busy { Shown, Quiet };

    // Queues `work` (a function of JobContext& returning R) and calls done(R) on the UI thread
    // if `receiver` still exists then.
    template <typename R, typename W, typename D>
    DeviceSession::JobId submit(QObject* receiver, W work, D done, Busy busy = Busy::Shown) {
        const bool counted = busy == Busy::Shown;
        if (counted)
            changeBusy(+1);
        QPointer<QObject> guard(receiver);
        return session_->submit<R>(
            std::move(work), [this, guard, counted, done = std::move(done)](R result) mutable {
                QMetaObject::invokeMethod(
                    this,
                    [this, guard, counted, done = std::move(done),
                     result = std::move(result)]() mutable {
                        if (counted)
                            changeBusy(-1);
                        if (guard)
                            done(std::move(result));
                    },
                    Qt::QueuedConnection);
            });
    }

    // For a modal dialog that waits on its job: runs `work` as a device action and processes
    // the UI thread's events (with the user's input held, InputHold) until its result is in.
    template <typename R, typename W>
    R await(W work) {
        const InputHold hold;
        std::optional<R> result;
        submit<R>(this, std::move(work), [&result](R value) { result = std::move(value); });
        QEventLoop loop;
        while (!result)
            loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return std::move(*result);
    }

    // From a job: runs `call` on the UI thread and waits until it has run. False (without
    // running it) when the client is going away.
    bool callOnUi(std::function<void()> call);

    void cancel(DeviceSession::JobId id) { session_->cancel(id); }
    DeviceSession& session() { return *session_; }

    // True while a device action (a job submitted with Busy::Shown) has not reported back.
    bool busy() const { return busyCount_ > 0; }

signals:
    // A device action started while none ran (true), or the last one reported back (false).
    void busyChanged(bool busy);

private:
    void changeBusy(int step);

    std::unique_ptr<DeviceSession> session_;
    int busyCount_ = 0;  // UI thread only
    std::mutex waitLock_;
    std::condition_variable waitDone_;
    bool closing_ = false;  // under waitLock_
};

}  // namespace durarodi
