// Single-instance guard: a lock named after the program that the system drops with its holder.
#pragma once

#include <cstdint>
#include <string>

namespace durarodi {

// POSIX: an flock(LOCK_EX | LOCK_NB) on an open file, so the kernel drops it when the holder
// exits for any reason: a crashed holder never blocks the next start. The file itself is left in
// place (removing it would race with a second starter). Windows: a named mutex in the session's
// namespace, which likewise goes away with the last handle. Not thread-safe; one object per
// process.
class InstanceLock {
public:
    // The lock for `name`. POSIX: the file $XDG_RUNTIME_DIR/<name>.lock, or /tmp/<name>-<uid>.lock
    // when the variable is unset or empty. Windows: the mutex name "Local\<name>".
    static std::string defaultPath(const std::string& name);

    explicit InstanceLock(std::string lockFilePath);
    ~InstanceLock();  // releases
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock afterwards (also when it already held it). False when
    // another holder has it, or the lock cannot be made.
    bool acquire();
    void release();
    bool held() const { return handle_ != -1; }
    const std::string& path() const { return path_; }
    // errno value of the last failed acquire (EWOULDBLOCK when another holder has it).
    int lastError() const { return lastError_; }

private:
    std::string path_;
    std::intptr_t handle_ = -1;  // a descriptor, or a mutex HANDLE on Windows
    int lastError_ = 0;
};

inline constexpr const char* kInstanceLockName = "DURarodi";

}  // namespace durarodi
