// termios access to one serial device; the pure line-state builder.
#include "platform/SerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace durarodi {

namespace {

// Pairs a numeric rate with the termios speed constant that requests it.
struct BaudEntry {
    int rate;
    speed_t constant;
};

// Rates above 230400 are listed only where the system headers define their constant, so the set of
// accepted rates differs by platform.
constexpr BaudEntry kBaudRates[] = {
    {50, B50},           {75, B75},         {110, B110},       {134, B134},     {150, B150},
    {200, B200},         {300, B300},       {600, B600},       {1200, B1200},   {1800, B1800},
    {2400, B2400},       {4800, B4800},     {9600, B9600},     {19200, B19200}, {38400, B38400},
    {57600, B57600},     {115200, B115200}, {230400, B230400},
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B500000
    {500000, B500000},
#endif
#ifdef B576000
    {576000, B576000},
#endif
#ifdef B921600
    {921600, B921600},
#endif
#ifdef B1000000
    {1000000, B1000000},
#endif
#ifdef B1152000
    {1152000, B1152000},
#endif
#ifdef B1500000
    {1500000, B1500000},
#endif
#ifdef B2000000
    {2000000, B2000000},
#endif
#ifdef B2500000
    {2500000, B2500000},
#endif
#ifdef B3000000
    {3000000, B3000000},
#endif
#ifdef B3500000
    {3500000, B3500000},
#endif
#ifdef B4000000
    {4000000, B4000000},
#endif
};

}  // namespace

// Exact matches only, by linear search. B0 means unsupported, e.g. 14400 gives B0, and
// makeLineState then refuses the settings.
speed_t baudConstant(int baudRate) {
    for (const BaudEntry& entry : kBaudRates) {
        if (entry.rate == baudRate) {
            return entry.constant;
        }
    }
    return B0;
}

// Pure: touches no device. It returns false and leaves `out` unchanged for an unsupported baud
// rate or a data bit count outside 5..8, so the caller can keep the line as it was.
bool makeLineState(const termios& base, int baudRate, char parity, int dataBits, int stopBits,
                   termios& out) {
    const speed_t speed = baudConstant(baudRate);
    if (speed == B0) {
        return false;
    }
    tcflag_t size = 0;
    switch (dataBits) {
        case 5:
            size = CS5;
            break;
        case 6:
            size = CS6;
            break;
        case 7:
            size = CS7;
            break;
        case 8:
            size = CS8;
            break;
        default:
            return false;
    }

    termios state = base;
    // cfmakeraw turns off canonical input, echo, signal characters and output processing. The next
    // two lines also clear software and hardware flow control and any size, parity or stop setting
    // carried over from `base`, so only the requested values remain.
    cfmakeraw(&state);
    state.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    state.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL makes the line ignore the modem status lines. CREAD turns the receiver on.
    state.c_cflag |= CLOCAL | CREAD | size;

    tcflag_t parityFlags = 0;
    switch (parity) {
        case 'E':
        case 'e':
            parityFlags = PARENB;
            break;
        case 'O':
        case 'o':
            parityFlags = PARENB | PARODD;
            break;
        case 'M':
        case 'm':
            parityFlags = PARENB | CMSPAR | PARODD;
            break;  // stick parity 1
        case 'S':
        case 's':
            parityFlags = PARENB | CMSPAR;
            break;  // stick parity 0
        default:
            break;
    }
    state.c_cflag |= parityFlags;
    // Input parity checking is turned on only together with a parity mode; with no parity it stays
    // cleared from above.
    if (parityFlags != 0) {
        state.c_iflag |= INPCK;
    }
    // Any value other than 2, including 0 or 1, keeps the single stop bit left by clearing CSTOPB.
    if (stopBits == 2) {
        state.c_cflag |= CSTOPB;
    }
    // Reads return at once with whatever is queued.
    state.c_cc[VMIN] = 0;
    state.c_cc[VTIME] = 0;
    // Input and output use the same speed.
    cfsetispeed(&state, speed);
    cfsetospeed(&state, speed);
    out = state;
    return true;
}

// Maps errno values from this file's calls to the fixed texts. Any other value falls back to the C
// library's strerror text.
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

// Must run straight after the failing call, before anything else can overwrite errno.
bool SerialDevice::fail() {
    lastError_ = errno;
    return false;
}

// Closing first means reopening releases the previous device even if this open fails. O_NOCTTY
// keeps the device from becoming the controlling terminal. O_NONBLOCK keeps open from waiting for
// carrier and keeps later reads and writes from blocking.
bool SerialDevice::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fail();
    }
    termios probe{};
    // Probing the terminal attributes tells a serial device from a plain file. EINVAL is reported
    // as ENOTTY so the caller sees "not a serial device".
    if (tcgetattr(fd, &probe) != 0) {
        lastError_ = errno == EINVAL ? ENOTTY : errno;
        ::close(fd);
        return false;
    }
    // Guards against sharing. A device another holder marked exclusive is busy even for root
    // (whom the kernel would let in); an flock lets two copies of this program refuse each
    // other; TIOCEXCL then refuses later opens by anyone else. Nothing of the holder's is
    // touched on the way out of a refused open.
    int exclusive = 0;
    // When the exclusive query itself fails, this check is passed over and the flock below still
    // guards.
    if (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        lastError_ = EBUSY;
        ::close(fd);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere comes back as EWOULDBLOCK and is reported as EBUSY.
        lastError_ = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return false;
    }
    if (ioctl(fd, TIOCEXCL) != 0) {
        lastError_ = errno;
        ::close(fd);
        return false;
    }
    // The descriptor is kept only after every check passed, so a refused open leaves the object
    // closed.
    fd_ = fd;
    lastError_ = 0;
    return true;
}

bool SerialDevice::getAttributes(termios& out) {
    if (fd_ < 0) {
        lastError_ = EBADF;
        return false;
    }
    // `|| fail()` returns true on success, and otherwise records errno and returns false.
    return tcgetattr(fd_, &out) == 0 || fail();
}

bool SerialDevice::setAttributes(const termios& state) {
    if (fd_ < 0) {
        lastError_ = EBADF;
        return false;
    }
    // TCSANOW applies the settings at once, without waiting for queued output to drain.
    return tcsetattr(fd_, TCSANOW, &state) == 0 || fail();
}

bool SerialDevice::raiseRts() {
    if (fd_ < 0) {
        lastError_ = EBADF;
        return false;
    }
    int bits = TIOCM_RTS;
    // TIOCMBIS sets only the given bits and leaves the other modem lines as they are.
    return ioctl(fd_, TIOCMBIS, &bits) == 0 || fail();
}

bool SerialDevice::purge() {
    if (fd_ < 0) {
        lastError_ = EBADF;
        return false;
    }
    return tcflush(fd_, TCIOFLUSH) == 0 || fail();
}

int SerialDevice::bytesQueued() {
    if (fd_ < 0) {
        return 0;
    }
    int count = 0;
    // A failed query is recorded in lastError but reads as an empty queue.
    if (ioctl(fd_, FIONREAD, &count) != 0) {
        fail();
        return 0;
    }
    return count > 0 ? count : 0;
}

int SerialDevice::read(uint8_t* destination, int maxCount) {
    if (fd_ < 0 || destination == nullptr || maxCount <= 0) {
        return 0;
    }
    // Asking for no more than is queued keeps the read from waiting. EINTR retries; EAGAIN returns
    // 0 without recording an error.
    const int queued = bytesQueued();
    const int wanted = queued < maxCount ? queued : maxCount;
    if (wanted <= 0) {
        return 0;
    }
    for (;;) {
        const ssize_t got = ::read(fd_, destination, static_cast<size_t>(wanted));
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

int SerialDevice::write(const uint8_t* bytes, int length, int timeoutMs) {
    if (fd_ < 0 || bytes == nullptr || length <= 0) {
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so the total wait over all partial writes stays within
    // timeoutMs. For example, 100 bytes of which 60 are accepted: poll waits only the time left,
    // then the remaining 40 are retried.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int written = 0;
    while (written < length) {
        const ssize_t put = ::write(fd_, bytes + written, static_cast<size_t>(length - written));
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
        // On expiry the count written so far is returned, with ETIMEDOUT recorded.
        if (left.count() <= 0) {
            lastError_ = ETIMEDOUT;
            break;
        }
        pollfd waitFor{fd_, POLLOUT, 0};
        const int ready = poll(&waitFor, 1, static_cast<int>(left.count()));
        // An interrupted poll simply loops back to another write attempt.
        if (ready < 0 && errno != EINTR) {
            fail();
            break;
        }
        // Error or hang-up without writable room cannot clear, so it ends the write as EIO instead
        // of polling again until the deadline.
        if (ready > 0 && (waitFor.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
            (waitFor.revents & POLLOUT) == 0) {
            lastError_ = EIO;
            break;
        }
    }
    return written;
}

void SerialDevice::close() {
    if (fd_ >= 0) {
        // Clears the exclusive mark before closing so other programs can open the device again.
        // The result is ignored.
        ioctl(fd_, TIOCNXCL);
        ::close(fd_);  // also drops the flock
        fd_ = -1;
    }
}

}  // namespace durarodi
