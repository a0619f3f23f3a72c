// The time-range query: which rows a start and end time select, and what the query changes.
#pragma once

#include <cstdint>
#include <vector>

#include "history/HistoryStore.h"
#include "views/MinMaxIndex.h"
#include "views/WindowStatistics.h"

namespace durarodi {

inline constexpr char kQueryRangeMessage[] = "起始时间不能大于结束时间";
inline constexpr double kQueryHeadroomAbove = 5.0;
inline constexpr double kQueryHeadroomBelow = 0.5;

// The message to show for a start after the end, or nullptr when the range can be queried.
const char* checkQueryRange(int64_t start, int64_t end);

struct QueryRows {
    int first = 0, last = 0;
    friend bool operator==(const QueryRows&, const QueryRows&) = default;
};

// first = the first row whose time is >= start (the last row if none is); last = the last row
// whose time is <= end (row 0 if none is); then last is limited to the last row and first
// raised to 0. Rows are scanned in order, so times that run backwards after a breakpoint select
// exactly what a scan from each end selects. A range between two rows gives first > last.
// Needs at least one row.
QueryRows findQueryRows(const HistoryStore& store, int64_t start, int64_t end);

// Applies a query to a store with rows (returns false, changing nothing, without): the window
// becomes findQueryRows, the statistics are recomputed over it, and each channel's limits become
// maxValue + 5 (at most rangeUpper) and minValue - 0.5 (at least rangeLower). A channel without
// a valid sample in the window, or whose new limits would be equal, keeps its limits. The texts
// of the statistics columns come back in `texts`. The caller holds storeLock.
bool applyTimeQuery(HistoryStore& store, int64_t start, int64_t end,
                    std::vector<StatisticsTexts>* texts = nullptr,
                    const MinMaxIndex* index = nullptr);

}  // namespace durarodi
