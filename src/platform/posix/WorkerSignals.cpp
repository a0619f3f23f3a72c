// Blocking the stop signals around the start of a worker thread (POSIX signal masks).
#include "platform/WorkerSignals.h"

#include <pthread.h>
#include <signal.h>

#include <cstring>

namespace durarodi {

static_assert(sizeof(sigset_t) <= 128);

StopSignalsBlocked::StopSignalsBlocked() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    sigset_t previous;
    restore_ = pthread_sigmask(SIG_BLOCK, &stop, &previous) == 0;
    std::memcpy(saved_, &previous, sizeof previous);
}

StopSignalsBlocked::~StopSignalsBlocked() {
    if (!restore_)
        return;
    sigset_t previous;
    std::memcpy(&previous, saved_, sizeof previous);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace durarodi
