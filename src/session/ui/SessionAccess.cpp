// The program's one device session client.
#include "session/ui/SessionAccess.h"

#include <memory>

#include "device/PortObject.h"
#include "session/ui/SessionClient.h"

namespace durarodi {

namespace {

std::unique_ptr<SessionClient> gClient;  // UI thread only
TraceLog* gTrace = nullptr;

}  // namespace

SessionClient& sessionClient() {
    if (!gClient)
        gClient = std::make_unique<SessionClient>(gTrace);
    return *gClient;
}

void traceSessionLink(TraceLog& log) {
    if (!gClient)
        gTrace = &log;
}

void destroySessionClient() {
    gClient.reset();
    gTrace = nullptr;
    destroyPortObject();
}

}  // namespace durarodi
