// Cuts the byte stream the program sends into request frames, resynchronising on the start byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace durarodi {

// A request is 3C 00 code lenHi lenLo payload... checksum 3E with len = payload + 2 and the
// checksum the byte sum of everything before it. Anything else is skipped one byte at a time: a
// start byte that does not begin a valid frame is dropped and the search goes on after it, so
// junk, a damaged frame or a frame cut short never swallows the request that follows.
class RequestFramer {
public:
    // The longest request the logger takes (write text fields: 60 payload bytes + 7).
    static constexpr size_t kMaxRequestLength = 67;

    // Adds received bytes and returns the complete, valid requests now found, in order.
    std::vector<std::vector<uint8_t>> feed(std::span<const uint8_t> bytes);

    // True while the buffer holds the beginning of a frame still waiting for its remaining bytes.
    bool hasPartial() const { return !buffer_.empty(); }

    // Gives up the partial frame (the line went quiet before it was complete): drops its start
    // byte and returns whatever valid requests the rest of the buffer holds.
    std::vector<std::vector<uint8_t>> expirePartial();

    // Bytes thrown away so far (junk, damaged frames, expired partials).
    size_t discardedBytes() const { return discarded_; }

private:
    std::vector<std::vector<uint8_t>> scan();

    std::vector<uint8_t> buffer_;
    size_t discarded_ = 0;
};

}  // namespace durarodi
