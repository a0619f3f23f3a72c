// Single-instance guard through a named mutex.
#include "platform/InstanceLock.h"

#include <windows.h>

#include <cerrno>

#include "platform/win32/Win32Text.h"

namespace durarodi {

std::string InstanceLock::defaultPath(const std::string& name) {
    return "Local\\" + name;
}

InstanceLock::InstanceLock(std::string lockFilePath) : path_(std::move(lockFilePath)) {}

InstanceLock::~InstanceLock() {
    release();
}

bool InstanceLock::acquire() {
    if (held()) {
        return true;
    }
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, widen(path_).c_str());
    if (mutex == nullptr) {
        lastError_ = lastErrno();
        return false;
    }
    // The mutex existed already: another copy holds it (the system drops it with the holder).
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        lastError_ = EWOULDBLOCK;
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
    lastError_ = 0;
    return true;
}

void InstanceLock::release() {
    if (held()) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = -1;
    }
}

}  // namespace durarodi
