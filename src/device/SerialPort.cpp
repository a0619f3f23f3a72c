// The real serial link over SerialDevice, COM numbers resolved through the port map.
#include "device/SerialPort.h"

#include <cerrno>

#include "platform/PortMap.h"

namespace durarodi {

SerialPort::~SerialPort() {
    close();
}

bool SerialPort::failOpen(int errorNumber) {
    device_.close();
    lastError_ = errorNumber;
    return false;
}

bool SerialPort::open(int portNumber, int baudRate, char parity, int dataBits, int stopBits) {
    close();
    devicePath_.clear();
    if (portNumber < 1 || portNumber > 256) {
        return failOpen(EINVAL);
    }
    devicePath_ = portMap().devicePath(portNumber);
    if (devicePath_.empty()) {
        return failOpen(ENOENT);
    }
    if (!device_.open(devicePath_)) {
        return failOpen(device_.lastError());
    }
    if (!device_.configure(baudRate, parity, dataBits, stopBits)) {
        return failOpen(device_.lastError());
    }
    // A pseudo-terminal has no modem lines; a port that cannot raise RTS still talks.
    device_.raiseRts();
    // Stale input from before this attempt must not be taken for the answer. A failed flush
    // leaves at worst old bytes that the frame checks reject.
    device_.purge();
    lastError_ = 0;
    return true;
}

int SerialPort::bytesAvailable() {
    return device_.isOpen() ? device_.bytesQueued() : 0;
}

int SerialPort::read(int maxCount, uint8_t* destination) {
    if (!device_.isOpen()) {
        return 0;
    }
    return device_.read(destination, maxCount);
}

int SerialPort::write(const uint8_t* bytes, int length) {
    if (!device_.isOpen()) {
        lastError_ = EBADF;
        return 0;
    }
    const int written = device_.write(bytes, length, kWriteTimeoutMs);
    if (written < length) {
        lastError_ = device_.lastError();
    }
    return written;
}

bool SerialPort::waitReadable(int milliseconds, const TransferFlag& flag, Clock& clock) {
    return clock.waitReadable(device_.lineHandle(), milliseconds, flag);
}

void SerialPort::close() {
    device_.close();
}

}  // namespace durarodi
