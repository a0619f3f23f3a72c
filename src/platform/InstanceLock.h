// Single-instance guard: an exclusive flock on a lock file named after the program.
#pragma once

#include <string>

namespace durarodi {

// The lock is an flock(LOCK_EX | LOCK_NB) on an open file, so the kernel drops it when the holder
// exits for any reason: a crashed holder never blocks the next start. The file itself is left in
// place (removing it would race with a second starter). Not thread-safe; one object per process.
class InstanceLock {
public:
    // The lock file for `name`: $XDG_RUNTIME_DIR/<name>.lock, or /tmp/<name>-<uid>.lock when the
    // variable is unset or empty.
    static std::string defaultPath(const std::string& name);

    explicit InstanceLock(std::string lockFilePath);
    ~InstanceLock();  // releases
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock afterwards (also when it already held it). False when
    // another open file description holds it, or the file cannot be opened.
    bool acquire();
    void release();
    bool held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // errno of the last failed acquire (EWOULDBLOCK when another holder has it).
    int lastError() const { return lastError_; }

private:
    std::string path_;
    int fd_ = -1;
    int lastError_ = 0;
};

inline constexpr const char* kInstanceLockName = "DURarodi";

}  // namespace durarodi
