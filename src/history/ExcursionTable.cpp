// Cells, CSV and readable lines of the excursion statistics.
#include "history/ExcursionTable.h"

#include <cstdio>

#include "history/ChannelTexts.h"
#include "history/NumberText.h"
#include "platform/LocalTime.h"

namespace durarodi {
namespace {

// Returns the text unchanged unless it holds a comma, a quote, a CR or an LF. Otherwise it wraps
// the text in quotes and doubles each inner quote, so a"b,c becomes "a""b,c".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

// Cells that do not apply stay empty strings: the alarm limits and all band figures when the alarm
// is off, minimum, maximum and mean without valid rows, and the mean kinetic temperature when
// absent. The CSV and the readable lines both build on these cells, so changing which cells are
// empty changes both outputs.
ExcursionRowTexts excursionRowTexts(const ChannelExcursions& c) {
    ExcursionRowTexts t;
    t[kExcursionChannel] = channelNameText(c.channelNumber);
    t[kExcursionUnit] = c.unit;
    if (c.alarmOn) {
        t[kExcursionAlarmLower] = oneDecimalText(c.alarmLower);
        t[kExcursionAlarmUpper] = oneDecimalText(c.alarmUpper);
    }
    t[kExcursionRows] = std::to_string(c.rows);
    t[kExcursionValidRows] = std::to_string(c.validRows);
    // Without valid rows, the 0 in minimum, maximum and mean is only the field default and must
    // not be shown as a reading.
    if (c.validRows > 0) {
        t[kExcursionMinimum] = oneDecimalText(c.minimum);
        t[kExcursionMaximum] = oneDecimalText(c.maximum);
        t[kExcursionMean] = oneDecimalText(c.mean);
    }
    if (c.meanKinetic)
        t[kExcursionMeanKinetic] = oneDecimalText(*c.meanKinetic);
    if (c.alarmOn) {
        t[kExcursionAbove] = std::to_string(c.above);
        t[kExcursionBelow] = std::to_string(c.below);
        t[kExcursionOutsideSeconds] = std::to_string(c.outsideSeconds);
        t[kExcursionEvents] = std::to_string(c.events);
        t[kExcursionLongestSeconds] = std::to_string(c.longestSeconds);
        // An alarm that is on but never crossed leaves firstExcursion empty, so this cell can be
        // empty even when the other band cells are filled.
        if (c.firstExcursion)
            t[kExcursionFirstTime] = formatDateTime(*c.firstExcursion);
    }
    return t;
}

// Builds the header from kExcursionColumnTitles, then one row per channel built from
// excursionRowTexts. Every row has kExcursionColumnCount fields, empty ones included, so the
// columns stay aligned.
std::string excursionCsv(const std::vector<ChannelExcursions>& table) {
    std::string csv;
    for (int k = 0; k < kExcursionColumnCount; ++k) {
        if (k > 0)
            csv += ',';
        // Titles are written without csvField; the shown titles hold no comma, quote or line end.
        csv += kExcursionColumnTitles[static_cast<size_t>(k)];
    }
    csv += '\n';
    for (const ChannelExcursions& channel : table) {
        const ExcursionRowTexts cells = excursionRowTexts(channel);
        for (int k = 0; k < kExcursionColumnCount; ++k) {
            if (k > 0)
                csv += ',';
            csv += csvField(cells[static_cast<size_t>(k)]);
        }
        csv += '\n';
    }
    return csv;
}

// Splits the seconds by integer division. For example, 183845 gives 2 days (172800) with 11045
// left, then 3 hours with 245 left, then 4 minutes and 5 seconds: "2天3小时4分5秒". C++ division
// truncates toward zero, so a negative count yields parts that are zero or negative.
std::string durationText(int64_t seconds) {
    char text[96];
    std::snprintf(text, sizeof text, "%lld天%d小时%d分%d秒",
                  static_cast<long long>(seconds / 86400), static_cast<int>(seconds % 86400 / 3600),
                  static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60));
    return text;
}

std::string excursionReadableText(const std::vector<ChannelExcursions>& table) {
    std::string out;
    // Shows "-" for a cell left empty by excursionRowTexts, so that no label is followed by
    // nothing.
    const auto orDash = [](const std::string& text) {
        return text.empty() ? std::string("-") : text;
    };
    for (const ChannelExcursions& c : table) {
        const ExcursionRowTexts t = excursionRowTexts(c);
        // The previous block already ends with '\n', so this extra one leaves a blank line between
        // channels.
        if (!out.empty())
            out += '\n';
        out += t[kExcursionChannel] + "  单位：" + orDash(t[kExcursionUnit]) + '\n';
        out += "  记录数：" + t[kExcursionRows] + "  有效记录：" + t[kExcursionValidRows] + '\n';
        out += "  最小值：" + orDash(t[kExcursionMinimum]) + "  最大值：" +
               orDash(t[kExcursionMaximum]) + "  平均值：" + orDash(t[kExcursionMean]) + '\n';
        // The unit comes from c.unit directly, because the cell holds only the number.
        if (!t[kExcursionMeanKinetic].empty())
            out += "  平均动力学温度：" + t[kExcursionMeanKinetic] + c.unit + '\n';
        // With the alarm off, every band cell is empty, so a single line replaces all the band
        // lines.
        if (!c.alarmOn) {
            out += "  报警：关闭\n";
            continue;
        }
        out += "  报警下限：" + t[kExcursionAlarmLower] + "  报警上限：" + t[kExcursionAlarmUpper] +
               '\n';
        out += "  高于上限记录：" + t[kExcursionAbove] + "  低于下限记录：" + t[kExcursionBelow] +
               '\n';
        // The same duration appears twice: once split by durationText, and once as the raw seconds
        // cell.
        out += "  超限时长：" + durationText(c.outsideSeconds) + " (" +
               t[kExcursionOutsideSeconds] + "秒)\n";
        out += "  超限事件：" + t[kExcursionEvents] + "  最长超限：" +
               durationText(c.longestSeconds) + " (" + t[kExcursionLongestSeconds] + "秒)\n";
        // The alarm may be on without any excursion, and then the time cell is empty.
        out += "  首次超限时间：" + orDash(t[kExcursionFirstTime]) + '\n';
    }
    return out;
}

}  // namespace durarodi
