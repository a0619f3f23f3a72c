// The process-wide transactor every device action uses: the port object, the real clock and the
// line settings of the program settings.
#pragma once

#include "device/Transaction.h"

namespace durarodi {

// Created on first use under a lock of its own, over portObject() and steadyClock(). Every
// transaction reads settings().lineSettings() afresh, so a changed port number applies to the
// next transaction.
Transactor& deviceTransactor();

// Exit path: destroys the transactor, then the port object (under the port lock). No
// transaction may be running. A later deviceTransactor() creates both again.
void destroyDeviceAccess();

}  // namespace durarodi
