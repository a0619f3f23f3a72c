// What a transaction needs of a serial port: open, poll, read queued bytes, write, close.
#pragma once

#include <cstdint>

#include "device/TransferFlag.h"

namespace durarodi {

// CSerialPort is the real implementation; tests substitute scripted ports.
class SerialLink {
public:
    virtual ~SerialLink() = default;

    // Opens port 1..256 with the given line settings; false on any failure.
    virtual bool open(int portNumber, int baudRate, char parity, int dataBits, int stopBits) = 0;
    // Bytes waiting in the input queue; 0 when closed.
    virtual int bytesAvailable() = 0;
    // Copies at most maxCount already queued bytes; never waits for the line; 0 when closed.
    virtual int read(int maxCount, uint8_t* destination) = 0;
    // One blocking write of the whole request; returns the count accepted.
    virtual int write(const uint8_t* bytes, int length) = 0;
    virtual void close() = 0;

    // Set to 1 by every transaction at its start; any thread clears it to abort the running one,
    // which also wakes the transaction from whatever wait it is in.
    TransferFlag transferEnabled{1};
};

}  // namespace durarodi
