// The chart's three time labels: the start, end and middle of the view window.
#pragma once

#include <cstdint>
#include <string>

#include "history/HistoryStore.h"

namespace durarodi {

struct TimeLabelTexts {
    std::string start, end, middle;
    friend bool operator==(const TimeLabelTexts&, const TimeLabelTexts&) = default;
};

// start + (end - start) / 2 in whole seconds, truncating, computed without overflow; when that
// falls below start (end before start) the start is used.
int64_t middleTime(int64_t start, int64_t end);

// Times of viewFirst and viewLast and their middle, "%d-%02d-%02d %02d:%02d:%02d" in local time;
// all three empty when the store has no rows. The caller holds storeLock.
TimeLabelTexts refreshTimeLabels(const HistoryStore& store);

}  // namespace durarodi
