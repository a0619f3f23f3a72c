// One request, one validated response: the fixed-length and the block transaction with retries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

#include "device/Clock.h"
#include "device/SerialLink.h"

namespace durarodi {

// Line settings read afresh by every transaction. The attempt limit bounds both the attempts of
// one transaction and the empty polls inside one attempt.
struct LineSettings {
    int portNumber = 0;
    int baudRate = 115200;
    char parity = 'n';
    int dataBits = 8;
    int stopBits = 1;
    int attemptLimit = 3;
};

// Result codes. The fixed-length transaction returns kTransactionOk; the block transaction returns
// the positive frame length on success.
inline constexpr int kTransactionOk = 0;
inline constexpr int kMissingBuffer = -1;
inline constexpr int kPortFailed = -2;
inline constexpr int kNoValidResponse = -3;

inline constexpr int kFirstWaitMs = 200;      // after the request, ordinary transactions
inline constexpr int kPieceWaitMs = 50;       // after a read that did not complete the frame
inline constexpr int kEmptyPollWaitMs = 100;  // after a poll that found nothing

// Runs transactions on one serial link. Only one transaction runs at a time: each call holds the
// transactor's lock for its whole length, so callers on different threads take turns.
// Every wait of a transaction (the first wait, the pause after a piece, the pause after an empty
// poll) is the clock's waitMs on the link's transfer flag: abort() ends a transaction at once,
// whatever first wait it was given.
class Transactor {
public:
    using LineSource = std::function<LineSettings()>;

    Transactor(SerialLink& link, Clock& clock, LineSource lineSource);

    // Fixed-length response of response.size() bytes. Returns 0, -1, -2 or -3; a request or
    // response shorter than a frame (7 bytes) counts as missing (-1).
    int transaction(std::span<const uint8_t> request, std::span<uint8_t> response);

    // Response whose length T the response announces (bytes 3..4 + 5); buffer.size() is the
    // capacity M. A header announcing more than M, or less than a frame (7), fails the
    // attempt. Returns T or -1, -2, -3.
    int blockTransaction(int firstWaitMs, std::span<const uint8_t> request,
                         std::span<uint8_t> buffer);

    // Clears the link's transfer-enabled flag: the running transaction wakes from its wait and
    // ends with -3. Safe from any thread.
    void abort();

    SerialLink& link() { return link_; }

private:
    SerialLink& link_;
    Clock& clock_;
    LineSource lineSource_;
    std::mutex lock_;
};

}  // namespace durarodi
