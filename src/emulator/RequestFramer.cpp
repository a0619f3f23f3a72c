// Request framing with resynchronisation on the 0x3C start byte.
#include "emulator/RequestFramer.h"

#include <algorithm>

#include "device/Frame.h"

namespace durarodi {

std::vector<std::vector<uint8_t>> RequestFramer::feed(std::span<const uint8_t> bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return scan();
}

// Drops only the first buffered byte, which is the stalled frame's start byte, and then rescans. A
// real frame that begins inside the dropped one is still found.
std::vector<std::vector<uint8_t>> RequestFramer::expirePartial() {
    if (buffer_.empty())
        return {};
    buffer_.erase(buffer_.begin());
    ++discarded_;
    return scan();
}

std::vector<std::vector<uint8_t>> RequestFramer::scan() {
    std::vector<std::vector<uint8_t>> frames;
    size_t pos = 0;
    while (true) {
        auto start = std::find(buffer_.begin() + static_cast<std::ptrdiff_t>(pos), buffer_.end(),
                               kRequestStart);
        size_t at = static_cast<size_t>(start - buffer_.begin());
        // Every byte skipped on the way to the next start byte is counted as discarded.
        discarded_ += at - pos;
        pos = at;
        if (pos == buffer_.size())
            break;
        const size_t available = buffer_.size() - pos;
        // Byte 1 is always 0x00; checking it early stops a stray 0x3C from waiting for bytes.
        if (available >= 2 && buffer_[pos + 1] != 0x00) {
            ++pos;
            ++discarded_;
            continue;
        }
        // Below five bytes the length field is not complete yet, so the scan waits for more input.
        if (available < 5)
            break;
        // The length is big-endian: 00 02 means an empty payload and a frame of 7 bytes in all.
        const size_t length = static_cast<size_t>(buffer_[pos + 3]) << 8 | buffer_[pos + 4];
        const size_t total = length + 5;
        // A length below 2 cannot cover the checksum and the end byte.
        if (length < 2 || total > kMaxRequestLength) {
            ++pos;
            ++discarded_;
            continue;
        }
        if (available < total)
            break;
        std::span<const uint8_t> frame(buffer_.data() + pos, total);
        if (frame[total - 1] != kRequestEnd ||
            frame[total - 2] != frameChecksum(frame.first(total - 2))) {
            ++pos;
            ++discarded_;
            continue;
        }
        frames.emplace_back(frame.begin(), frame.end());
        pos += total;
    }
    // Only the bytes that were consumed or skipped are erased; a frame still waiting for bytes
    // stays at the front for the next feed.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
    return frames;
}

}  // namespace durarodi
