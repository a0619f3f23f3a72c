// Arbitrary bytes as a history block: decoding must stay inside the frame, never store more rows
// than expected, and keep the store's arrays and statistics consistent.
//
// Input layout: byte 0 channel count (mod 9), byte 1 expected rows, byte 2 record interval in
// seconds, the rest the frame (at most 600 bytes, decoded twice as two blocks).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "device/DeviceParameterBlock.h"
#include "history/HistoryStore.h"

namespace {

using namespace durarodi;

void require(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    DeviceParameterBlock params{};
    params.enabledChannels = static_cast<uint8_t>((1u << (data[0] % 9)) - 1);
    deriveChannelList(params);
    putBe32(params.recordInterval, data[2]);
    const int expected = data[1];
    const size_t length = std::min<size_t>(size - 3, 600);
    // A buffer of exactly the frame's length, so a read past it is caught.
    std::unique_ptr<uint8_t[]> frame(new uint8_t[length > 0 ? length : 1]);
    if (length > 0)
        std::memcpy(frame.get(), data + 3, length);

    HistoryStore store;
    store.loadChannels(params);
    require(store.prepareRows(expected));
    for (int block = 0; block < 2; ++block)
        store.decodeHistoryBlock(frame.get(), static_cast<int>(length), expected);
    store.finishStatistics();

    require(store.sampleCount <= expected);
    require(store.sampleTimes.size() == static_cast<size_t>(store.sampleCount));
    require(std::is_sorted(store.breakpoints.begin(), store.breakpoints.end()));
    for (int row : store.breakpoints)
        require(row > 0 && row < store.sampleCount && store.isBreakpoint(row));
    for (const ChannelRecord& channel : store.channels) {
        require(channel.samples.size() == static_cast<size_t>(store.sampleCount));
        int valid = 0;
        for (double v : channel.samples) {
            if (v == kErrValue)
                continue;
            ++valid;
            require(v >= -3276.8 && v <= 3276.7 && v >= channel.minValue && v <= channel.maxValue);
        }
        require(valid == channel.validCount);
    }
    if (store.sampleCount > 0)
        require(store.viewLast == store.sampleCount - 1);
    return 0;
}
