// The property panel's tree of texts built from a parameter block, and the lines it rewrites.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"

namespace durarodi {

class UnitTable;

// What the panel shows: headings only, the connected logger's block, or the history's block.
namespace PanelSource {
inline constexpr int Headings = 0, Device = 1, History = 2;
}

// The three lines the panel rewrites in place while it shows the connected logger's block.
enum class RememberedLine { None, WorkState, RecordCount, RemainingTime };

struct PropertyLine {
    std::string text;  // UTF-8
    std::vector<PropertyLine> children;
    bool expanded = false;  // shown with its children open
    RememberedLine remembered = RememberedLine::None;
};

struct PropertyTree {
    std::vector<PropertyLine> branches;  // "工作属性" then "通道属性"
    // Set only for the connected logger's block: the panel then shows "DeviceStopRecord" and
    // hides "DeviceStartRecord" when `recording`, and the other way round otherwise.
    bool decidesRecordButtons = false;
    bool recording = false;
};

// The whole tree for a source (any value other than 1 and 2 gives the headings only, and the
// block is not looked at). For sources 1 and 2 the block's channel list is derived first, as the
// panel does each time it shows a block. Lines are marked remembered only for source 1. Type codes
// beyond the name table show an empty name; unit codes the table lacks show nothing.
PropertyTree buildPropertyTree(DeviceParameterBlock& block, int source, UnitTable& units);

// "%d天%d时%d分%d秒" of (capacity - recordCount, at least 0) x recordInterval seconds.
std::string remainingTimeText(const DeviceParameterBlock& b);

// The texts of the three remembered lines, as the refresh writes them.
std::string workStateLine(const DeviceParameterBlock& b);      // the panel's work-state refresh
std::string recordCountLine(const DeviceParameterBlock& b);    // the panel's record-count refresh
std::string remainingTimeLine(const DeviceParameterBlock& b);  // the panel's record-count refresh

// The device information dialog's four lines: model, serial number, capacity, firmware. Each
// model and serial byte is one character: printable ASCII as itself, a zero byte as nothing (an
// unread block shows empty fields), any other byte as "?".
std::array<std::string, 4> deviceInformationLines(const DeviceParameterBlock& b);

// The tree as lines in tree order, each child after its parent; depth 0 for the branches.
struct FlatPropertyLine {
    int depth;
    std::string text;
};
std::vector<FlatPropertyLine> flattenPropertyTree(const PropertyTree& tree);

}  // namespace durarodi
