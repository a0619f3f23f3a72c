// The Qt side of the device session.
#include "session/ui/SessionClient.h"

namespace durarodi {

SessionClient::SessionClient(std::unique_ptr<DeviceSession> session, QObject* parent)
    : QObject(parent), session_(std::move(session)) {}

SessionClient::SessionClient(TraceLog* trace, QObject* parent)
    : SessionClient(std::make_unique<DeviceSession>(trace), parent) {}

// closing_ is raised and announced before the session is destroyed. A job blocked in callOnUi then
// returns false, which lets the session's thread finish so the join inside the session's
// destructor can complete.
SessionClient::~SessionClient() {
    {
        std::lock_guard guard(waitLock_);
        closing_ = true;
    }
    waitDone_.notify_all();
    session_.reset();
}

bool SessionClient::callOnUi(std::function<void()> call) {
    // Shared, because the queued call can outlive this frame when the wait ends through closing_.
    auto done = std::make_shared<bool>(false);
    {
        std::lock_guard guard(waitLock_);
        if (closing_)
            return false;
    }
    // The call runs with the client as its context: a client that is destroyed first drops it.
    QMetaObject::invokeMethod(
        this,
        [this, done, call = std::move(call)] {
            call();
            {
                std::lock_guard guard(waitLock_);
                *done = true;
            }
            waitDone_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(waitLock_);
    // Ends when the call has run or the client starts closing; false in the second case.
    waitDone_.wait(lock, [&] { return *done || closing_; });
    return *done;
}

// The signal fires only when the count crosses zero. For example, going from 1 to 2 emits nothing,
// while going from 1 to 0 emits false.
void SessionClient::changeBusy(int step) {
    const bool before = busyCount_ > 0;
    busyCount_ += step;
    const bool after = busyCount_ > 0;
    if (before != after)
        emit busyChanged(after);
}

}  // namespace durarodi
