// The transfer-enabled flag and its wakeable wait.
#include "device/TransferFlag.h"

#include <chrono>

namespace durarodi {

void TransferFlag::store(int value) {
    {
        // Changed under the mutex so a waiter cannot test the flag, miss this store and then
        // sleep through the notification.
        std::lock_guard<std::mutex> guard(mutex_);
        const int before = value_.exchange(value);
        // The event stays signalled as long as the flag is clear, so a wait that starts after
        // the clearing still sees it.
        if (value == 0)
            clearedEvent_.signal();
        else if (before == 0)
            clearedEvent_.reset();
    }
    if (value == 0)
        cleared_.notify_all();
}

bool TransferFlag::waitWhileSet(int milliseconds) const {
    if (value_.load() == 0)
        return false;
    if (milliseconds <= 0)
        return true;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock<std::mutex> lock(mutex_);
    return !cleared_.wait_until(lock, deadline, [this] { return value_.load() == 0; });
}

ReadableWait TransferFlag::waitReadableWhileSet(LineHandle line, int milliseconds) const {
    if (value_.load() == 0)
        return ReadableWait::Woken;
    return clearedEvent_.waitReadable(line, milliseconds);
}

}  // namespace durarodi
