// Cell texts of the history window's channel and summary tables, shared with the exports.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "history/HistoryStore.h"
#include "settings/UnitTable.h"

namespace durarodi {

// Channel table columns.
enum ChannelColumn : int {
    kColumnChannel = 0,     // "通道%d"
    kColumnType = 1,        // type name
    kColumnSelected = 2,    // value at the chart cursor
    kColumnUnit = 3,        // unit text
    kColumnRecordTime = 4,  // time of the cursor row
    kColumnMaximum = 5,
    kColumnMinimum = 6,
    kColumnAverage = 7,
    kColumnAlarmUpper = 8,
    kColumnAlarmLower = 9,
    kColumnRangeUpper = 10,
    kColumnRangeLower = 11,
};
inline constexpr int kChannelColumnCount = 12;
using ChannelRowTexts = std::array<std::string, kChannelColumnCount>;

// What the maximum, minimum and average cells show for a channel without valid samples:
// "0.0" when the table is filled after a download or a file open, the empty text after a
// statistics pass over the view window (zoom, drag, query).
enum class StatisticsFill { ZeroWhenNoValid, EmptyWhenNoValid };

// No cursor row: columns 2 and 4 stay empty.
inline constexpr int kNoCursorRow = -1;

// "通道%d" of channelNumber + 1.
std::string channelNameText(int channelNumber);
// The type name of a code; codes outside 0..27 give the empty text.
std::string channelTypeText(int typeCode);
// Column title of a channel in the data list and the exports' column header: name(unit).
std::string channelColumnTitle(const std::string& name, const std::string& unit);

// The twelve cells of the channel at `channelIndex` (position in store.channels). A cursorRow in
// 0..sampleCount-1 fills column 2 ("%.1f" or "ERR") and column 4 (the row's local time).
ChannelRowTexts channelRowTexts(const HistoryStore& store, size_t channelIndex, UnitTable& units,
                                StatisticsFill fill, int cursorRow = kNoCursorRow);
// One row per channel, in store order, without cursor cells.
std::vector<ChannelRowTexts> channelTableTexts(const HistoryStore& store, UnitTable& units,
                                               StatisticsFill fill);

// Summary table.
enum SummaryColumn : int {
    kSummaryDevice = 0,    // "设备号"
    kSummarySource = 1,    // "数据来源"
    kSummaryChannels = 2,  // "通道数"
    kSummaryInterval = 3,  // "记录间隔"
    kSummaryRows = 4,      // "数据总数"
    kSummaryStart = 5,     // "曲线开始时间"
    kSummaryEnd = 6,       // "曲线结束时间"
};
inline constexpr int kSummaryColumnCount = 7;
using SummaryRowTexts = std::array<std::string, kSummaryColumnCount>;

enum class DataSource { Download, File };  // "下载", "文件"

std::string dataSourceText(DataSource source);
// The device number: the eight serialNumber characters, up to the first zero byte (a number of
// fewer than eight characters is zero-padded), decoded from GBK.
std::string deviceNumberText(const DeviceParameterBlock& params);
// The summary row. Start and end are "%04d-%02d-%02d %02d:%02d:%02d" of rows 0 and
// sampleCount-1, empty when there are no rows.
SummaryRowTexts summaryRowTexts(const HistoryStore& store, const DeviceParameterBlock& params,
                                DataSource source);

}  // namespace durarodi
