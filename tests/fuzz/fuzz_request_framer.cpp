// Arbitrary bytes from the program's side of the line: the emulator's framer must only ever hand
// out complete, valid requests, whatever junk or pieces arrive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/Frame.h"
#include "emulator/RequestFramer.h"

namespace {

void checkRequests(const std::vector<std::vector<uint8_t>>& requests) {
    for (const auto& r : requests) {
        if (r.size() < durarodi::kFrameOverhead ||
            r.size() > durarodi::RequestFramer::kMaxRequestLength)
            std::abort();
        if (r.front() != durarodi::kRequestStart || r.back() != durarodi::kRequestEnd)
            std::abort();
        const size_t announced = (size_t{r[3]} << 8 | r[4]) + 5;
        if (announced != r.size())
            std::abort();
        if (durarodi::frameChecksum(std::span(r).first(r.size() - 2)) != r[r.size() - 2])
            std::abort();
    }
}

}  // namespace

// Byte 0 sets the piece size the stream is fed in (1..256); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t piece = size_t{data[0]} + 1;
    std::span<const uint8_t> stream(data + 1, size - 1);
    durarodi::RequestFramer framer;
    while (!stream.empty()) {
        const size_t n = std::min(piece, stream.size());
        checkRequests(framer.feed(stream.first(n)));
        stream = stream.subspan(n);
    }
    while (framer.hasPartial())
        checkRequests(framer.expirePartial());
    return 0;
}
