// The transfer-enabled flag of a serial link: an integer flag whose clearing wakes every wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace durarodi {

// Reads like std::atomic<int> (load, store, assignment). Clearing it (storing 0) from any thread
// wakes every waitWhileSet() at once, so a transaction that is sleeping between polls gives up
// without sleeping out its wait. Not async-signal-safe: clear it from a thread, not from a
// signal handler.
class TransferFlag {
public:
    explicit TransferFlag(int initial = 1) : value_(initial) {}
    TransferFlag(const TransferFlag&) = delete;
    TransferFlag& operator=(const TransferFlag&) = delete;

    int load() const { return value_.load(); }
    void store(int value);
    TransferFlag& operator=(int value) {
        store(value);
        return *this;
    }

    // Waits up to `milliseconds` while the flag is set. Returns true when the whole time passed
    // with the flag set, false as soon as it is (or already was) cleared.
    bool waitWhileSet(int milliseconds) const;

private:
    std::atomic<int> value_;
    mutable std::mutex mutex_;
    mutable std::condition_variable cleared_;
};

}  // namespace durarodi
