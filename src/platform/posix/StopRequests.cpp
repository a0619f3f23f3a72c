// Stop requests as blocked signals, taken with sigtimedwait.
#include "platform/StopRequests.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>

namespace durarodi {

namespace {

// The three signals that count as a stop request. Both functions below build the same set, so a
// signal added here is both held and waited for.
sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

// sigwait and sigtimedwait take only signals that are blocked, so this must run before waiting.
// The mask is per thread and is inherited by threads started afterwards.
void holdStopRequests() {
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int waitForStopRequest(int milliseconds) {
    const sigset_t set = stopSignals();
    // A negative wait has no limit. The result is the signal's number, or 0 if sigwait fails.
    if (milliseconds < 0) {
        int received = 0;
        return sigwait(&set, &received) == 0 ? received : 0;
    }
    using Clock = std::chrono::steady_clock;
    // A fixed deadline keeps an interrupted wait from starting over. For example, 1500 ms left
    // becomes a timespec of {1, 500000000}.
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                .count();
        const timespec wait{static_cast<time_t>(left > 0 ? left / 1000 : 0),
                            static_cast<long>(left > 0 ? left % 1000 * 1'000'000 : 0)};
        const int number = sigtimedwait(&set, nullptr, &wait);
        if (number > 0)
            return number;
        // An interruption with time left retries with whatever remains. A timeout (EAGAIN) falls
        // through to the deadline check.
        if (number < 0 && errno == EINTR && left > 0)
            continue;
        if (Clock::now() >= deadline)
            return 0;
    }
}

}  // namespace durarodi
