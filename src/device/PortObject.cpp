// The process-wide serial port object, created lazily under the port lock.
#include "device/PortObject.h"

#include <atomic>
#include <mutex>

namespace durarodi {

namespace {

std::atomic<SerialPort*> gPort{nullptr};
std::mutex gPortLock;

}  // namespace

SerialPort& portObject() {
    // Fast path without the lock; the acquire load pairs with the release store below, so a thread
    // that sees the pointer also sees the finished object.
    SerialPort* current = gPort.load(std::memory_order_acquire);
    if (current == nullptr) {
        std::lock_guard<std::mutex> guard(gPortLock);
        // Tested again under the lock so two first callers create only one object.
        current = gPort.load(std::memory_order_relaxed);
        if (current == nullptr) {
            current = new SerialPort();
            gPort.store(current, std::memory_order_release);
        }
    }
    return *current;
}

void destroyPortObject() {
    std::lock_guard<std::mutex> guard(gPortLock);
    delete gPort.load(std::memory_order_relaxed);
    gPort.store(nullptr, std::memory_order_release);
}

}  // namespace durarodi
