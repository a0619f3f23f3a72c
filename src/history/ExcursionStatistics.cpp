// One pass per channel over a window: counts, extremes, sum, kinetic temperature and the runs
// outside the alarm band.
#include "history/ExcursionStatistics.h"

#include <algorithm>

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

ChannelExcursions measure(const HistoryStore& store, const DeviceParameterBlock& params,
                          UnitTable& units, size_t index, RowWindow window,
                          double activationEnergy, const std::vector<int>& breaks) {
    const ChannelRecord& c = store.channels[index];
    ChannelExcursions out;
    out.channelNumber = c.channelNumber;
    out.unit = units.unitText(c.unitCode);
    out.alarmOn = channelAlarmOn(params, c.channelNumber);
    out.alarmLower = c.alarmLower;
    out.alarmUpper = c.alarmUpper;

    const int available = std::min(store.sampleCount,
                                   static_cast<int>(std::min(c.samples.size(),
                                                             store.sampleTimes.size())));
    const int first = std::max(window.first, 0);
    const int last = std::min(window.last, available - 1);
    out.rows = std::max(last - first + 1, 0);
    MeanKineticTemperature kinetic(temperatureScaleOf(out.unit), activationEnergy);
    const bool temperature = temperatureScaleOf(out.unit) != TemperatureScale::None;

    const double* v = c.samples.data();
    const double upper = c.alarmUpper, lower = c.alarmLower;
    auto nextBreak = std::lower_bound(breaks.begin(), breaks.end(), first);
    int run = 0, longest = 0, outsideRows = 0;
    double sum = 0;
    for (int r = first; r <= last; ++r) {
        if (nextBreak != breaks.end() && *nextBreak == r) {
            run = 0;
            ++nextBreak;
        }
        const double value = v[r];
        if (value == kErrValue) {
            run = 0;
            continue;
        }
        if (out.validRows == 0) {
            out.minimum = out.maximum = value;
        } else {
            out.minimum = std::min(out.minimum, value);
            out.maximum = std::max(out.maximum, value);
        }
        ++out.validRows;
        sum += value;
        if (temperature)
            kinetic.add(value);
        if (!out.alarmOn)
            continue;
        const bool high = value > upper, low = value < lower;
        out.above += high;
        out.below += low;
        if (!high && !low) {
            run = 0;
            continue;
        }
        // A row counts once even where limits set the wrong way round make it both.
        ++outsideRows;
        if (run++ == 0)
            ++out.events;
        longest = std::max(longest, run);
        if (!out.firstExcursion)
            out.firstExcursion = store.sampleTimes[static_cast<size_t>(r)];
    }
    if (out.validRows > 0) {
        out.mean = sum / out.validRows;
        out.meanKinetic = kinetic.result();
    }
    out.outsideSeconds = outsideRows * intervalSeconds(store);
    out.longestSeconds = longest * intervalSeconds(store);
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
    return measure(store, params, units, index, window, activationEnergy,
                   sortedBreakpoints(store));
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
