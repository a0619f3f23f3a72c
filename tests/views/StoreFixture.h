// Record sets for the view tests, built by filling the store's public fields directly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "history/HistoryStore.h"
#include "platform/LocalTime.h"

namespace durarodi::testing {

// A channel with the given range as its display limits and no alarm lines inside it.
inline ChannelRecord makeChannel(int number, double lower, double upper) {
    ChannelRecord c;
    c.channelNumber = number;
    c.unitCode = 1;
    c.colour = channelColour(number);
    c.rangeLower = c.displayLower = lower;
    c.rangeUpper = c.displayUpper = upper;
    c.alarmUpper = upper;
    c.alarmLower = lower;
    return c;
}

// Rows one interval apart from `start`; values[j][r] is channel j's sample of row r. The window
// is every row.
inline void fillRows(HistoryStore& store, const std::vector<std::vector<double>>& values,
                     int64_t start = makeLocalTime(2024, 3, 5, 7, 8, 9), int interval = 60) {
    const size_t rows = values.empty() ? 0 : values[0].size();
    store.recordInterval = interval;
    store.sampleTimes.resize(rows);
    for (size_t r = 0; r < rows; ++r)
        store.sampleTimes[r] = start + static_cast<int64_t>(r) * interval;
    for (size_t j = 0; j < values.size(); ++j)
        store.channels[j].samples = values[j];
    store.sampleCount = static_cast<int>(rows);
    store.viewFirst = 0;
    store.viewLast = static_cast<int>(rows) - 1;
}

// A store of `channels` channels with range 0..100 and the given rows.
inline void makeStore(HistoryStore& store, const std::vector<std::vector<double>>& values,
                      int channels = -1) {
    if (channels < 0)
        channels = static_cast<int>(values.size());
    store.channels.clear();
    for (int j = 0; j < channels; ++j)
        store.channels.push_back(makeChannel(j, 0, 100));
    store.channelCount = channels;
    fillRows(store, values);
}

// Random walks with ERR readings and breakpoints (every `breakEvery` rows on average), for the
// comparisons between full and summarised drawing and between indexed and direct statistics.
inline void makeRandomStore(HistoryStore& store, int channels, int rows, unsigned seed,
                            double errChance = 0.002, int breakEvery = 5000) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::vector<double>> values(static_cast<size_t>(channels),
                                            std::vector<double>(static_cast<size_t>(rows)));
    for (int j = 0; j < channels; ++j) {
        double level = 20 + 10 * j;
        for (int r = 0; r < rows; ++r) {
            level += (unit(rng) - 0.5) * 4;
            level = std::clamp(level, -20.0, 120.0);
            const bool err = unit(rng) < errChance;
            // Values are tenths, as the logger sends them.
            values[static_cast<size_t>(j)][static_cast<size_t>(r)] =
                err ? kErrValue : static_cast<int>(level * 10) / 10.0;
        }
    }
    makeStore(store, values);
    for (size_t j = 0; j < store.channels.size(); ++j) {
        store.channels[j].rangeLower = store.channels[j].displayLower = -10;
        store.channels[j].rangeUpper = store.channels[j].displayUpper = 110;
        store.channels[j].alarmUpper = 90;
        store.channels[j].alarmLower = 5;
    }
    if (breakEvery > 0) {
        std::uniform_int_distribution<int> row(1, std::max(rows - 1, 1));
        for (int b = 0; b < rows / breakEvery + 1; ++b)
            store.breakpoints.push_back(row(rng));
        // A record file may list them in any order.
    }
}

}  // namespace durarodi::testing
