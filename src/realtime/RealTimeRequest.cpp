// Decoding the live values and taking one reading through the transaction.
#include "realtime/RealTimeRequest.h"

#include <algorithm>
#include <vector>

#include "device/Transaction.h"

namespace durarodi {

// Copies a value for each of the live.count entries even when the frame turns out short, but
// copies the record count only when the whole frame was read. The caller decides whether a partial
// result is kept.
bool decodeRealTimeResponse(std::span<const uint8_t> frame, int channelCount,
                            RealTimeReading& reading) {
    LiveValues live;
    const bool whole = decodeLiveValues(frame, channelCount, live);
    for (size_t i = 0; i < static_cast<size_t>(live.count); ++i)
        reading.values[i] = live.present[i] ? live.tenths[i] / 10.0 : kNoValue;
    if (whole)
        reading.recordCount = live.recordCount;
    return whole;
}

RealTimeReading readRealTimeValues(Transactor& transactor, int channelCount, int64_t now) {
    RealTimeReading reading;
    reading.time = now;
    // The buffer is zero-filled at the length the answer should have for this channel count.
    std::vector<uint8_t> response(static_cast<size_t>(realTimeResponseLength(channelCount)), 0);
    if (transactor.transaction(kRealTimeRequest, response) != kTransactionOk)
        return reading;
    // Decoding goes into a copy, so a short frame returns the untouched reading, with every value
    // kNoValue and ok false, rather than a half-filled one.
    RealTimeReading decoded = reading;
    if (!decodeRealTimeResponse(response, channelCount, decoded))
        return reading;
    decoded.ok = true;
    return decoded;
}

// With start 0 and interval 1000: now 2500 gives (2 + 1) x 1000 = 3000, and now 3000 gives 4000,
// so a tick equal to now is skipped too. A now before start gives the first tick.
int64_t nextTickAfter(int64_t start, int64_t interval, int64_t now) {
    if (now < start)
        return start + interval;
    return start + ((now - start) / interval + 1) * interval;
}

}  // namespace durarodi
