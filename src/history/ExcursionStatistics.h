// Excursion statistics of a record set's window: per channel the counts, extremes, mean, mean
// kinetic temperature and the rows and runs outside the alarm band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "history/HistoryStore.h"
#include "history/MeanKineticTemperature.h"
#include "settings/UnitTable.h"

namespace durarodi {

// Rows first..last, both inclusive; empty when first > last.
struct RowWindow {
    int first = 0, last = -1;
    int rows() const { return last >= first ? last - first + 1 : 0; }
};

// The view window viewFirst..viewLast, limited to the rows the store has.
RowWindow viewRowWindow(const HistoryStore& store);

// One channel's figures over a window.
//
// The band is alarmLower..alarmUpper, limits included: a valid reading strictly above the upper
// limit counts as above, strictly below the lower one as below. A run is a stretch of
// consecutive rows that are all outside the band; a no-value row or a row inside ends it, and a
// breakpoint row (the first after a gap in the record set) starts a new one. Durations are rows
// times the record interval. Everything about the band is left at zero when the alarm is off.
struct ChannelExcursions {
    int channelNumber = 0;  // the logger's 0-based index ("通道%d" of +1)
    std::string unit;
    bool alarmOn = false;
    double alarmLower = 0, alarmUpper = 0;
    int rows = 0;                               // rows in the window
    int validRows = 0;                          // rows with a reading (not the no-value mark)
    double minimum = 0, maximum = 0, mean = 0;  // over the valid readings; 0 without any
    std::optional<double> meanKinetic;          // ℃ and ℉ channels with readings, in the unit
    int above = 0, below = 0;
    int64_t outsideSeconds = 0;             // rows outside the band x record interval
    int events = 0;                         // runs outside the band
    int64_t longestSeconds = 0;             // rows of the longest run x record interval
    std::optional<int64_t> firstExcursion;  // time of the first row outside the band
};

// Whether the record set's parameter block has the alarm of a logger channel on.
bool channelAlarmOn(const DeviceParameterBlock& params, int channelNumber);

// The figures of the channel at position `index` of store.channels over `window` (limited to the
// rows the store has). activationEnergy is dH in kJ/mol. The caller keeps writers of the store
// away (storeLock, or no worker running).
ChannelExcursions channelExcursions(const HistoryStore& store, const DeviceParameterBlock& params,
                                    UnitTable& units, size_t index, RowWindow window,
                                    double activationEnergy = kDefaultActivationEnergy);

// Every channel of the store, in store order.
std::vector<ChannelExcursions> excursionStatistics(
    const HistoryStore& store, const DeviceParameterBlock& params, UnitTable& units,
    RowWindow window, double activationEnergy = kDefaultActivationEnergy);

}  // namespace durarodi
