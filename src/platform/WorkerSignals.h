// Starting worker threads that leave the stop signals to the thread that waits for them.
#pragma once

namespace durarodi {

// While it lives, the calling thread blocks the stop signals (interrupt, terminate, hang-up);
// a thread started meanwhile inherits the block, so such a signal goes to a thread that takes it
// (the command line's sigwait, or the default action on the main thread), never to a worker
// that would die of it. The destructor restores the mask. Nothing on Windows, where console
// control events come on a thread of their own.
class StopSignalsBlocked {
public:
    StopSignalsBlocked();
    ~StopSignalsBlocked();
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

private:
    unsigned char saved_[128];  // the previous signal mask (a sigset_t)
    bool restore_ = false;
};

}  // namespace durarodi
