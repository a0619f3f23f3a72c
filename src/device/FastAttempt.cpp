// The fast link's attempts, woken by the line's bytes.
#include "device/FastAttempt.h"

#include <algorithm>

#include "device/Frame.h"
#include "device/Transaction.h"

namespace durarodi {

namespace {

// The state of one attempt: `received` counts the bytes already in `buffer`, and the deadline
// moves later as bytes arrive.
struct FastPoller {
    SerialLink& link;
    Clock& clock;
    std::span<uint8_t> buffer;
    FastDeadline deadline;
    size_t received = 0;

    bool enabled() const { return link.transferEnabled.load() != 0; }

    // One poll: reads at most `limit - received` queued bytes (never past the buffer).
    void readSome(size_t limit) {
        if (limit <= received)
            return;
        // The count read is added to `received`; a poll that finds nothing leaves the deadline
        // where it is.
        const size_t count = readQueued(link, buffer, received, limit - received);
        if (count == 0)
            return;
        received += count;
        deadline.bytesArrived();
    }

    // Reads until `target` bytes are in, the deadline has passed or the flag is cleared. Between
    // reads it waits for the line's bytes, at most until the deadline; the wait ends early when
    // the flag is cleared.
    void pollUntil(size_t target, size_t perReadLimit) {
        while (received < target && enabled()) {
            readSome(perReadLimit);
            // Checked right after a read, so a read that completes the target, or one made once
            // time is up, ends without another wait.
            if (received >= target || deadline.passed())
                return;
            // The wait's result is not used; the loop condition checks the flag again before the
            // next read.
            link.waitReadable(deadline.remainingMs(), link.transferEnabled, clock);
        }
    }
};

// A write that reports no bytes closes the link and fails the attempt before any reading.
bool writeRequest(SerialLink& link, std::span<const uint8_t> request) {
    if (link.write(request.data(), static_cast<int>(request.size())) > 0)
        return true;
    link.close();
    return false;
}

}  // namespace

// The first deadline is firstWaitMs (negative counts as 0) plus attemptLimit times
// kEmptyPollWaitMs. After bytes arrive, the quiet time allowed is kPieceWaitMs plus attemptLimit +
// 1 times kEmptyPollWaitMs.
FastDeadline::FastDeadline(Clock& clock, int firstWaitMs, int attemptLimit)
    : clock_(clock),
      deadline_(clock.now() + std::chrono::milliseconds(std::max(0, firstWaitMs) +
                                                        attemptLimit * kEmptyPollWaitMs)),
      quietAfterBytes_(std::chrono::milliseconds(kPieceWaitMs + kEmptyPollWaitMs +
                                                 attemptLimit * kEmptyPollWaitMs)) {}

void FastDeadline::bytesArrived() {
    // The max means arriving bytes can only push the deadline later, never earlier.
    deadline_ = std::max(deadline_, clock_.now() + quietAfterBytes_);
}

bool FastDeadline::passed() const {
    return clock_.now() >= deadline_;
}

int FastDeadline::remainingMs() const {
    const Clock::Duration left = deadline_ - clock_.now();
    if (left <= Clock::Duration::zero())
        return 0;
    // Rounds up, so 0.4 ms left gives 1 and not 0, which would end the next wait before it starts.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

bool fastFixedAttempt(SerialLink& link, Clock& clock, std::span<const uint8_t> request,
                      std::span<uint8_t> response, int firstWaitMs, int attemptLimit) {
    if (!writeRequest(link, request))
        return false;
    FastPoller poller{link, clock, response, FastDeadline(clock, firstWaitMs, attemptLimit)};
    poller.pollUntil(response.size(), response.size());
    // The link is closed after every attempt, whether it succeeds or fails.
    link.close();
    // Success needs the full expected length and a response that passes checkResponse against
    // request byte 2.
    return poller.received == response.size() && checkResponse(response, request[2]);
}

bool fastBlockAttempt(SerialLink& link, Clock& clock, int firstWaitMs,
                      std::span<const uint8_t> request, std::span<uint8_t> buffer, int attemptLimit,
                      size_t& total) {
    if (!writeRequest(link, request))
        return false;
    FastPoller poller{link, clock, buffer, FastDeadline(clock, firstWaitMs, attemptLimit)};
    // The first pass may read past the header, up to the buffer's size, and those bytes count
    // toward the frame.
    poller.pollUntil(kResponseHeaderLength, buffer.size());
    if (poller.received < kResponseHeaderLength || !poller.enabled()) {
        link.close();
        return false;
    }
    total = announcedFrameLength(buffer);
    // An announced length shorter than the framing or longer than the buffer fails the attempt.
    if (total < kFrameOverhead || total > buffer.size()) {
        link.close();
        return false;
    }
    poller.pollUntil(total, total);
    link.close();
    // Uses >= because the first pass may already have read more than the announced total; only the
    // first `total` bytes are checked.
    return poller.received >= total && checkResponse(buffer.first(total), request[2]);
}

}  // namespace durarodi
