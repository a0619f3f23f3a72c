// The machine's memory from sysinfo and the address-space limit from getrlimit.
#include "platform/MachineMemory.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>

namespace durarodi {

uint64_t machineMemoryBytes() {
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return 0;
    const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    uint64_t total = (static_cast<uint64_t>(info.totalram) + info.totalswap) * unit;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        total = std::min<uint64_t>(total, limit.rlim_cur);
    return total;
}

}  // namespace durarodi
