// The eventfd that wakes a wait for a line's bytes.
#include "platform/WakeEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace durarodi {

WakeEvent::WakeEvent() {
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd >= 0)
        event_ = fd;
}

WakeEvent::~WakeEvent() {
    if (static_cast<int>(event_) >= 0)
        ::close(static_cast<int>(event_));
}

void WakeEvent::signal() {
    if (!usable())
        return;
    const uint64_t one = 1;
    // Fails only when the counter is about to overflow, and then the event is readable anyway.
    [[maybe_unused]] const ssize_t written = ::write(static_cast<int>(event_), &one, sizeof one);
}

void WakeEvent::reset() {
    if (!usable())
        return;
    uint64_t count = 0;
    // One read takes the whole counter; EAGAIN means it was not signalled.
    [[maybe_unused]] const ssize_t got = ::read(static_cast<int>(event_), &count, sizeof count);
}

ReadableWait WakeEvent::waitReadable(LineHandle line, int timeoutMs) const {
    const int fd = static_cast<int>(line);
    if (!usable() || line < 0)
        return ReadableWait::Unusable;
    pollfd watched[2] = {{static_cast<int>(event_), POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = poll(watched, 2, timeoutMs < 0 ? 0 : timeoutMs);
    if (ready < 0)
        return errno == EINTR ? ReadableWait::TimedOut : ReadableWait::Unusable;
    if ((watched[0].revents & POLLIN) != 0)
        return ReadableWait::Woken;
    // A hung-up line stays "readable" with nothing to read; waiting on it again would spin.
    if ((watched[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        return ReadableWait::Unusable;
    if ((watched[1].revents & POLLIN) != 0)
        return ReadableWait::Readable;
    return ReadableWait::TimedOut;
}

}  // namespace durarodi
