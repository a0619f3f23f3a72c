// One serial device through termios: exclusive open, line settings, non-blocking transfers.
#include "platform/SerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/posix/LineState.h"

namespace durarodi {

namespace {

// The descriptor behind an open device's handle.
inline int descriptorOf(LineHandle handle) {
    return static_cast<int>(handle);
}

// thread_local: each thread sees only what its own last successful configure applied;
// lastAppliedLineState returns it.
thread_local termios gLastApplied{};

}  // namespace

// Common errno values get explanations for users; any other value falls back to strerror.
std::string serialErrorText(int errorNumber) {
    switch (errorNumber) {
        case 0:
            return "no error";
        case EACCES:
        case EPERM:
            return "permission denied (the user needs to be in the group owning the device, "
                   "usually dialout)";
        case EBUSY:
        case EWOULDBLOCK:
            return "device busy (another program holds it, e.g. a terminal program or "
                   "ModemManager)";
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return "no such device";
        case ENOTTY:
            return "not a serial device";
        case EINVAL:
            return "invalid port number or line setting";
        case ETIMEDOUT:
            return "write timed out";
        case EIO:
            return "input/output error (device unplugged?)";
        default:
            return std::strerror(errorNumber);
    }
}

SerialDevice::~SerialDevice() {
    close();
}

// Reads errno, so it must be called right after the failing call, before anything else can change
// errno; always returns false.
bool SerialDevice::fail() {
    lastError_ = errno;
    return false;
}

bool SerialDevice::open(const std::string& path) {
    close();
    // O_NONBLOCK stays in force after the open; read and write below rely on EAGAIN rather than
    // blocking.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fail();
    }
    termios probe{};
    if (tcgetattr(fd, &probe) != 0) {
        // A file that is not a terminal makes tcgetattr fail; EINVAL is reported as ENOTTY so the
        // message reads as "not a serial device".
        lastError_ = errno == EINVAL ? ENOTTY : errno;
        ::close(fd);
        return false;
    }
    // Guards against sharing. A device another holder marked exclusive is busy even for root
    // (whom the kernel would let in); an flock lets two copies of this program refuse each
    // other; TIOCEXCL then refuses later opens by anyone else. Nothing of the holder's is
    // touched on the way out of a refused open.
    int exclusive = 0;
    if (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        lastError_ = EBUSY;
        ::close(fd);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere gives EWOULDBLOCK, reported as EBUSY to match the exclusive case
        // above.
        lastError_ = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return false;
    }
    if (ioctl(fd, TIOCEXCL) != 0) {
        lastError_ = errno;
        ::close(fd);
        return false;
    }
    handle_ = fd;
    lastError_ = 0;
    return true;
}

// Reads the current state fresh each time and builds on it. Invalid settings give EINVAL without
// touching the device. TCSANOW applies the new state at once, without waiting for output to drain.
bool SerialDevice::configure(int baudRate, char parity, int dataBits, int stopBits) {
    if (!isOpen()) {
        lastError_ = EBADF;
        return false;
    }
    termios base{};
    if (tcgetattr(descriptorOf(handle_), &base) != 0) {
        return fail();
    }
    termios wanted{};
    if (!makeLineState(base, baudRate, parity, dataBits, stopBits, wanted)) {
        lastError_ = EINVAL;
        return false;
    }
    if (tcsetattr(descriptorOf(handle_), TCSANOW, &wanted) != 0) {
        return fail();
    }
    // Recorded only after tcsetattr succeeded.
    gLastApplied = wanted;
    return true;
}

termios lastAppliedLineState() {
    return gLastApplied;
}

bool SerialDevice::raiseRts() {
    if (!isOpen()) {
        lastError_ = EBADF;
        return false;
    }
    int bits = TIOCM_RTS;
    // On failure, fail() records errno and returns false.
    return ioctl(descriptorOf(handle_), TIOCMBIS, &bits) == 0 || fail();
}

bool SerialDevice::purge() {
    if (!isOpen()) {
        lastError_ = EBADF;
        return false;
    }
    // TCIOFLUSH discards both unread input and unsent output.
    return tcflush(descriptorOf(handle_), TCIOFLUSH) == 0 || fail();
}

// Returns 0 both when nothing is queued and on error; the error is kept in lastError_.
int SerialDevice::bytesQueued() {
    if (!isOpen()) {
        return 0;
    }
    int count = 0;
    if (ioctl(descriptorOf(handle_), FIONREAD, &count) != 0) {
        fail();
        return 0;
    }
    return count > 0 ? count : 0;
}

// Asks for no more than FIONREAD reports, so with nothing queued it returns 0 without calling
// read. Example: 10 bytes queued, maxCount 4, reads 4. EAGAIN also gives 0 without recording an
// error.
int SerialDevice::read(uint8_t* destination, int maxCount) {
    if (!isOpen() || destination == nullptr || maxCount <= 0) {
        return 0;
    }
    const int queued = bytesQueued();
    const int wanted = queued < maxCount ? queued : maxCount;
    if (wanted <= 0) {
        return 0;
    }
    for (;;) {
        const ssize_t got = ::read(descriptorOf(handle_), destination, static_cast<size_t>(wanted));
        if (got >= 0) {
            return static_cast<int>(got);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            fail();
        }
        return 0;
    }
}

// Returns the bytes written, possibly fewer than `length`; the reason is in lastError_: ETIMEDOUT,
// EIO on hangup, or the errno. The timeout covers the whole call, not each chunk. A write of 0
// bytes is treated like a full queue and waited on.
int SerialDevice::write(const uint8_t* bytes, int length, int timeoutMs) {
    if (!isOpen() || bytes == nullptr || length <= 0) {
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int written = 0;
    while (written < length) {
        const ssize_t put = ::write(descriptorOf(handle_), bytes + written, static_cast<size_t>(length - written));
        if (put > 0) {
            written += static_cast<int>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0 && errno != EAGAIN) {
            fail();
            break;
        }
        // The output queue is full: wait for room until the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            lastError_ = ETIMEDOUT;
            break;
        }
        pollfd waitFor{descriptorOf(handle_), POLLOUT, 0};
        const int ready = poll(&waitFor, 1, static_cast<int>(left.count()));
        // An interrupted poll goes round the loop again, and the remaining time is recomputed.
        if (ready < 0 && errno != EINTR) {
            fail();
            break;
        }
        // An error or hangup without POLLOUT stops with EIO; with POLLOUT set as well, the write
        // is retried and reports the real error.
        if (ready > 0 && (waitFor.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
            (waitFor.revents & POLLOUT) == 0) {
            lastError_ = EIO;
            break;
        }
    }
    return written;
}

void SerialDevice::close() {
    if (isOpen()) {
        // Clears the exclusive mark set at open before closing, so the device can be opened again
        // afterwards.
        ioctl(descriptorOf(handle_), TIOCNXCL);
        ::close(descriptorOf(handle_));  // also drops the flock
        handle_ = kNoLine;
    }
}

}  // namespace durarodi
