// Rings and parameter blocks for the real-time tests, built from their public fields.
#pragma once

#include <initializer_list>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "platform/LocalTime.h"
#include "realtime/RealTimeRing.h"

namespace durarodi::testing {

inline const int64_t kFirstReading = makeLocalTime(2024, 3, 5, 7, 8, 9);

// A block listing the given 0-based channels, each with a range of -40.0 .. 85.0 (℃) except
// where `ranges` says otherwise.
inline DeviceParameterBlock blockWithChannels(std::initializer_list<int> numbers) {
    DeviceParameterBlock b{};
    for (int c : numbers) {
        b.enabledChannels = static_cast<uint8_t>(b.enabledChannels | 1u << c);
        b.channelType[c] = 1;
        b.channelUnit[c] = 1;
        putLe16s(b.rangeLower[c], -400);
        putLe16s(b.rangeUpper[c], 850);
    }
    deriveChannelList(b);
    return b;
}

// A reading at kFirstReading + index seconds with the given values (the rest without value).
inline RealTimeReading reading(int index, std::initializer_list<double> values, bool ok = true) {
    RealTimeReading r;
    r.time = kFirstReading + index;
    r.ok = ok;
    size_t k = 0;
    for (double v : values)
        r.values[k++] = v;
    return r;
}

// A ring over channels with range 0 .. 100 (so y = h - v h / 100), readings of `series` (one
// vector per channel, all the same length) one second apart.
inline void fillRing(RealTimeRing& ring, std::initializer_list<int> numbers,
                     const std::vector<std::vector<double>>& series) {
    ring.clear();
    for (int c : numbers) {
        RealTimeChannel ch;
        ch.channelNumber = c;
        ch.unitCode = 1;
        ch.rangeLower = 0;
        ch.rangeUpper = 100;
        ch.colour = realTimeColour(c);
        ch.values.fill(kNoValue);
        ring.channels.push_back(ch);
    }
    const size_t count = series.empty() ? 0 : series[0].size();
    for (size_t i = 0; i < count; ++i) {
        RealTimeReading r;
        r.time = kFirstReading + static_cast<int64_t>(i);
        r.ok = true;
        for (size_t k = 0; k < series.size(); ++k)
            r.values[k] = series[k][i];
        ring.storeReading(r);
    }
}

}  // namespace durarodi::testing
