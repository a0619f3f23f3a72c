// How much memory this process could have at most: the machine's RAM and swap, or less when an
// address-space limit is set.
#pragma once

#include <cstdint>

namespace durarodi {

// Physical memory plus swap (sysinfo), lowered to RLIMIT_AS when that is set. A request for
// more than this can never be met, so readers refuse it before they read anything. 0 when the
// system will not say (then nothing is refused on its account).
uint64_t machineMemoryBytes();

}  // namespace durarodi
