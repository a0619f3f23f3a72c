// One pass per channel over a window: counts, extremes, sum, kinetic temperature and the runs
// outside the alarm band.
#include "history/ExcursionStatistics.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace durarodi {
namespace {

// The breakpoints as an ascending list without repeats (a record file may keep them unsorted).
std::vector<int> sortedBreakpoints(const HistoryStore& store) {
    std::vector<int> breaks = store.breakpoints;
    if (!store.breakpointsAscending)
        std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

// The record interval in seconds. The store keeps the parameter block's unsigned 32-bit figure
// in an int; a figure above INT_MAX comes back as itself, not as a negative duration.
int64_t intervalSeconds(const HistoryStore& store) {
    return static_cast<int64_t>(static_cast<uint32_t>(store.recordInterval));
}

// Rows per chunk: both passes over a chunk find its samples in the first-level cache, so the
// samples come from memory once, while each pass stays a tight loop that keeps its figures in
// registers (one loop doing both runs out of them).
constexpr int kChunkRows = 2048;

// Valid count, extremes, sum in row order, and the kinetic temperature's readings.
struct ValuePass {
    int valid = 0;
    double sum = 0, minimum = HUGE_VAL, maximum = -HUGE_VAL;

    void run(const double* v, int from, int to, MeanKineticTemperature* kinetic) {
        int n = valid;
        double s = sum, low = minimum, high = maximum;
        for (int r = from; r <= to; ++r) {
            const double value = v[r];
            if (value == kErrValue)
                continue;
            low = std::min(low, value);
            high = std::max(high, value);
            s += value;
            ++n;
            if (kinetic != nullptr)
                kinetic->add(value);
        }
        valid = n;
        sum = s;
        minimum = low;
        maximum = high;
    }
};

// Rows above and below the band and the runs outside it; a no-value row or a row inside ends a
// run, a breakpoint row starts a new one. The state carries over from chunk to chunk.
struct BandPass {
    double lower = 0, upper = 0;
    int above = 0, below = 0, outsideRows = 0, events = 0;
    int run = 0, longest = 0, firstOutside = -1;

    void runRows(const double* v, int from, int to) {
        int up = above, down = below, outsideCount = outsideRows, starts = events;
        int current = run, most = longest;
        for (int r = from; r <= to; ++r) {
            const double value = v[r];
            // Without branches on the band: noisy readings near a limit cross it at random.
            // A row counts once even where limits set the wrong way round make it both.
            const bool valid = value != kErrValue;
            const bool high = valid && value > upper, low = valid && value < lower;
            const bool outside = high || low;
            up += high;
            down += low;
            outsideCount += outside;
            starts += outside && current == 0;
            current = outside ? current + 1 : 0;
            most = std::max(most, current);
            if (outside && firstOutside < 0)
                firstOutside = r;
        }
        above = up;
        below = down;
        outsideRows = outsideCount;
        events = starts;
        run = current;
        longest = most;
    }
};

ChannelExcursions measure(const HistoryStore& store, const DeviceParameterBlock& params,
                          UnitTable& units, size_t index, RowWindow window, double activationEnergy,
                          const std::vector<int>& breaks) {
    const ChannelRecord& c = store.channels[index];
    ChannelExcursions out;
    out.channelNumber = c.channelNumber;
    out.unit = units.unitText(c.unitCode);
    out.alarmOn = channelAlarmOn(params, c.channelNumber);
    out.alarmLower = c.alarmLower;
    out.alarmUpper = c.alarmUpper;

    const int available = std::min(
        store.sampleCount, static_cast<int>(std::min(c.samples.size(), store.sampleTimes.size())));
    const int first = std::max(window.first, 0);
    const int last = std::min(window.last, available - 1);
    out.rows = std::max(last - first + 1, 0);
    const TemperatureScale scale = temperatureScaleOf(out.unit);
    MeanKineticTemperature kinetic(scale, activationEnergy);
    MeanKineticTemperature* const kineticInput =
        scale != TemperatureScale::None ? &kinetic : nullptr;

    const double* v = c.samples.data();
    ValuePass values;
    BandPass band;
    band.lower = c.alarmLower;
    band.upper = c.alarmUpper;
    auto nextBreak = std::lower_bound(breaks.begin(), breaks.end(), first);
    for (int from = first; from <= last; from += kChunkRows) {
        const int to = std::min(last, from + kChunkRows - 1);
        values.run(v, from, to, kineticInput);
        if (!out.alarmOn)
            continue;
        // The band pass goes from breakpoint to breakpoint, each one ending the run before it.
        for (int at = from; at <= to;) {
            if (nextBreak != breaks.end() && *nextBreak == at) {
                band.run = 0;
                ++nextBreak;
            }
            const int stretchEnd =
                nextBreak != breaks.end() && *nextBreak <= to ? *nextBreak - 1 : to;
            band.runRows(v, at, stretchEnd);
            at = stretchEnd + 1;
        }
    }

    out.validRows = values.valid;
    if (values.valid > 0) {
        out.minimum = values.minimum;
        out.maximum = values.maximum;
        out.mean = values.sum / values.valid;
        out.meanKinetic = kinetic.result();
    }
    out.above = band.above;
    out.below = band.below;
    out.events = band.events;
    if (band.firstOutside >= 0)
        out.firstExcursion = store.sampleTimes[static_cast<size_t>(band.firstOutside)];
    out.outsideSeconds = band.outsideRows * intervalSeconds(store);
    out.longestSeconds = band.longest * intervalSeconds(store);
    return out;
}

}  // namespace

RowWindow viewRowWindow(const HistoryStore& store) {
    return {std::max(store.viewFirst, 0), std::min(store.viewLast, store.sampleCount - 1)};
}

bool channelAlarmOn(const DeviceParameterBlock& params, int channelNumber) {
    return channelNumber >= 0 && channelNumber < kMaxChannels &&
           params.alarmEnabled[channelNumber] == 1;
}

ChannelExcursions channelExcursions(const HistoryStore& store, const DeviceParameterBlock& params,
                                    UnitTable& units, size_t index, RowWindow window,
                                    double activationEnergy) {
    return measure(store, params, units, index, window, activationEnergy, sortedBreakpoints(store));
}

std::vector<ChannelExcursions> excursionStatistics(const HistoryStore& store,
                                                   const DeviceParameterBlock& params,
                                                   UnitTable& units, RowWindow window,
                                                   double activationEnergy) {
    const std::vector<int> breaks = sortedBreakpoints(store);
    const size_t count =
        std::min(static_cast<size_t>(std::max(store.channelCount, 0)), store.channels.size());
    std::vector<ChannelExcursions> table;
    table.reserve(count);
    for (size_t j = 0; j < count; ++j)
        table.push_back(measure(store, params, units, j, window, activationEnergy, breaks));
    return table;
}

}  // namespace durarodi
