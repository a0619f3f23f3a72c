// Worker threads on Windows: console control events arrive on a thread of their own, so there
// is nothing to block.
#include "platform/WorkerSignals.h"

namespace durarodi {

StopSignalsBlocked::StopSignalsBlocked() : saved_{} {}
StopSignalsBlocked::~StopSignalsBlocked() = default;

}  // namespace durarodi
