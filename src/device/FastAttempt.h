// The fast link's attempts: write the request, then wait for the line's bytes instead of
// sleeping the protocol's waits, and stop as soon as the whole answer is in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/Clock.h"
#include "device/SerialLink.h"

namespace durarodi {

// Between two polls of a fast link that cannot wait for its line's bytes (the real port wakes
// when they arrive instead).
inline constexpr int kFastPollMs = kReadableTickMs;

// When a fast attempt gives up: never before the protocol's own pacing would. A paced attempt on
// a silent line ends after its first wait W and A empty polls of 100 ms; one that has received
// bytes ends at most 50 ms + 100 ms (the time until its next poll, at worst) + A x 100 ms after
// the last bytes arrived. So the fast attempt waits until W + A x 100 ms after its request, and
// at least 150 + A x 100 ms after the last bytes it received, whichever is later.
class FastDeadline {
public:
    FastDeadline(Clock& clock, int firstWaitMs, int attemptLimit);
    void bytesArrived();
    bool passed() const;
    // Whole milliseconds until the deadline, rounded up (0 once it has passed).
    int remainingMs() const;

private:
    Clock& clock_;
    Clock::TimePoint deadline_;
    Clock::Duration quietAfterBytes_;
};

// The fixed-length attempt after a successful open: the same request, the same count of bytes
// read (never more than response.size()), the same checks and the link closed before them, as
// the paced attempt. True on a valid response.
bool fastFixedAttempt(SerialLink& link, Clock& clock, std::span<const uint8_t> request,
                      std::span<uint8_t> response, int firstWaitMs, int attemptLimit);

// The block attempt likewise: the header (5 bytes, a read may take up to the buffer's end), the
// announced length T (a header announcing more than the buffer or less than a frame fails the
// attempt), then the body up to T. `total` receives T.
bool fastBlockAttempt(SerialLink& link, Clock& clock, int firstWaitMs,
                      std::span<const uint8_t> request, std::span<uint8_t> buffer, int attemptLimit,
                      size_t& total);

}  // namespace durarodi
