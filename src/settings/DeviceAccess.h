// The process-wide transactor every device action uses: the port object, the real clock and the
// line settings of the program settings.
#pragma once

#include "device/Transaction.h"

namespace durarodi {

class TraceLog;

// Created on first use under a lock of its own, over portObject() and steadyClock(). Every
// transaction reads settings().lineSettings() afresh, so a changed port number applies to the
// next transaction.
Transactor& deviceTransactor();

// Puts the protocol trace between the transactor and the port object: every frame and every
// transaction's outcome goes to `log`, which must outlive the transactor. Call it at start-up,
// before the first deviceTransactor(); later calls change nothing. Without it nothing is traced
// and nothing is paid.
void traceDeviceLink(TraceLog& log);

// Exit path: destroys the transactor, then the port object (under the port lock). No
// transaction may be running. A later deviceTransactor() creates both again.
void destroyDeviceAccess();

}  // namespace durarodi
