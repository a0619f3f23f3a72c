// The process-wide transactor over the port object, the real clock and the program settings.
#include "settings/DeviceAccess.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "device/PortObject.h"
#include "device/TraceLink.h"
#include "device/TraceLog.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

std::atomic<Transactor*> gTransactor{nullptr};
std::mutex gTransactorLock;
TraceLog* gTraceLog = nullptr;          // set at start-up, under gTransactorLock
std::unique_ptr<TraceLink> gTraceLink;  // lives as long as the transactor

}  // namespace

Transactor& deviceTransactor() {
    Transactor* current = gTransactor.load(std::memory_order_acquire);
    if (current == nullptr) {
        std::lock_guard<std::mutex> guard(gTransactorLock);
        current = gTransactor.load(std::memory_order_relaxed);
        if (current == nullptr) {
            SerialLink* link = &portObject();
            if (gTraceLog != nullptr) {
                gTraceLink = std::make_unique<TraceLink>(*link, *gTraceLog);
                link = gTraceLink.get();
            }
            current =
                new Transactor(*link, steadyClock(), [] { return settings().lineSettings(); });
            if (gTraceLog != nullptr) {
                current->setOutcomeHook([log = gTraceLog](uint8_t command, int result) {
                    log->outcome(command, result);
                });
            }
            gTransactor.store(current, std::memory_order_release);
        }
    }
    return *current;
}

void traceDeviceLink(TraceLog& log) {
    std::lock_guard<std::mutex> guard(gTransactorLock);
    if (gTransactor.load(std::memory_order_relaxed) == nullptr)
        gTraceLog = &log;
}

void destroyDeviceAccess() {
    {
        std::lock_guard<std::mutex> guard(gTransactorLock);
        delete gTransactor.load(std::memory_order_relaxed);
        gTransactor.store(nullptr, std::memory_order_release);
        gTraceLink.reset();
        gTraceLog = nullptr;
    }
    destroyPortObject();
}

}  // namespace durarodi
