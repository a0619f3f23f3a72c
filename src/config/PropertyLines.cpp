// The property panel's texts: every line of both branches, the refresh texts, device information.
#include "config/PropertyLines.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "settings/UnitTable.h"

namespace durarodi {

namespace {

// The format attribute lets GCC and Clang check each call's arguments against its pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// printf into a string. Only integer and text conversions go through here: they do not depend
// on the C locale that the Qt program sets from the environment.
std::string format(const char* pattern, ...) {
    char buffer[256];
    va_list args;
    va_start(args, pattern);
    // vsnprintf returns the untruncated length, so the min below keeps the string within what was
    // written; output beyond 255 bytes is cut.
    const int length = std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    // A negative length signals an encoding error; an empty string is returned.
    if (length < 0)
        return {};
    return std::string(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

// "%.1f" with a point whatever the locale: tenths / 10 with one decimal.
std::string oneDecimal(double value) {
    char buffer[64];
    // Fixed format with precision 1 rounds to one decimal: 12.34 gives "12.3".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

std::string timeText(const LoggerTime& t) {
    // The year byte counts from 2000, so 5 prints as 2005.
    return format("%04d-%02d-%02d %02d:%02d:%02d", 2000 + t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
}

PropertyLine line(std::string text) {
    // No children, collapsed, and the remembered tag left at its default.
    return PropertyLine{std::move(text), {}, false, {}};
}

PropertyLine withChild(std::string text, std::string child) {
    PropertyLine parent = line(std::move(text));
    parent.children.push_back(line(std::move(child)));
    // Expanded so the single child line shows under its parent.
    parent.expanded = true;
    return parent;
}

// Used for any source other than device or history: every label without a value, and both branches
// collapsed.
PropertyTree headingsOnly() {
    PropertyLine work = line("工作属性");
    for (const char* text : {"启动时间：", "用 户 名：", "标    题：", "存储容量：", "工作状态：",
                             "启动方式：", "停止方式：", "显示刷新：", "记录间隔：", "记录模式：",
                             "记录次数：", "剩余时间：", "停机原因："})
        work.children.push_back(line(text));
    PropertyLine channels = line("通道属性");
    for (const char* text :
         {"启动通道：", "通道类型：", "通道单位：", "通道报警使能：", "通道报警上限：",
          "通道报警下限：", "通道量程上限：", "通道量程下限："})
        channels.children.push_back(line(text));
    PropertyTree tree;
    tree.branches.push_back(std::move(work));
    tree.branches.push_back(std::move(channels));
    return tree;
}

PropertyLine startModeLine(const DeviceParameterBlock& b) {
    // Any start mode other than timed or manual reads as immediate start.
    switch (b.startMode) {
        case StartMode::Timed:
            return withChild("启动方式：定时启动", "定时启动时间：" + timeText(b.timedStartTime));
        case StartMode::Manual:
            return line("启动方式：手动启动");
        default:
            return line("启动方式：立即启动");
    }
}

PropertyLine stopModeLine(const DeviceParameterBlock& b) {
    // Any stop mode not listed, including manual, reads as manual stop.
    switch (b.stopMode) {
        case StopMode::MemoryFull:
            return line("停止方式：存储器满停止");
        case StopMode::Timed:
            return withChild("停止方式：定时停止", "定时停止时间：" + timeText(b.timedStopTime));
        case StopMode::FirstInFirstOut:
            return line("停止方式：先进先出");
        case StopMode::ByCount:
            return withChild("停止方式：按记录次数停止",
                             format("停止次数：%d", static_cast<int>(stopCountOf(b))));
        default:
            return line("停止方式：手动停止");
    }
}

PropertyLine workBranch(const DeviceParameterBlock& b, bool remember) {
    // With `remember` false the tag stays at its default, so only a device panel marks these three
    // lines.
    auto remembered = [remember](PropertyLine l, RememberedLine which) {
        if (remember)
            l.remembered = which;
        return l;
    };
    const uint32_t interval = recordIntervalOf(b);
    PropertyLine work = line("工作属性");
    std::vector<PropertyLine>& lines = work.children;
    lines.push_back(line("启动时间：" + timeText(b.startTime)));
    lines.push_back(line("用 户 名：" + userNameText(b)));
    lines.push_back(line("标    题：" + titleText(b)));
    lines.push_back(line(format("存储容量：%d", capacityOf(b))));
    lines.push_back(remembered(line(workStateLine(b)), RememberedLine::WorkState));
    lines.push_back(startModeLine(b));
    lines.push_back(stopModeLine(b));
    lines.push_back(line(b.displayRefresh == DisplayRefresh::RecordSynchronous
                             ? "显示刷新：记录同步"
                             : "显示刷新：快速"));
    // Hours wrap at 24: 90061 seconds are 25:01:01 and show as 01:01:01.
    lines.push_back(line(format("记录间隔：%02u:%02u:%02u", interval / 3600 % 24,
                                interval / 60 % 60, interval % 60)));
    lines.push_back(
        line(b.recordMode == RecordMode::Manual ? "记录模式：手动模式" : "记录模式：自动模式"));
    lines.push_back(remembered(line(recordCountLine(b)), RememberedLine::RecordCount));
    lines.push_back(remembered(line(remainingTimeLine(b)), RememberedLine::RemainingTime));
    // stopReasonText gives a view; it is copied because the line owns its text.
    lines.push_back(line(std::string(stopReasonText(b.stopReason))));
    work.expanded = true;
    return work;
}

PropertyLine channelBranch(const DeviceParameterBlock& b, UnitTable& units) {
    PropertyLine branch = line("通道属性");
    std::string numbers;
    // The count is capped at 8 so channelList is read only at indexes 0..7; entries are 0-based,
    // so a list {0, 2} shows "1，3".
    for (int i = 0; i < b.channelCount && i < 8; ++i) {
        if (i > 0)
            numbers += "，";  // full-width comma, U+FF0C
        numbers += std::to_string(b.channelList[i] + 1);
    }
    branch.children.push_back(line("启动通道：" + numbers));
    for (int i = 0; i < b.channelCount && i < 8; ++i) {
        // Masking with 7 keeps k within the eight per-channel arrays whatever the list holds.
        const int k = b.channelList[i] & 7;
        const int n = k + 1;
        // A limit field is a little-endian signed count of tenths, so a raw -125 shows as -12.5.
        auto limit = [](const uint8_t field[2]) {
            return oneDecimal(valueFromTenths(le16s(field)));
        };
        std::vector<PropertyLine>& lines = branch.children;
        lines.push_back(
            line(format("通道%d类型：", n) + std::string(channelTypeName(b.channelType[k]))));
        lines.push_back(line(format("通道%d单位：", n) + units.unitText(b.channelUnit[k])));
        lines.push_back(line(
            format(b.alarmEnabled[k] == 1 ? "通道%d报警使能：开启" : "通道%d报警使能：关闭", n)));
        lines.push_back(line(format("通道%d报警上限：", n) + limit(b.alarmUpper[k])));
        lines.push_back(line(format("通道%d报警下限：", n) + limit(b.alarmLower[k])));
        lines.push_back(line(format("通道%d量程上限：", n) + limit(b.rangeUpper[k])));
        lines.push_back(line(format("通道%d量程下限：", n) + limit(b.rangeLower[k])));
    }
    branch.expanded = true;
    return branch;
}

void flatten(const PropertyLine& l, int depth, std::vector<FlatPropertyLine>& out) {
    // Depth first, each line before its children; branches come out at depth 0.
    out.push_back({depth, l.text});
    for (const PropertyLine& child : l.children)
        flatten(child, depth + 1, out);
}

}  // namespace

PropertyTree buildPropertyTree(DeviceParameterBlock& block, int source, UnitTable& units) {
    // Any other source gives only the labels, with no block values.
    if (source != PanelSource::Device && source != PanelSource::History)
        return headingsOnly();
    // Rebuilds the channel list from the block before channelBranch reads it, which is why the
    // block is not const.
    deriveChannelList(block);
    PropertyTree tree;
    tree.branches.push_back(workBranch(block, source == PanelSource::Device));
    tree.branches.push_back(channelBranch(block, units));
    // Only the device panel decides the record buttons; they show recording exactly when workState
    // is 1.
    if (source == PanelSource::Device) {
        tree.decidesRecordButtons = true;
        tree.recording = block.workState == 1;
    }
    return tree;
}

// The difference is taken in 32 bits as the logger's counters are; the product in 64 bits, where
// it always fits (below 2^31 x 2^32). Days are printed in full rather than cut to 32 bits.
std::string remainingTimeText(const DeviceParameterBlock& b) {
    // The 32-bit difference wraps, and the signed cast turns a count above capacity negative:
    // capacity 100 with count 120 gives -20, clamped to 0 below.
    auto left = static_cast<int32_t>(static_cast<uint32_t>(capacityOf(b)) -
                                     static_cast<uint32_t>(recordCountOf(b)));
    if (left <= 0)
        left = 0;
    const int64_t s = static_cast<int64_t>(left) * static_cast<int64_t>(recordIntervalOf(b));
    // s = 90061 gives 1 day, 25 - 24 = 1 hour, 1501 - 1500 = 1 minute and 90061 - 90060 = 1
    // second.
    const int64_t days = s / 86400;
    const int64_t hours = s / 3600 - days * 24;
    const int64_t minutes = s / 60 - (s / 3600) * 60;
    const int64_t seconds = s - (s / 60) * 60;
    return format("%lld天%lld时%lld分%lld秒", static_cast<long long>(days),
                  static_cast<long long>(hours), static_cast<long long>(minutes),
                  static_cast<long long>(seconds));
}

std::string workStateLine(const DeviceParameterBlock& b) {
    // Any workState other than 1 reads as stopped.
    return b.workState == 1 ? "工作状态：正在记录" : "工作状态：停止状态";
}

std::string recordCountLine(const DeviceParameterBlock& b) {
    return format("记录次数：%d", recordCountOf(b));
}

std::string remainingTimeLine(const DeviceParameterBlock& b) {
    return "剩余时间：" + remainingTimeText(b);
}

std::array<std::string, 4> deviceInformationLines(const DeviceParameterBlock& b) {
    auto characters = [](const char* bytes, size_t count) {
        std::string out;
        for (size_t i = 0; i < count; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            // Zero bytes are skipped wherever they occur, not only at the end; other bytes outside
            // printable ASCII show as '?'.
            if (c == 0)
                continue;
            out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
        }
        return out;
    };
    return {"设备型号：" + characters(b.model, sizeof b.model),
            "序 列 号：" + characters(b.serialNumber, sizeof b.serialNumber),
            format("存储容量：%d", capacityOf(b)),
            "固件版本：" + oneDecimal(b.firmwareVersion / 10.0)};
}

std::vector<FlatPropertyLine> flattenPropertyTree(const PropertyTree& tree) {
    std::vector<FlatPropertyLine> out;
    // Branches keep their order, each flattened with its descendants before the next begins.
    for (const PropertyLine& branch : tree.branches)
        flatten(branch, 0, out);
    return out;
}

}  // namespace durarodi
