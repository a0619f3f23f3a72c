// The process-wide transactor over the port object, the real clock and the program settings.
#include "settings/DeviceAccess.h"

#include <atomic>
#include <mutex>

#include "device/PortObject.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

std::atomic<Transactor*> gTransactor{nullptr};
std::mutex gTransactorLock;

}  // namespace

Transactor& deviceTransactor() {
    // The acquire load pairs with the release store below, so a thread that sees a non-null
    // pointer also sees a finished Transactor. The second load under the lock keeps two racing
    // first callers from building two.
    Transactor* current = gTransactor.load(std::memory_order_acquire);
    if (current == nullptr) {
        std::lock_guard<std::mutex> guard(gTransactorLock);
        current = gTransactor.load(std::memory_order_relaxed);
        if (current == nullptr) {
            current = new Transactor(portObject(), steadyClock(),
                                     [] { return settings().lineSettings(); });
            gTransactor.store(current, std::memory_order_release);
        }
    }
    return *current;
}

void destroyDeviceAccess() {
    {
        std::lock_guard<std::mutex> guard(gTransactorLock);
        // The transactor is deleted before destroyPortObject() because it was built over the port
        // object. The pointer is cleared so that the next deviceTransactor() builds a new one.
        delete gTransactor.load(std::memory_order_relaxed);
        gTransactor.store(nullptr, std::memory_order_release);
    }
    destroyPortObject();
}

}  // namespace durarodi
