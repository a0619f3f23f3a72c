// One serial device: open exclusively, line settings, queue size, read, write.
#pragma once

#include <cstdint>
#include <string>

#include "platform/LineHandle.h"

namespace durarodi {

// Short English reason for an errno value of a serial operation, for the command line and the
// status bar: "permission denied (...)", "device busy (another program holds it)",
// "no such device", ... The Windows layer reports its failures as the same errno values.
std::string serialErrorText(int errorNumber);

// Reads never wait: they take only what the driver already holds. Writes wait for the line up
// to a deadline, so no call can hang on a stuck line. Every failing call records an errno value
// (lastError()). Not thread-safe: callers serialise use.
//
// POSIX: a terminal device opened O_NONBLOCK, flocked and marked exclusive (TIOCEXCL).
// Windows: a COM device ("\\.\COM7") opened without sharing for overlapped transfers, with a
// 32768-byte input queue; reads complete at once (COMMTIMEOUTS), writes are waited on with a
// deadline.
class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Opens the device exclusively. A path that is not a serial device fails with ENOTTY; one
    // another holder keeps fails with EBUSY. Closes a device held before.
    bool open(const std::string& path);
    bool isOpen() const { return handle_ != kNoLine; }

    // Applies (baud, parity letter, data bits, stop bits): raw binary bytes, receiver on, no
    // flow control, modem lines ignored.
    //   parity  'E'/'e' even, 'O'/'o' odd, 'M'/'m' mark, 'S'/'s' space, each with parity
    //           checking; any other letter: none, checking off.
    //   data    5..8 bits;  stop  two stop bits only for the value 2, one for any other value.
    // Fails with EINVAL, leaving the line as it was, for a baud rate or data bit count the
    // system does not support.
    bool configure(int baudRate, char parity, int dataBits, int stopBits);
    // Raises RTS. Pseudo-terminals have no modem lines; callers ignore the result.
    bool raiseRts();
    // Discards both queues.
    bool purge();

    // Bytes queued for reading; 0 when closed or when the query fails.
    int bytesQueued();
    // Reads up to maxCount bytes the driver already holds; never waits. Returns the count read
    // (0 when nothing is queued, when closed, or on failure).
    int read(uint8_t* destination, int maxCount);
    // Writes all `length` bytes unless the deadline passes (ETIMEDOUT) or the line fails;
    // returns the count the driver accepted.
    int write(const uint8_t* bytes, int length, int timeoutMs);

    // Gives the device up. Safe when closed.
    void close();

    int lastError() const { return lastError_; }
    // What a WakeEvent watches while waiting for this device's bytes (kNoLine when closed).
    LineHandle lineHandle() const { return handle_; }

private:
    bool fail();  // records the system's last error, returns false

    LineHandle handle_ = kNoLine;
    int lastError_ = 0;
};

}  // namespace durarodi
