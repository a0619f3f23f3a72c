// The operating system's name for an open line, kept opaque outside the platform layer.
#pragma once

#include <cstdint>

namespace durarodi {

// A file descriptor on POSIX systems, a HANDLE on Windows; kNoLine when there is none.
using LineHandle = std::intptr_t;
inline constexpr LineHandle kNoLine = -1;

}  // namespace durarodi
