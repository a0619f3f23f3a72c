// A serial link that refuses to open once the session's running job has been cancelled.
#pragma once

#include <atomic>

#include "device/SerialLink.h"

namespace durarodi {

// Decorates the session's link. Every transaction raises the transfer flag at its start, so a
// cancel that lands between two transactions of a job would be undone by the next one; the gate
// closes the port to every transaction of a cancelled job instead (open fails, nothing is sent,
// the transaction ends at once with the port failure). The transfer flag is this link's own:
// the session's transactor sets and clears it here, and the waits of the inner link are handed it.
class GateLink : public SerialLink {
public:
    explicit GateLink(SerialLink& inner) : inner_(inner) {}

    // Set by the session thread before each job; cleared again between jobs.
    void setClosed(bool closed) { closed_.store(closed); }
    bool closed() const { return closed_.load(); }

    bool open(int portNumber, int baudRate, char parity, int dataBits, int stopBits) override {
        if (closed_.load())
            return false;
        return inner_.open(portNumber, baudRate, parity, dataBits, stopBits);
    }
    int bytesAvailable() override { return inner_.bytesAvailable(); }
    int read(int maxCount, uint8_t* destination) override {
        return inner_.read(maxCount, destination);
    }
    int write(const uint8_t* bytes, int length) override { return inner_.write(bytes, length); }
    void close() override { inner_.close(); }
    bool waitReadable(int milliseconds, const TransferFlag& flag, Clock& clock) override {
        return inner_.waitReadable(milliseconds, flag, clock);
    }

private:
    SerialLink& inner_;
    std::atomic<bool> closed_{false};
};

}  // namespace durarodi
