// The one serial port object of the process.
#pragma once

#include "device/SerialPort.h"

namespace durarodi {

// Created on first use: if the pointer is null, take the port lock, test again, create.
SerialPort& portObject();
// Exit path: destroys the object under the port lock; the next portObject() creates a new one.
void destroyPortObject();

}  // namespace durarodi
