// The emulator's state file: a small INI-like text that describes a logger (see README.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "emulator/LoggerState.h"

namespace durarodi {

// Reads a state file's text into `out`. The logger starts as the demo logger (or all zero with
// "base = blank" in [logger]) and every key given replaces one value; a [history] section replaces
// the stored records. pcNow anchors "now" in [history]. On failure returns false, leaves `out`
// untouched and puts "line N: reason" into `error`.
bool parseLoggerState(std::string_view text, int64_t pcNow, LoggerState& out, std::string& error);

// Same, from a file (UTF-8).
bool loadLoggerState(const std::string& path, int64_t pcNow, LoggerState& out, std::string& error);

}  // namespace durarodi
