// The debug text sink of the history code: a function behind a mutex, silent by default.
#include "history/DebugSink.h"

#include <mutex>
#include <utility>

namespace durarodi {
namespace {

std::mutex& sinkLock() {
    static std::mutex lock;
    return lock;
}

DebugSink& installedSink() {
    static DebugSink sink;
    return sink;
}

}  // namespace

void setDebugSink(DebugSink sink) {
    std::lock_guard guard(sinkLock());
    installedSink() = std::move(sink);
}

void writeDebugText(std::string_view text) {
    std::lock_guard guard(sinkLock());
    if (installedSink())
        installedSink()(text);
}

}  // namespace durarodi
