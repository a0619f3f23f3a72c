// Decoding the live values and taking one reading through the transaction.
#include "realtime/RealTimeRequest.h"

#include <algorithm>
#include <vector>

#include "device/Transaction.h"

namespace durarodi {

namespace {
constexpr size_t kFirstValue = 6;
constexpr uint8_t kNoValueHigh = 0x80;
constexpr uint8_t kNoValueLow = 0x01;
}  // namespace

int realTimeResponseLength(int channelCount) {
    return 2 * std::clamp(channelCount, 0, kMaxChannels) + 12;
}

bool decodeRealTimeResponse(std::span<const uint8_t> frame, int channelCount,
                            RealTimeReading& reading) {
    if (frame.size() < 5)
        return false;
    const size_t announced = frame[4];
    const size_t limit = static_cast<size_t>(std::clamp(channelCount, 0, kMaxChannels));
    size_t offset = kFirstValue;
    size_t taken = 0;
    // A pair must lie wholly inside the frame, before the checksum and end byte.
    while (offset + 1 < announced && taken < limit && offset + 2 + 2 <= frame.size()) {
        const uint8_t high = frame[offset];
        const uint8_t low = frame[offset + 1];
        if (high == kNoValueHigh && low == kNoValueLow)
            reading.values[taken] = kNoValue;
        else
            reading.values[taken] = static_cast<int16_t>(high << 8 | low) / 10.0;
        ++taken;
        offset += 2;
    }
    if (offset + 4 + 2 > frame.size())
        return false;
    std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(offset), 4,
                reading.recordCount.begin());
    return true;
}

RealTimeReading readRealTimeValues(Transactor& transactor, int channelCount, int64_t now) {
    RealTimeReading reading;
    reading.time = now;
    std::vector<uint8_t> response(static_cast<size_t>(realTimeResponseLength(channelCount)), 0);
    if (transactor.transaction(kRealTimeRequest, response) != kTransactionOk)
        return reading;
    RealTimeReading decoded = reading;
    if (!decodeRealTimeResponse(response, channelCount, decoded))
        return reading;
    decoded.ok = true;
    return decoded;
}

int64_t nextTickAfter(int64_t start, int64_t interval, int64_t now) {
    if (now < start)
        return start + interval;
    return start + ((now - start) / interval + 1) * interval;
}

}  // namespace durarodi
