// The start, end and middle labels under the chart.
#include "views/TimeLabels.h"

#include <algorithm>

#include "platform/LocalTime.h"

namespace durarodi {

int64_t middleTime(int64_t start, int64_t end) {
    // In 128 bits the difference cannot overflow, and start + difference / 2 lies between start
    // and end, so it fits 64 bits again.
    __extension__ using Wide = __int128;
    const Wide middle = Wide{start} + (Wide{end} - Wide{start}) / 2;
    return middle < start ? start : static_cast<int64_t>(middle);
}

TimeLabelTexts refreshTimeLabels(const HistoryStore& store) {
    const int rows = std::min(store.sampleCount, static_cast<int>(store.sampleTimes.size()));
    if (store.sampleCount <= 0 || rows <= 0)
        return {};
    const int first = std::clamp(store.viewFirst, 0, rows - 1);
    const int last = std::clamp(store.viewLast, 0, rows - 1);
    const int64_t start = store.sampleTimes[static_cast<size_t>(first)];
    const int64_t end = store.sampleTimes[static_cast<size_t>(last)];
    return {formatDateTime(start), formatDateTime(end), formatDateTime(middleTime(start, end))};
}

}  // namespace durarodi
