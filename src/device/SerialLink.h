// What a transaction needs of a serial port: open, poll, wait for bytes, read, write, close.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/Clock.h"
#include "device/TransferFlag.h"

namespace durarodi {

// SerialPort is the real implementation; tests substitute scripted ports.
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

    // The fast link's wait: until bytes may be waiting, `milliseconds` have passed, or `flag` is
    // cleared (false then, true otherwise). It may return early with nothing new; callers check
    // bytesAvailable() and their deadline again. The waiting itself is `clock`'s, so a test
    // clock never sleeps. A link with a descriptor to watch passes it on; the default, for links
    // without one, waits the clock's short tick.
    virtual bool waitReadable(int milliseconds, const TransferFlag& flag, Clock& clock) {
        return clock.waitReadable(kNoLine, milliseconds, flag);
    }

    // Set to 1 by every transaction at its start; any thread clears it to abort the running one,
    // which also wakes the transaction from whatever wait it is in.
    TransferFlag transferEnabled{1};
};

// Reads at most `limit` of the link's queued bytes into `buffer` after its first `received`
// bytes, never past the buffer's end, without waiting. Returns the count read; a poll that finds
// bytes but cannot read any counts as empty, so a link that keeps reporting bytes it never
// delivers cannot hold a polling loop forever.
inline size_t readQueued(SerialLink& link, std::span<uint8_t> buffer, size_t received,
                         size_t limit) {
    const int available = link.bytesAvailable();
    if (available <= 0 || received >= buffer.size())
        return 0;
    const size_t wanted =
        std::min({static_cast<size_t>(available), limit, buffer.size() - received});
    if (wanted == 0)
        return 0;
    const int got = link.read(static_cast<int>(wanted), buffer.data() + received);
    return got <= 0 ? 0 : std::min(static_cast<size_t>(got), wanted);
}

}  // namespace durarodi
