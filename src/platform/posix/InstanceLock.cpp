// Single-instance guard through flock on a lock file.
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace durarodi {

std::string InstanceLock::defaultPath(const std::string& name) {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir != nullptr && runtimeDir[0] != '\0') {
        return std::string(runtimeDir) + "/" + name + ".lock";
    }
    return "/tmp/" + name + "-" + std::to_string(getuid()) + ".lock";
}

InstanceLock::InstanceLock(std::string lockFilePath) : path_(std::move(lockFilePath)) {}

InstanceLock::~InstanceLock() {
    release();
}

bool InstanceLock::acquire() {
    if (held()) {
        return true;
    }
    // O_NOFOLLOW: in a shared /tmp another user must not be able to point us elsewhere.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        lastError_ = errno;
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lastError_ = errno;
        ::close(fd);
        return false;
    }
    // The holder's process id, for a person looking at the file; nothing reads it back.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.data(), pid.size());
    }
    handle_ = fd;
    lastError_ = 0;
    return true;
}

void InstanceLock::release() {
    if (held()) {
        const int fd = static_cast<int>(handle_);
        flock(fd, LOCK_UN);
        ::close(fd);
        handle_ = -1;
    }
}

}  // namespace durarodi
