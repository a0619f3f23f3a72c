// The eventfd that wakes a wait for a line's bytes.
#include "platform/WakeEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace durarodi {

WakeEvent::WakeEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeEvent::~WakeEvent() {
    if (fd_ >= 0)
        ::close(fd_);
}

void WakeEvent::signal() {
    if (fd_ < 0)
        return;
    const uint64_t one = 1;
    // Fails only when the counter is about to overflow, and then the event is readable anyway.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void WakeEvent::reset() {
    if (fd_ < 0)
        return;
    uint64_t count = 0;
    // One read takes the whole counter; EAGAIN means it was not signalled.
    [[maybe_unused]] const ssize_t got = ::read(fd_, &count, sizeof count);
}

ReadableWait WakeEvent::waitReadable(int fd, int timeoutMs) const {
    if (fd_ < 0 || fd < 0)
        return ReadableWait::Unusable;
    pollfd watched[2] = {{fd_, POLLIN, 0}, {fd, POLLIN, 0}};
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
