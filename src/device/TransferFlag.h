// The transfer-enabled flag of a serial link: an integer flag whose clearing wakes every wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/WakeEvent.h"

namespace durarodi {

// Reads like std::atomic<int> (load, store, assignment). Clearing it (storing 0) from any thread
// wakes every waitWhileSet() and waitReadableWhileSet() at once, so a transaction that is
// sleeping between polls or waiting for the line gives up without sleeping out its wait. Not
// async-signal-safe: clear it from a thread, not from a signal handler.
class TransferFlag {
public:
    explicit TransferFlag(int initial = 1) : value_(initial) {
        if (initial == 0)
            clearedEvent_.signal();
    }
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

    // Waits up to `milliseconds` for line `line` to have bytes while the flag is set: Woken
    // as soon as it is (or already was) cleared, Readable, TimedOut, or Unusable when this wait
    // cannot watch `line` (see ReadableWait); the caller then has to wait by other means.
    ReadableWait waitReadableWhileSet(LineHandle line, int milliseconds) const;

private:
    std::atomic<int> value_;
    mutable std::mutex mutex_;
    mutable std::condition_variable cleared_;
    WakeEvent clearedEvent_;  // signalled while the flag is clear
};

}  // namespace durarodi
