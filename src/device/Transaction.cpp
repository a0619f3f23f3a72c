// The fixed-length and the block transaction: open, write, wait, poll, close, check, retry.
#include "device/Transaction.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "device/FastAttempt.h"
#include "device/Frame.h"

namespace durarodi {

namespace {

// What one polling phase of an attempt needs: the link, the clock, the buffer being filled.
struct Poller {
    SerialLink& link;
    Clock& clock;
    std::span<uint8_t> buffer;
    int attemptLimit;
    size_t received = 0;

    bool enabled() const { return link.transferEnabled.load() != 0; }
    // A pause between polls; cut short when the transfer is aborted.
    void pause(int milliseconds) { clock.waitMs(milliseconds, link.transferEnabled); }

    // Reads at most `limit` queued bytes after what was received; returns the count read.
    size_t readSome(size_t limit) {
        const size_t count = readQueued(link, buffer, received, limit);
        received += count;
        return count;
    }

    // Polls until `target` bytes are in, A empty polls have passed or the flag is cleared.
    // Each read takes at most `perReadLimit - received` bytes (never past the buffer); a read
    // that leaves the target unreached is followed by 50 ms, an empty poll by 100 ms.
    void pollUntil(size_t target, size_t perReadLimit) {
        int emptyPolls = 0;
        while (received < target && emptyPolls < attemptLimit && enabled()) {
            const size_t limit = perReadLimit > received ? perReadLimit - received : 0;
            if (readSome(limit) > 0) {
                if (received < target)
                    pause(kPieceWaitMs);
            } else {
                ++emptyPolls;
                pause(kEmptyPollWaitMs);
            }
        }
    }
};

bool openLink(SerialLink& link, const LineSettings& line) {
    return link.open(line.portNumber, line.baudRate, line.parity, line.dataBits, line.stopBits);
}

// Steps 3.3 to 3.6 of an attempt of the fixed-length transaction, after a successful open:
// write, first wait, poll for exactly response.size() bytes, close, check.
bool fixedAttempt(SerialLink& link, Clock& clock, std::span<const uint8_t> request,
                  std::span<uint8_t> response, int attemptLimit) {
    if (link.write(request.data(), static_cast<int>(request.size())) <= 0) {
        link.close();
        return false;
    }
    Poller poller{link, clock, response, attemptLimit};
    poller.pause(kFirstWaitMs);
    poller.pollUntil(response.size(), response.size());
    link.close();
    return poller.received == response.size() && checkResponse(response, request[2]);
}

// The same for the block transaction: the header poll, the announced length T, the body poll.
// A header announcing more than the buffer holds (M), or less than a whole frame (7), fails the
// attempt, so the body is never read past M.
bool blockAttempt(SerialLink& link, Clock& clock, int firstWaitMs, std::span<const uint8_t> request,
                  std::span<uint8_t> buffer, int attemptLimit, size_t& total) {
    if (link.write(request.data(), static_cast<int>(request.size())) <= 0) {
        link.close();
        return false;
    }
    Poller poller{link, clock, buffer, attemptLimit};
    poller.pause(firstWaitMs);
    // The header poll may take more than the header in one read, up to the buffer's end.
    poller.pollUntil(kResponseHeaderLength, buffer.size());
    if (poller.received < kResponseHeaderLength || !poller.enabled()) {
        link.close();
        return false;
    }
    total = announcedFrameLength(buffer);
    if (total < kFrameOverhead || total > buffer.size()) {
        link.close();
        return false;
    }
    poller.pause(kPieceWaitMs);
    poller.pollUntil(total, total);
    link.close();
    return poller.received >= total && checkResponse(buffer.first(total), request[2]);
}

// The attempt loop both forms share. `attempt` runs one attempt after a successful open and
// closes the link itself. Returns 0 on a valid response, else -2 or -3.
template <typename Attempt>
int runAttempts(SerialLink& link, const LineSettings& line, std::span<uint8_t> buffer,
                Attempt attempt) {
    const int attemptLimit = line.attemptLimit;
    if (attemptLimit <= 0)
        return kNoValidResponse;
    int attempts = 0;
    while (link.transferEnabled.load() != 0) {
        std::memset(buffer.data(), 0, 4);
        if (!openLink(link, line))
            return kPortFailed;
        if (attempt(attemptLimit))
            break;
        if (++attempts >= attemptLimit)
            return kNoValidResponse;
    }
    return attempts < attemptLimit && link.transferEnabled.load() != 0 ? kTransactionOk
                                                                       : kNoValidResponse;
}

}  // namespace

Transactor::Transactor(SerialLink& link, Clock& clock, LineSource lineSource)
    : link_(link), clock_(clock), lineSource_(std::move(lineSource)) {}

void Transactor::abort() {
    link_.transferEnabled.store(0);
}

// A request or response too short to be a frame counts as a missing buffer: the command code is
// request byte 2, and no response below 7 bytes could pass the checks.
int Transactor::transaction(std::span<const uint8_t> request, std::span<uint8_t> response) {
    std::lock_guard<std::mutex> guard(lock_);
    // The flag is raised only once this transaction holds the lock, so an abort aimed at the
    // running transaction is not undone by one that is waiting for its turn.
    link_.transferEnabled.store(1);
    if (request.size() < kFrameOverhead || response.size() < kFrameOverhead)
        return finish(request, kMissingBuffer);
    const LineSettings line = lineSource_ ? lineSource_() : LineSettings{};
    return finish(request, runAttempts(link_, line, response, [&](int attemptLimit) {
                      return line.fastLink
                                 ? fastFixedAttempt(link_, clock_, request, response, kFirstWaitMs,
                                                    attemptLimit)
                                 : fixedAttempt(link_, clock_, request, response, attemptLimit);
                  }));
}

int Transactor::blockTransaction(int firstWaitMs, std::span<const uint8_t> request,
                                 std::span<uint8_t> buffer) {
    std::lock_guard<std::mutex> guard(lock_);
    link_.transferEnabled.store(1);
    if (request.size() < kFrameOverhead || buffer.size() < kFrameOverhead)
        return finish(request, kMissingBuffer);
    const LineSettings line = lineSource_ ? lineSource_() : LineSettings{};
    size_t total = 0;
    const int result = runAttempts(link_, line, buffer, [&](int attemptLimit) {
        return line.fastLink
                   ? fastBlockAttempt(link_, clock_, firstWaitMs, request, buffer, attemptLimit,
                                      total)
                   : blockAttempt(link_, clock_, firstWaitMs, request, buffer, attemptLimit, total);
    });
    return finish(request, result == kTransactionOk ? static_cast<int>(total) : result);
}

int Transactor::finish(std::span<const uint8_t> request, int result) {
    if (outcomeHook_)
        outcomeHook_(request.size() > 2 ? request[2] : 0, result);
    return result;
}

}  // namespace durarodi
