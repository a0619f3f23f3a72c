// A serial link that writes everything passing through it to the protocol trace.
#pragma once

#include "device/SerialLink.h"
#include "device/TraceLog.h"

namespace durarodi {

// Decorates another link: every call goes to `inner` unchanged, and opens, writes, reads with
// bytes and closes are written to `log`. The transaction's transfer-enabled flag is this link's
// own (the transactor sets and clears it here). Only put in place when a trace is asked for, so
// an untraced link pays nothing.
class TraceLink : public SerialLink {
public:
    TraceLink(SerialLink& inner, TraceLog& log) : inner_(inner), log_(log) {}

    bool open(int portNumber, int baudRate, char parity, int dataBits, int stopBits) override;
    int bytesAvailable() override { return inner_.bytesAvailable(); }
    int read(int maxCount, uint8_t* destination) override;
    int write(const uint8_t* bytes, int length) override;
    void close() override;
    bool waitReadable(int milliseconds, const TransferFlag& flag, Clock& clock) override {
        return inner_.waitReadable(milliseconds, flag, clock);
    }

private:
    SerialLink& inner_;
    TraceLog& log_;
};

}  // namespace durarodi
