// A later start's end of the file hand-off: sends a record file's path to the running copy.
#pragma once

#include <QString>

namespace durarodi {

// Connects to the running copy's HandOffServer at `address`, sends `path` and waits for its
// answer. The running copy may have taken the instance lock and not be listening yet, so the
// connection is tried again until `timeoutMs` has passed; the answer is awaited as long again.
// True when the running copy took the path; false with the reason in `error` otherwise.
bool handFileOver(const QString& address, const QString& path, int timeoutMs, QString& error);

}  // namespace durarodi
