// A descriptor another thread can make readable, so one poll(2) waits for a line and a wake-up.
#pragma once

namespace durarodi {

// What WakeEvent::waitReadable saw.
enum class ReadableWait {
    Readable,  // the watched descriptor has bytes to read
    Woken,     // the event was signalled (checked first: a wake-up wins over bytes)
    TimedOut,  // neither within the time, or an interrupted wait (callers check again)
    Unusable,  // nothing to wait on: no event or no descriptor, a failed poll, or a line that
               // reports hang-up or error; the caller must wait some other way
};

// An eventfd: signal() makes it readable until reset() drains it. Signalling and resetting may
// come from any thread; a wait that is running when the event is signalled ends at once. When
// the kernel refuses the descriptor, descriptor() is -1 and every wait reports Unusable.
class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    void signal();
    void reset();
    int descriptor() const { return fd_; }

    // Waits at most `timeoutMs` (not below 0) until `fd` is readable or this event is signalled.
    ReadableWait waitReadable(int fd, int timeoutMs) const;

private:
    int fd_ = -1;
};

}  // namespace durarodi
