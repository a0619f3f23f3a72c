// The excursion statistics as texts: table cells, the CSV, and readable lines with durations in
// days, hours, minutes and seconds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/ExcursionStatistics.h"

namespace durarodi {

enum ExcursionColumn : int {
    kExcursionChannel = 0,  // "通道%d"
    kExcursionUnit,         // unit text
    kExcursionAlarmLower,   // "%.1f", empty with the alarm off
    kExcursionAlarmUpper,   // "%.1f", empty with the alarm off
    kExcursionRows,         // rows in the window
    kExcursionValidRows,    // rows with a reading
    kExcursionMinimum,      // "%.1f", empty without readings (also maximum, mean)
    kExcursionMaximum,
    kExcursionMean,
    kExcursionMeanKinetic,  // "%.1f" for ℃ and ℉ channels with readings, else empty
    kExcursionAbove,        // from here on empty with the alarm off
    kExcursionBelow,
    kExcursionOutsideSeconds,
    kExcursionEvents,
    kExcursionLongestSeconds,
    kExcursionFirstTime,  // "YYYY-MM-DD hh:mm:ss", empty without an excursion
};
inline constexpr int kExcursionColumnCount = 16;
using ExcursionRowTexts = std::array<std::string, kExcursionColumnCount>;

inline constexpr std::array<std::string_view, kExcursionColumnCount> kExcursionColumnTitles{
    "通道",         "单位",     "报警下限",     "报警上限",       "记录数",       "有效记录",
    "最小值",       "最大值",   "平均值",       "平均动力学温度", "高于上限记录", "低于下限记录",
    "超限时长(秒)", "超限事件", "最长超限(秒)", "首次超限时间"};

inline constexpr const char* kExcursionWindowTitle = "超限统计";
inline constexpr const char* kExcursionCopyCaption = "复制";

ExcursionRowTexts excursionRowTexts(const ChannelExcursions& channel);

// The CSV: the titles line, then one line per channel in the given order; fields joined by
// commas, lines ended by "\n". A field holding a comma, a quote or a line end (only a unit text
// from the configuration can) is quoted, its quotes doubled.
std::string excursionCsv(const std::vector<ChannelExcursions>& table);

// "2天3小时4分5秒" (every part shown, days unbounded).
std::string durationText(int64_t seconds);

// The figures as readable lines, a block per channel; durations as durationText, with the
// seconds after them.
std::string excursionReadableText(const std::vector<ChannelExcursions>& table);

}  // namespace durarodi
