// Arbitrary bytes as the logger's answer: the response checks and both transactions must stay
// inside their buffers whatever arrives.
//
// Input layout: byte 0 steers the run (bits 0..3: bytes per poll - 1, 0 = all at once;
// bits 4..7: the buffer capacity, from 7 to 600 bytes), the rest is what the line delivers on
// every attempt.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "device/Clock.h"
#include "device/Frame.h"
#include "device/SerialLink.h"
#include "device/Transaction.h"

namespace {

using namespace durarodi;

// Delivers the input in fixed pieces, afresh after every open; never sleeps.
class ReplayLink : public SerialLink {
public:
    ReplayLink(std::span<const uint8_t> bytes, size_t piece) : bytes_(bytes), piece_(piece) {}

    bool open(int, int, char, int, int) override {
        delivered_ = 0;
        consumed_ = 0;
        return true;
    }
    int bytesAvailable() override {
        const size_t step = piece_ == 0 ? bytes_.size() : piece_;
        delivered_ = std::min(bytes_.size(), delivered_ + step);
        return static_cast<int>(delivered_ - consumed_);
    }
    int read(int maxCount, uint8_t* destination) override {
        const size_t count = std::min(static_cast<size_t>(maxCount), delivered_ - consumed_);
        std::memcpy(destination, bytes_.data() + consumed_, count);
        consumed_ += count;
        return static_cast<int>(count);
    }
    int write(const uint8_t*, int length) override { return length; }
    void close() override {}

private:
    std::span<const uint8_t> bytes_;
    size_t piece_;
    size_t delivered_ = 0;
    size_t consumed_ = 0;
};

class NoClock : public Clock {
public:
    void sleepMs(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t control = data[0];
    const std::span<const uint8_t> answer(data + 1, size - 1);

    for (uint8_t code : {uint8_t{0x1A}, uint8_t{0x02}, answer.size() > 2 ? answer[2] : uint8_t{0}})
        checkResponse(answer, code);
    announcedFrameLength(answer);

    const size_t piece = control & 0x0F;
    const size_t capacity = 7 + (control >> 4) * 593 / 15;  // 7 .. 600
    ReplayLink link(answer, piece);
    NoClock clock;
    Transactor transactor(link, clock, [] { return LineSettings{.attemptLimit = 3}; });
    const uint8_t request[9] = {0x3C, 0x00, 0x1A, 0x00, 0x04, 0x00, 0x01, 0x5B, 0x3E};

    // Heap buffers of exactly the capacity, so any byte written past it is caught.
    std::unique_ptr<uint8_t[]> block(new uint8_t[capacity]);
    const int length = transactor.blockTransaction(300, request, {block.get(), capacity});
    if (length > static_cast<int>(capacity))
        __builtin_trap();
    if (length > 0 && !checkResponse({block.get(), static_cast<size_t>(length)}, 0x1A))
        __builtin_trap();

    std::unique_ptr<uint8_t[]> fixed(new uint8_t[capacity]);
    if (transactor.transaction(request, {fixed.get(), capacity}) == kTransactionOk &&
        !checkResponse({fixed.get(), capacity}, 0x1A))
        __builtin_trap();
    return 0;
}
