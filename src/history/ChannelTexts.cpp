// Channel and summary table cell texts.
#include "history/ChannelTexts.h"

#include <cstdio>
#include <ctime>

#include "history/NumberText.h"
#include "platform/LocalTime.h"
#include "platform/TextCodec.h"

namespace durarodi {
namespace {

// Only the count decides. With validCount 0, any stored extreme or mean is ignored: a
// ZeroWhenNoValid table shows "0.0" and an EmptyWhenNoValid table shows an empty cell.
std::string statisticsText(const ChannelRecord& channel, double value, StatisticsFill fill) {
    if (channel.validCount < 1)
        return fill == StatisticsFill::ZeroWhenNoValid ? std::string("0.0") : std::string();
    return oneDecimalText(value);
}

// Builds the summary's start and end times through splitLocalTime. When the split fails, the
// zero-initialised fields print as 0000-00-00 00:00:00.
std::string summaryTimeText(int64_t seconds) {
    std::tm fields{};
    const bool ok = splitLocalTime(seconds, fields);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d",
                  ok ? fields.tm_year + 1900 : 0, ok ? fields.tm_mon + 1 : 0, fields.tm_mday,
                  fields.tm_hour, fields.tm_min, fields.tm_sec);
    return text;
}

}  // namespace

std::string channelNameText(int channelNumber) {
    // Channel numbers are zero-based in the record, so channelNumber 0 shows as "通道1".
    return "通道" + std::to_string(channelNumber + 1);
}

std::string channelTypeText(int typeCode) {
    return std::string(channelTypeName(typeCode));
}

std::string channelColumnTitle(const std::string& name, const std::string& unit) {
    return name + "(" + unit + ")";
}

ChannelRowTexts channelRowTexts(const HistoryStore& store, size_t channelIndex, UnitTable& units,
                                StatisticsFill fill, int cursorRow) {
    ChannelRowTexts cells;
    // An index past the channel list gives twelve empty cells instead of reading out of range.
    if (channelIndex >= store.channels.size())
        return cells;
    const ChannelRecord& channel = store.channels[channelIndex];
    cells[kColumnChannel] = channelNameText(channel.channelNumber);
    cells[kColumnType] = channelTypeText(channel.typeCode);
    cells[kColumnUnit] = units.unitText(channel.unitCode);
    // The cursor row must lie inside sampleCount and inside both the channel's samples and the
    // time list, either of which may be shorter. kNoCursorRow (-1) fails the first test, so both
    // cursor cells stay empty.
    if (cursorRow >= 0 && cursorRow < store.sampleCount &&
        static_cast<size_t>(cursorRow) < channel.samples.size() &&
        static_cast<size_t>(cursorRow) < store.sampleTimes.size()) {
        const auto row = static_cast<size_t>(cursorRow);
        cells[kColumnSelected] = sampleValueText(channel.samples[row]);
        cells[kColumnRecordTime] = formatDateTime(store.sampleTimes[row]);
    }
    cells[kColumnMaximum] = statisticsText(channel, channel.maxValue, fill);
    cells[kColumnMinimum] = statisticsText(channel, channel.minValue, fill);
    cells[kColumnAverage] = statisticsText(channel, channel.avgValue, fill);
    cells[kColumnAlarmUpper] = oneDecimalText(channel.alarmUpper);
    cells[kColumnAlarmLower] = oneDecimalText(channel.alarmLower);
    cells[kColumnRangeUpper] = oneDecimalText(channel.rangeUpper);
    cells[kColumnRangeLower] = oneDecimalText(channel.rangeLower);
    return cells;
}

std::vector<ChannelRowTexts> channelTableTexts(const HistoryStore& store, UnitTable& units,
                                               StatisticsFill fill) {
    std::vector<ChannelRowTexts> rows;
    rows.reserve(store.channels.size());
    for (size_t i = 0; i < store.channels.size(); ++i)
        rows.push_back(channelRowTexts(store, i, units, fill));
    return rows;
}

std::string dataSourceText(DataSource source) {
    return source == DataSource::Download ? "下载" : "文件";
}

std::string deviceNumberText(const DeviceParameterBlock& params) {
    // The whole fixed-size field goes to the decoder with its size, since an eight-character
    // number fills it with no zero byte.
    return gbkToUtf8(params.serialNumber, sizeof params.serialNumber);
}

SummaryRowTexts summaryRowTexts(const HistoryStore& store, const DeviceParameterBlock& params,
                                DataSource source) {
    SummaryRowTexts cells;
    cells[kSummaryDevice] = deviceNumberText(params);
    cells[kSummarySource] = dataSourceText(source);
    cells[kSummaryChannels] = std::to_string(store.channelCount);
    cells[kSummaryInterval] = std::to_string(store.recordInterval);
    cells[kSummaryRows] = std::to_string(store.sampleCount);
    // Start and end need sampleCount stored times. The end is read at index sampleCount - 1, not
    // at the list's back, so with sampleCount 3 and five stored times it is sampleTimes[2].
    if (store.sampleCount > 0 &&
        store.sampleTimes.size() >= static_cast<size_t>(store.sampleCount)) {
        cells[kSummaryStart] = summaryTimeText(store.sampleTimes.front());
        cells[kSummaryEnd] =
            summaryTimeText(store.sampleTimes[static_cast<size_t>(store.sampleCount) - 1]);
    }
    return cells;
}

}  // namespace durarodi
