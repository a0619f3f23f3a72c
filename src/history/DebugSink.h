// Where the history code's debug texts go: nowhere unless a sink is installed.
#pragma once

#include <functional>
#include <string_view>

namespace durarodi {

// Receives one debug text, e.g. "断点：12\r\n". Called on whichever thread produced the text
// (the download worker or the user-interface thread); the sink must be thread-safe.
using DebugSink = std::function<void(std::string_view text)>;

// Installs a sink (an empty function restores silence). Thread-safe.
void setDebugSink(DebugSink sink);

// Hands a text to the installed sink; does nothing when none is installed.
void writeDebugText(std::string_view text);

}  // namespace durarodi
