// Row selection of the time-range query and its effect on window, statistics and limits.
#include "views/TimeQuery.h"

#include <algorithm>

namespace durarodi {

const char* checkQueryRange(int64_t start, int64_t end) {
    // Equal start and end times are accepted.
    return start > end ? kQueryRangeMessage : nullptr;
}

QueryRows findQueryRows(const HistoryStore& store, int64_t start, int64_t end) {
    const int rows = std::min(store.sampleCount, static_cast<int>(store.sampleTimes.size()));
    const int64_t* t = store.sampleTimes.data();
    // If no row reaches start, first stays at the last row. With no rows it becomes -1, which the
    // return raises to 0.
    int first = rows - 1;
    for (int r = 0; r < rows; ++r) {
        if (t[r] >= start) {
            first = r;
            break;
        }
    }
    int last = 0;
    for (int r = rows - 1; r >= 0; --r) {
        if (t[r] <= end) {
            last = r;
            break;
        }
    }
    // For example, times 10, 20, 30 with start 15 and end 18 give first 1 and last 0, so first >
    // last.
    return {std::max(first, 0), std::min(last, store.sampleCount - 1)};
}

bool applyTimeQuery(HistoryStore& store, int64_t start, int64_t end,
                    std::vector<StatisticsTexts>* texts, const MinMaxIndex* index) {
    // This return happens before the window is touched, so a store without rows keeps its view.
    if (store.sampleCount <= 0 || store.sampleTimes.empty())
        return false;
    const QueryRows rows = findQueryRows(store, start, end);
    store.viewFirst = rows.first;
    store.viewLast = rows.last;
    // The statistics must be recomputed first, because the limits below read the new validCount,
    // maxValue and minValue.
    std::vector<StatisticsTexts> statistics = recomputeWindowStatistics(store, index);
    const int channels = std::min<int>(store.channelCount, static_cast<int>(store.channels.size()));
    for (int j = 0; j < channels; ++j) {
        ChannelRecord& c = store.channels[static_cast<size_t>(j)];
        if (c.validCount < 1)
            continue;
        // For example, maxValue 80 with rangeUpper 100 gives 85, and minValue 2 with rangeLower 0
        // gives 1.5.
        const double upper = std::min(c.maxValue + kQueryHeadroomAbove, c.rangeUpper);
        const double lower = std::max(c.minValue - kQueryHeadroomBelow, c.rangeLower);
        if (upper == lower)
            continue;
        c.displayUpper = upper;
        c.displayLower = lower;
    }
    // The texts are moved out only when the caller asked for them.
    if (texts != nullptr)
        *texts = std::move(statistics);
    return true;
}

}  // namespace durarodi
