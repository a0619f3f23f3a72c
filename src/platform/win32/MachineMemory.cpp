// The machine's memory from GlobalMemoryStatusEx.
#include "platform/MachineMemory.h"

#include <windows.h>

#include <algorithm>

namespace durarodi {

uint64_t machineMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    // The commit limit is physical memory plus the page files; the process's address space
    // may be smaller still.
    return std::min<uint64_t>(status.ullTotalPageFile, status.ullTotalVirtual);
}

}  // namespace durarodi
