// Arbitrary bytes as a record file: the reader must refuse or accept without reading outside the
// image, accept only what the writer would write back byte for byte, and leave the caller's
// record set alone when it refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "device/DeviceParameterBlock.h"
#include "history/ByteSink.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"

namespace {

using namespace durarodi;

void require(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HistoryStore store;
    DeviceParameterBlock params{};
    params.channelCount = 1;
    params.channelList[0] = 3;
    store.loadChannels(params);
    const double sentinel = 12.5;
    store.appendRow(77, &sentinel, 1);

    const OpenStatus status = readRecordBytes(data, size, store, params);
    if (status != OpenStatus::Opened) {
        require(store.sampleCount == 1 && store.sampleTimes.size() == 1 &&
                store.sampleTimes[0] == 77 && store.channels.size() == 1 &&
                store.channels[0].samples[0] == sentinel && params.channelCount == 1 &&
                params.channelList[0] == 3);
        return 0;
    }
    require(params.channelCount <= kMaxChannels);
    require(store.channels.size() == params.channelCount);
    require(store.sampleCount >= 0 &&
            store.sampleTimes.size() == static_cast<size_t>(store.sampleCount));
    for (const ChannelRecord& channel : store.channels)
        require(channel.samples.size() == static_cast<size_t>(store.sampleCount));
    require(recordFileSize(store.sampleCount, store.channelCount,
                           static_cast<int64_t>(store.breakpoints.size())) == size);
    for (int row = -1; row <= store.sampleCount; ++row)
        (void)store.isBreakpoint(row);

    StringSink sink;
    require(writeRecordFile(sink, store, params));
    require(sink.bytes.size() == size && std::memcmp(sink.bytes.data(), data, size) == 0);
    return 0;
}
