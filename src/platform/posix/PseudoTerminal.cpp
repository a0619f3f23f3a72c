// A pseudo-terminal's controlling side with a wake-up pipe, polled together.
#include "platform/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace durarodi {

namespace {

// Raw mode, with both speeds set to 115200.
bool makeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Resetting to -1 makes a second close of the same member do nothing.
void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

PseudoTerminal::~PseudoTerminal() {
    close();
}

// Each step in the chain runs only if the ones before succeeded. On failure, errno from that point
// is returned (EIO if errno is 0), and close releases whatever had been opened. The device side
// stays open in device_ alongside the master.
int PseudoTerminal::open() {
    close();
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[PATH_MAX] = {};
    int wake[2];
    const bool ok =
        master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0 &&
        ptsname_r(master_, name, sizeof name) == 0 &&
        (device_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) >= 0 && makeRaw(device_) &&
        makeRaw(master_) && fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) == 0 &&
        pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0;
    if (!ok) {
        const int reason = errno != 0 ? errno : EIO;
        close();
        return reason;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    path_ = name;
    return 0;
}

// The wake pipe is checked first, so a wake() is seen even with data pending. An interrupted poll
// reports TimedOut, so callers simply wait again. HungUp is reported only when nothing is
// readable.
TerminalWait PseudoTerminal::waitReadable(int timeoutMs) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? TerminalWait::TimedOut : TerminalWait::Failed;
    if ((fds[1].revents & POLLIN) != 0)
        return TerminalWait::Woken;
    if ((fds[0].revents & POLLIN) != 0)
        return TerminalWait::Ready;
    if ((fds[0].revents & (POLLHUP | POLLERR)) != 0)
        return TerminalWait::HungUp;
    return TerminalWait::TimedOut;
}

// Any other readiness on the master, an error included, reports Ready; the following write then
// reports the failure.
TerminalWait PseudoTerminal::waitWritable(int timeoutMs) {
    pollfd fds[2] = {{master_, POLLOUT, 0}, {wakeRead_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? TerminalWait::TimedOut : TerminalWait::Failed;
    if ((fds[1].revents & POLLIN) != 0)
        return TerminalWait::Woken;
    return ready == 0 ? TerminalWait::TimedOut : TerminalWait::Ready;
}

// Waits on the wake pipe alone and only reports; it does not read the byte from the pipe.
TerminalWait PseudoTerminal::waitWoken(int timeoutMs) {
    pollfd fd{wakeRead_, POLLIN, 0};
    return ::poll(&fd, 1, timeoutMs) > 0 ? TerminalWait::Woken : TerminalWait::TimedOut;
}

// 0 means nothing available now (EAGAIN or EINTR), not end of file; -1 is any other error.
int64_t PseudoTerminal::read(uint8_t* destination, size_t size) {
    const ssize_t n = ::read(master_, destination, size);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return n;
}

// 0 means no room right now; -1 is any other error.
int64_t PseudoTerminal::write(const uint8_t* bytes, size_t size) {
    const ssize_t n = ::write(master_, bytes, size);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return n;
}

// The pipe is non-blocking, so wake() never blocks even when the pipe is full; a failed write is
// ignored.
void PseudoTerminal::wake() {
    const uint8_t one = 1;
    if (wakeWrite_ >= 0) {
        [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite_, &one, 1);
    }
}

void PseudoTerminal::close() {
    // The device side is closed too, and the path cleared, so a later open starts from nothing.
    closeFd(device_);
    closeFd(master_);
    closeFd(wakeRead_);
    closeFd(wakeWrite_);
    path_.clear();
}

}  // namespace durarodi
