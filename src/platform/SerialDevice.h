// One serial device at the termios level: open exclusively, line state, queue size, read, write.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

namespace durarodi {

// Builds the line state for (baud, parity letter, data bits, stop bits) from `base` (the state the
// driver reported): raw mode (cfmakeraw), receiver on, modem lines ignored (CLOCAL), no hardware
// flow control, no software flow control, reads that never wait (VMIN = VTIME = 0).
//   parity  'E'/'e' even, 'O'/'o' odd, 'M'/'m' mark, 'S'/'s' space (mark and space through
//           CMSPAR), each with input parity checking (INPCK); any other letter: none, INPCK off.
//   data    5..8 bits (CS5..CS8).
//   stop    two stop bits (CSTOPB) only for the value 2; one for any other value.
//   baud    a standard rate (50 .. 4000000 where the C library defines it), input = output.
// Returns false, leaving `out` untouched, for an unsupported baud rate or data bit count.
bool makeLineState(const termios& base, int baudRate, char parity, int dataBits, int stopBits,
                   termios& out);

// The termios speed constant of a baud rate; B0 when the rate is not a standard one.
speed_t baudConstant(int baudRate);

// Short English reason for an errno of a serial operation, for the command line and the status
// bar: "permission denied (the user needs to be in the group owning the device, usually
// dialout)", "device busy (another program holds it)", "no such device", ...
std::string serialErrorText(int errorNumber);

// The file descriptor stays in O_NONBLOCK mode for its whole life: reads only take what the
// kernel already holds, and writes wait for room with poll(POLLOUT) up to a deadline, so no call
// can hang on a stuck line. The kernel's tty buffers (4 KiB+ per direction) hold what arrives
// while the program sleeps between polls. Every failing call records its errno (lastError()).
// Not thread-safe: callers serialise use.
class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC). A device that is not a terminal
    // fails with ENOTTY; one that another holder keeps exclusive (TIOCEXCL, or an flock as a
    // second copy of this program takes) fails with EBUSY, also for root. On success the device
    // is flocked and marked exclusive, so no other process can open it while it is held.
    // Closes a device held before.
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }

    bool getAttributes(termios& out);
    bool setAttributes(const termios& state);  // tcsetattr(TCSANOW)
    // Raises RTS (TIOCMBIS). Pseudo-terminals have no modem lines; callers ignore the result.
    bool raiseRts();
    // Discards both queues (tcflush TCIOFLUSH).
    bool purge();

    // Bytes queued for reading (FIONREAD); 0 when closed or when the query fails.
    int bytesQueued();
    // Reads up to maxCount bytes the kernel already holds; never waits. Returns the count read
    // (0 when nothing is queued, when closed, or on failure).
    int read(uint8_t* destination, int maxCount);
    // Writes all `length` bytes unless the deadline passes or the line fails; returns the count
    // the kernel accepted. Waits for room at most timeoutMs in total.
    int write(const uint8_t* bytes, int length, int timeoutMs);

    // Clears the exclusive flag (TIOCNXCL: a pty whose other side stays open would otherwise
    // keep refusing new opens) and closes. Safe when closed.
    void close();

    int lastError() const { return lastError_; }
    int fd() const { return fd_; }

private:
    bool fail();  // records errno, returns false

    int fd_ = -1;
    int lastError_ = 0;
};

}  // namespace durarodi
