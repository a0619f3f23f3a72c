// Statistics of the view window and the texts of the channel table's statistics columns.
#pragma once

#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "views/MinMaxIndex.h"

namespace durarodi {

// The channel table's "最大值", "最小值" and "平均值" cells of one channel.
struct StatisticsTexts {
    std::string maximum, minimum, average;
    friend bool operator==(const StatisticsTexts&, const StatisticsTexts&) = default;
};

// For each channel (at most kMaxChannels) over rows viewFirst..viewLast: validCount = rows whose
// sample is not the no-value mark, maxValue / minValue their extremes, avgValue their mean. A
// window without a valid sample (also one with viewFirst > viewLast) leaves validCount 0 and
// maxValue = minValue = avgValue = 0 instead of dividing by zero. The index, when given and
// current, saves reading whole blocks; the results are the same either way. The caller holds
// storeLock; the returned texts are for the table, to be written after releasing it.
std::vector<StatisticsTexts> recomputeWindowStatistics(HistoryStore& store,
                                                       const MinMaxIndex* index = nullptr);

// The texts of the current statistics: "%.1f" of each value, or three empty texts for a channel
// whose validCount is below 1.
std::vector<StatisticsTexts> windowStatisticsTexts(const HistoryStore& store);

}  // namespace durarodi
