// The waits of the protocol, behind an interface so tests can count them instead of waiting.
#pragma once

#include <algorithm>
#include <chrono>

#include "device/TransferFlag.h"

namespace durarodi {

// How often a wait for a line's bytes that cannot watch the line itself looks again.
inline constexpr int kReadableTickMs = 2;

class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual void sleepMs(int milliseconds) = 0;

    // A wait of a transaction: `milliseconds`, or less when `flag` is cleared meanwhile (or was
    // already clear), so an abort never has to sit out a long first wait. Returns true when the
    // whole time passed with the flag set. A clock that really waits must override this; the
    // default suits clocks that only record their waits: it records a sleep and reports the flag.
    virtual bool waitMs(int milliseconds, const TransferFlag& flag) {
        sleepMs(milliseconds);
        return flag.load() != 0;
    }

    // The fast link's wait for bytes on line `line` (kNoLine: a link without one): returns when
    // bytes may be waiting, when `milliseconds` have passed, or at once when `flag` is cleared
    // (or already was). It may return early with nothing new; callers check the line and their
    // deadline again. Returns false when the flag is clear. A clock that really waits must
    // override this; the default suits clocks that only record their waits: it waits a tick of
    // kReadableTickMs (less when less time is asked for) through waitMs.
    virtual bool waitReadable(LineHandle line, int milliseconds, const TransferFlag& flag) {
        (void)line;
        return waitMs(std::min(milliseconds, kReadableTickMs), flag);
    }

    // The monotonic time the fast link's deadlines are measured on. The default is the real
    // steady clock; a clock that only records its waits returns the sum of them instead.
    virtual TimePoint now() { return std::chrono::steady_clock::now(); }
};

// The real clock: sleepMs is std::this_thread::sleep_for, waitMs wakes when the flag is cleared,
// waitReadable watches the line together with the flag's wake-up (a tick of waitMs when it
// cannot watch the line).
Clock& steadyClock();

}  // namespace durarodi
