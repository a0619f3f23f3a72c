// The waits of the protocol, behind an interface so tests can count them instead of waiting.
#pragma once

#include "device/TransferFlag.h"

namespace durarodi {

class Clock {
public:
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
};

// The real clock: sleepMs is std::this_thread::sleep_for, waitMs wakes when the flag is cleared.
Clock& steadyClock();

}  // namespace durarodi
