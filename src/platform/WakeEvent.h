// An event another thread can signal, so one wait covers a line's bytes and a wake-up.
#pragma once

#include "platform/LineHandle.h"

namespace durarodi {

// What WakeEvent::waitReadable saw.
enum class ReadableWait {
    Readable,  // the watched line has bytes to read
    Woken,     // the event was signalled (checked first: a wake-up wins over bytes)
    TimedOut,  // neither within the time, or an interrupted wait (callers check again)
    Unusable,  // nothing to wait on: no event or no line, a failed wait, or a line that
               // reports hang-up or error; the caller must wait some other way
};

// POSIX: an eventfd polled together with the line's descriptor. Windows: a manual-reset event
// waited on together with an overlapped WaitCommEvent(EV_RXCHAR) on the COM handle.
// signal() makes the event set until reset(). Signalling and resetting may come from any thread;
// a wait that is running when the event is signalled ends at once. When the system refuses the
// event, every wait reports Unusable.
class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    void signal();
    void reset();
    bool usable() const { return event_ != kNoLine; }

    // Waits at most `timeoutMs` (not below 0) until `line` has bytes or this event is signalled.
    ReadableWait waitReadable(LineHandle line, int timeoutMs) const;

private:
    LineHandle event_ = kNoLine;
};

}  // namespace durarodi
