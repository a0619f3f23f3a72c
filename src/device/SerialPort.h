// The real serial link: one COM port, opened per transaction attempt, polled, synchronous.
#pragma once

#include <string>

#include "device/SerialLink.h"
#include "platform/SerialDevice.h"

namespace durarodi {

// COM numbers become device paths through portMap(). The input queue holds a whole 600-byte
// history block while the transaction sleeps between polls (the kernel's tty buffers on Linux,
// a 32768-byte driver queue on Windows).
// No lock of its own: callers never run two transactions at once.
class SerialPort : public SerialLink {
public:
    // A write waits at most this long for room in the output queue; the longest request
    // (67 bytes) takes under 6 ms at 115200 baud.
    static constexpr int kWriteTimeoutMs = 1000;

    SerialPort() = default;
    ~SerialPort() override;

    // Closes a port held before; accepts only 1..256 (else false at once, no device touched);
    // opens the device exclusively, reads its line state, applies the given one, raises RTS and
    // purges both queues. On any failure the device is closed again (it is never left held) and
    // lastError() tells why.
    bool open(int portNumber, int baudRate, char parity, int dataBits, int stopBits) override;
    int bytesAvailable() override;
    int read(int maxCount, uint8_t* destination) override;
    int write(const uint8_t* bytes, int length) override;
    void close() override;
    // Watches the open device's line through the clock (a tick when closed).
    bool waitReadable(int milliseconds, const TransferFlag& flag, Clock& clock) override;

    bool isOpen() const { return device_.isOpen(); }
    // errno value of the last failure: EINVAL for a port number outside 1..256, ENOENT when no device
    // has the number, an unsupported line setting also EINVAL; otherwise the system's.
    int lastError() const { return lastError_; }
    // The device path of the last open attempt ("" when the number had none).
    const std::string& devicePath() const { return devicePath_; }

private:
    bool failOpen(int errorNumber);

    SerialDevice device_;
    std::string devicePath_;
    int lastError_ = 0;
};

}  // namespace durarodi
