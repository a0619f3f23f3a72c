// The property panel's texts: the whole tree, its branches' variants and the rewritten lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/UnitTable.h"
#include "config/PropertyLines.h"

namespace durarodi {
namespace {

using Lines = std::vector<std::string>;

// Writes the four limits of channel k (zero-based) as signed little-endian 16-bit values. The tree
// shows them in tenths, so 300 reads as 30.0 and -125 as -12.5.
void setLimits(DeviceParameterBlock& b, int k, int16_t alarmUpper, int16_t alarmLower,
               int16_t rangeUpper, int16_t rangeLower) {
    putLe16s(b.alarmUpper[k], alarmUpper);
    putLe16s(b.alarmLower[k], alarmLower);
    putLe16s(b.rangeUpper[k], rangeUpper);
    putLe16s(b.rangeLower[k], rangeLower);
}

// A recording logger with channels 1 and 3 on.
DeviceParameterBlock sampleBlock() {
    // Value-initialised, so every field not set below is zero.
    DeviceParameterBlock b{};
    setUserName(b, "冷库一号");
    setTitle(b, "Cold store 1");
    b.recordMode = RecordMode::Automatic;
    b.workState = 1;
    b.startMode = StartMode::Immediate;
    b.stopMode = StopMode::MemoryFull;
    b.stopReason = 0x88;
    b.displayRefresh = DisplayRefresh::Fast;
    putBe32(b.recordInterval, 3725);
    // Bits 0 and 2 set, so channels 1 and 3. The channel lines follow enabledChannels, which is
    // the only mask the ChannelLines test changes.
    b.channelMask = 0x05;
    b.enabledChannels = 0x05;
    // The year is kept as two digits and shown with 20 in front: {24, 3, 5, 7, 8, 9} reads
    // 2024-03-05 07:08:09.
    b.startTime = {24, 3, 5, 7, 8, 9};
    putBe32(b.recordCount, 10);
    putBe32(b.capacity, 1000);
    b.alarmEnabled[0] = 1;
    b.alarmEnabled[2] = 0;
    b.channelType[0] = 1;
    b.channelUnit[0] = 1;
    b.channelType[2] = 2;
    b.channelUnit[2] = 4;
    setLimits(b, 0, 300, -125, 800, -400);
    setLimits(b, 2, 900, 5, 1000, 0);
    return b;
}

// Flattens the tree and indents each text by two spaces per depth. Headings (depth 0), their lines
// (depth 1) and child lines (depth 2) can then be compared as one list of strings.
Lines texts(const PropertyTree& tree) {
    Lines out;
    for (const FlatPropertyLine& l : flattenPropertyTree(tree))
        out.push_back(std::string(static_cast<size_t>(l.depth) * 2, ' ') + l.text);
    return out;
}

// Returns the first line, in pre-order over all branches, whose text begins with prefix, because
// rfind(prefix, 0) only tries position 0. Returns null when nothing matches. The walk goes on
// after a hit, but the !found test keeps the first match.
const PropertyLine* find(const PropertyTree& tree, const std::string& prefix) {
    const PropertyLine* found = nullptr;
    // A lambda cannot name itself, so the generic lambda is handed to itself in order to recurse
    // into children.
    auto walk = [&](auto& self, const PropertyLine& l) -> void {
        if (l.text.rfind(prefix, 0) == 0 && !found)
            found = &l;
        for (const PropertyLine& c : l.children)
            self(self, c);
    };
    for (const PropertyLine& b : tree.branches)
        walk(walk, b);
    return found;
}

class PropertyLinesTest : public ::testing::Test {
protected:
    UnitTable units;
    // Each test gets a fresh sample block, so a change made in one test never reaches another.
    DeviceParameterBlock block = sampleBlock();
};

TEST_F(PropertyLinesTest, WholeTreeOfTheConnectedLogger) {
    const PropertyTree tree = buildPropertyTree(block, PanelSource::Device, units);
    const Lines expected{
        "工作属性",
        "  启动时间：2024-03-05 07:08:09",
        "  用 户 名：冷库一号",
        "  标    题：Cold store 1",
        "  存储容量：1000",
        "  工作状态：正在记录",
        "  启动方式：立即启动",
        "  停止方式：存储器满停止",
        "  显示刷新：快速",
        "  记录间隔：01:02:05",
        "  记录模式：自动模式",
        "  记录次数：10",
        "  剩余时间：42天16时22分30秒",
        "  停机原因：未启动",
        "通道属性",
        "  启动通道：1，3",
        "  通道1类型：温度",
        "  通道1单位：℃",
        "  通道1报警使能：开启",
        "  通道1报警上限：30.0",
        "  通道1报警下限：-12.5",
        "  通道1量程上限：80.0",
        "  通道1量程下限：-40.0",
        "  通道3类型：湿度",
        "  通道3单位：%RH",
        "  通道3报警使能：关闭",
        "  通道3报警上限：90.0",
        "  通道3报警下限：0.5",
        "  通道3量程上限：100.0",
        "  通道3量程下限：0.0",
    };
    EXPECT_EQ(texts(tree), expected);
    ASSERT_EQ(tree.branches.size(), 2u);
    // Both branches start expanded.
    EXPECT_TRUE(tree.branches[0].expanded);
    EXPECT_TRUE(tree.branches[1].expanded);
    // For the Device source with workState 1, the tree decides the record buttons and reports that
    // recording is on.
    EXPECT_TRUE(tree.decidesRecordButtons);
    EXPECT_TRUE(tree.recording);
    // The channel list was derived into the block, as the panel does.
    EXPECT_EQ(block.channelCount, 2);
    EXPECT_EQ(block.channelList[1], 2);
}

TEST_F(PropertyLinesTest, RememberedLinesOnlyForTheConnectedLogger) {
    // Collects every line marked as remembered, together with its text, in pre-order over the
    // whole tree.
    auto rememberedOf = [](const PropertyTree& tree) {
        std::vector<std::pair<RememberedLine, std::string>> out;
        auto walk = [&](auto& self, const PropertyLine& l) -> void {
            if (l.remembered != RememberedLine::None)
                out.emplace_back(l.remembered, l.text);
            for (const PropertyLine& c : l.children)
                self(self, c);
        };
        for (const PropertyLine& b : tree.branches)
            walk(walk, b);
        return out;
    };
    const auto device = rememberedOf(buildPropertyTree(block, PanelSource::Device, units));
    const std::vector<std::pair<RememberedLine, std::string>> expected{
        {RememberedLine::WorkState, "工作状态：正在记录"},
        {RememberedLine::RecordCount, "记录次数：10"},
        {RememberedLine::RemainingTime, "剩余时间：42天16时22分30秒"},
    };
    EXPECT_EQ(device, expected);

    // The History source gives the same texts, but marks no line as remembered and leaves the
    // record buttons alone.
    const PropertyTree history = buildPropertyTree(block, PanelSource::History, units);
    EXPECT_TRUE(rememberedOf(history).empty());
    EXPECT_FALSE(history.decidesRecordButtons);
    EXPECT_EQ(texts(history), texts(buildPropertyTree(block, PanelSource::Device, units)));
}

TEST_F(PropertyLinesTest, HeadingsOnlyWithoutABlock) {
    std::memset(&block, 0x33, sizeof block);  // never looked at
    // The memcmp below checks that the Headings source writes nothing to the block either, not
    // even the derived channel list.
    const DeviceParameterBlock before = block;
    const PropertyTree tree = buildPropertyTree(block, PanelSource::Headings, units);
    // Each label appears with an empty value, and the channel branch has a single set of labels
    // with no channel number.
    const Lines expected{
        "工作属性",         "  启动时间：",     "  用 户 名：",     "  标    题：",
        "  存储容量：",     "  工作状态：",     "  启动方式：",     "  停止方式：",
        "  显示刷新：",     "  记录间隔：",     "  记录模式：",     "  记录次数：",
        "  剩余时间：",     "  停机原因：",     "通道属性",         "  启动通道：",
        "  通道类型：",     "  通道单位：",     "  通道报警使能：", "  通道报警上限：",
        "  通道报警下限：", "  通道量程上限：", "  通道量程下限：",
    };
    EXPECT_EQ(texts(tree), expected);
    EXPECT_FALSE(tree.decidesRecordButtons);
    EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
}

TEST_F(PropertyLinesTest, RemainingTime) {
    struct Case {
        int32_t capacity, count;
        uint32_t interval;
        const char* text;
    };
    // Remaining time is (capacity - count) x interval, and zero once count reaches capacity.
    // Examples: 998 x 86400 uses 2 records, giving 172 800 s or 2 days; 90061 s gives 1 day 1 h 1
    // min 1 s. The last case multiplies two 32-bit values to about 9.2e18, so the product needs 64
    // bits.
    const Case cases[] = {
        {1000, 10, 60, "0天16时30分0秒"},    // 990 x 60 = 59 400 s
        {1000, 1000, 3600, "0天0时0分0秒"},  // memory full
        {1000, 1500, 60, "0天0时0分0秒"},    // first in, first out beyond capacity
        {1000, 999, 86399, "0天23时59分59秒"},
        {1000, 998, 86400, "2天0时0分0秒"},
        {1000, 10, 0, "0天0时0分0秒"},
        {1, 0, 90061, "1天1时1分1秒"},
        // Largest product: it must not wrap.
        {0x7FFFFFFF, 0, 0xFFFFFFFFu, "106751991092735天5时47分45秒"},
    };
    for (const Case& c : cases) {
        // Each case starts from a zeroed block and checks both the bare text and the labelled
        // line.
        DeviceParameterBlock b{};
        putBe32(b.capacity, static_cast<uint32_t>(c.capacity));
        putBe32(b.recordCount, static_cast<uint32_t>(c.count));
        putBe32(b.recordInterval, c.interval);
        EXPECT_EQ(remainingTimeText(b), c.text) << c.capacity << " " << c.count;
        EXPECT_EQ(remainingTimeLine(b), std::string("剩余时间：") + c.text);
    }
}

TEST_F(PropertyLinesTest, RecordInterval) {
    const std::pair<uint32_t, const char*> cases[] = {
        {3725, "记录间隔：01:02:05"},
        {0, "记录间隔：00:00:00"},
        {86399, "记录间隔：23:59:59"},
        {86400 + 61, "记录间隔：00:01:01"},  // hours are taken modulo 24
    };
    for (const auto& [interval, text] : cases) {
        // The interval is shown as hh:mm:ss. For example, 3725 s gives 01:02:05, and 86461 s gives
        // 00:01:01 once the whole day is dropped.
        putBe32(block.recordInterval, interval);
        EXPECT_NE(find(buildPropertyTree(block, PanelSource::Device, units), text), nullptr)
            << text;
    }
}

TEST_F(PropertyLinesTest, StartAndStopModesWithTheirChildLines) {
    // The timed start and stop moments only show up as child lines, under the start and stop modes
    // that use them.
    block.timedStartTime = {25, 1, 2, 3, 4, 5};
    block.timedStopTime = {26, 12, 31, 23, 59, 58};
    // 65535 is the largest 16-bit count and is shown unsigned.
    putBe16(block.stopCount, 65535);
    struct Case {
        uint8_t startMode, stopMode;
        const char* start;
        const char* startChild;
        const char* stop;
        const char* stopChild;
    };
    // Only timed start, timed stop and stop by count get a child line. The unknown start codes 0
    // and 9 read as immediate start, and the stop codes 0 and 5 both read as manual stop.
    const Case cases[] = {
        {2, 2, "启动方式：定时启动", "定时启动时间：2025-01-02 03:04:05", "停止方式：定时停止",
         "定时停止时间：2026-12-31 23:59:58"},
        {3, 4, "启动方式：手动启动", nullptr, "停止方式：按记录次数停止", "停止次数：65535"},
        {1, 3, "启动方式：立即启动", nullptr, "停止方式：先进先出", nullptr},
        {0, 5, "启动方式：立即启动", nullptr, "停止方式：手动停止", nullptr},
        {9, 0, "启动方式：立即启动", nullptr, "停止方式：手动停止", nullptr},
        {1, 1, "启动方式：立即启动", nullptr, "停止方式：存储器满停止", nullptr},
    };
    for (const Case& c : cases) {
        block.startMode = c.startMode;
        block.stopMode = c.stopMode;
        const PropertyTree tree = buildPropertyTree(block, PanelSource::History, units);
        // Within the work branch, the start mode is the sixth line and the stop mode the seventh.
        // They come after start time, user name, title, capacity and work state.
        const std::vector<PropertyLine>& work = tree.branches[0].children;
        const PropertyLine& start = work[5];
        const PropertyLine& stop = work[6];
        EXPECT_EQ(start.text, c.start);
        EXPECT_EQ(stop.text, c.stop);
        if (c.startChild) {
            ASSERT_EQ(start.children.size(), 1u) << c.start;
            EXPECT_EQ(start.children[0].text, c.startChild);
            // A line that has a child line is shown expanded.
            EXPECT_TRUE(start.expanded);
        } else {
            EXPECT_TRUE(start.children.empty()) << c.start;
        }
        if (c.stopChild) {
            ASSERT_EQ(stop.children.size(), 1u) << c.stop;
            EXPECT_EQ(stop.children[0].text, c.stopChild);
            EXPECT_TRUE(stop.expanded);
        } else {
            EXPECT_TRUE(stop.children.empty()) << c.stop;
        }
    }
    // In the flat form each child follows its parent.
    block.startMode = 2;
    block.stopMode = 4;
    // flat[0] is the heading and flat[1] to flat[5] are the first five work lines. So the start
    // mode lands at 6 with its depth-2 child at 7, which pushes the stop mode to 8 and its child
    // to 9.
    const auto flat = flattenPropertyTree(buildPropertyTree(block, PanelSource::Device, units));
    EXPECT_EQ(flat[6].text, "启动方式：定时启动");
    EXPECT_EQ(flat[7].text, "定时启动时间：2025-01-02 03:04:05");
    EXPECT_EQ(flat[7].depth, 2);
    EXPECT_EQ(flat[8].text, "停止方式：按记录次数停止");
    EXPECT_EQ(flat[9].text, "停止次数：65535");
}

TEST_F(PropertyLinesTest, OtherCodesFallToTheirOtherTexts) {
    // Each code here is off the usual values. A workState other than 1 reads as stopped and clears
    // recording. A refresh code other than 0x80 reads as fast, and a record mode other than 0
    // reads as automatic.
    block.workState = 2;
    block.displayRefresh = 0x81;
    block.recordMode = 7;
    block.stopReason = 3;
    PropertyTree tree = buildPropertyTree(block, PanelSource::Device, units);
    EXPECT_NE(find(tree, "工作状态：停止状态"), nullptr);
    EXPECT_NE(find(tree, "显示刷新：快速"), nullptr);
    EXPECT_NE(find(tree, "记录模式：自动模式"), nullptr);
    EXPECT_NE(find(tree, "停机原因：定时停止"), nullptr);
    EXPECT_FALSE(tree.recording);

    block.displayRefresh = 0x80;
    block.recordMode = 0;
    tree = buildPropertyTree(block, PanelSource::Device, units);
    // Only 0x80 reads as record-synchronous, and only 0 as manual mode.
    EXPECT_NE(find(tree, "显示刷新：记录同步"), nullptr);
    EXPECT_NE(find(tree, "记录模式：手动模式"), nullptr);
}

TEST_F(PropertyLinesTest, ChannelLines) {
    struct Case {
        uint8_t mask;
        const char* list;
        size_t lines;  // children of the channel branch
    };
    // Each channel that is on adds 7 lines: type, unit, alarm enable, two alarm limits and two
    // range limits. On top of that comes the one list line, which stays even when the mask is 0.
    const Case cases[] = {
        {0x00, "启动通道：", 1},
        {0x15, "启动通道：1，3，5", 1 + 3 * 7},
        {0x80, "启动通道：8", 1 + 7},
        {0xFF, "启动通道：1，2，3，4，5，6，7，8", 1 + 8 * 7},
    };
    for (const Case& c : cases) {
        block.enabledChannels = c.mask;
        const PropertyTree tree = buildPropertyTree(block, PanelSource::History, units);
        const PropertyLine& channels = tree.branches[1];
        ASSERT_EQ(channels.children.size(), c.lines) << c.list;
        EXPECT_EQ(channels.children[0].text, c.list);
    }
}

TEST_F(PropertyLinesTest, UnknownTypeAndUnitShowNothing) {
    // Only channel 2 is on. The expected lines show that these type and unit codes produce empty
    // values rather than a placeholder.
    block.enabledChannels = 0x02;
    block.channelType[1] = 28;
    block.channelUnit[1] = 35;
    const PropertyTree tree = buildPropertyTree(block, PanelSource::Device, units);
    // children[0] is the channel list line, so the type and unit of the first channel that is on
    // are at 1 and 2.
    EXPECT_EQ(tree.branches[1].children[1].text, "通道2类型：");
    EXPECT_EQ(tree.branches[1].children[2].text, "通道2单位：");
}

TEST_F(PropertyLinesTest, RefreshTexts) {
    block.workState = 0;
    EXPECT_EQ(workStateLine(block), "工作状态：停止状态");
    block.workState = 1;
    EXPECT_EQ(workStateLine(block), "工作状态：正在记录");
    putBe32(block.recordCount, 74565);
    EXPECT_EQ(recordCountLine(block), "记录次数：74565");
    // The count is read as a signed 32-bit value, so 0xFFFFFFFF shows as -1.
    putBe32(block.recordCount, 0xFFFFFFFF);
    EXPECT_EQ(recordCountLine(block), "记录次数：-1");
}

TEST(DeviceInformationLines, FourLines) {
    DeviceParameterBlock b{};
    std::memcpy(b.model, "QD-8T-RTU", 9);
    std::memcpy(b.serialNumber, "20240131", 8);
    // The version byte is shown in tenths with one decimal, so 12 reads as 1.2.
    b.firmwareVersion = 12;
    putBe32(b.capacity, 1000000);
    const std::array<std::string, 4> expected{"设备型号：QD-8T-RTU", "序 列 号：20240131",
                                              "存储容量：1000000", "固件版本：1.2"};
    EXPECT_EQ(deviceInformationLines(b), expected);
}

TEST(DeviceInformationLines, UnreadBlockAndOddBytes) {
    // An all-zero block gives empty model and serial texts, capacity 0 and version 0.0.
    DeviceParameterBlock b{};
    const std::array<std::string, 4> empty{"设备型号：", "序 列 号：", "存储容量：0",
                                           "固件版本：0.0"};
    EXPECT_EQ(deviceInformationLines(b), empty);

    // The zero byte is dropped without ending the text, and each of the three other non-printing
    // bytes becomes '?'. The expected string escapes one ? so the compiler reads no trigraph. Zero
    // bytes after the serial number are trimmed, and version 255 reads 25.5.
    std::memcpy(b.model, "AB\0CD\x01\xB0\x7F!", 9);
    std::memcpy(b.serialNumber, "1234\0\0\0\0", 8);
    b.firmwareVersion = 255;
    const auto lines = deviceInformationLines(b);
    EXPECT_EQ(lines[0], "设备型号：ABCD?\?\?!");
    EXPECT_EQ(lines[1], "序 列 号：1234");
    EXPECT_EQ(lines[3], "固件版本：25.5");
}

}  // namespace
}  // namespace durarodi
