// Atomic file creation and replacement over POSIX calls: O_TMPFILE and linkat, or a named
// temporary and rename.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/FileSystem.h"

namespace durarodi {
namespace {

constexpr int kNameAttempts = 100;

inline int descriptorOf(std::intptr_t handle) {
    return static_cast<int>(handle);
}

void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // best effort: the file is in place already
        ::close(fd);
    }
}

// Gives an open unnamed file the name `name`. Through /proc first (needs no privilege), then
// AT_EMPTY_PATH (works without /proc for a privileged process). Returns 0 or an errno.
int linkUnnamed(int fd, const std::string& name) {
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int first = errno;
    if (first != ENOENT)
        return first;
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    return first;
}

}  // namespace

AtomicFile::AtomicFile(std::string path, Temporary temporary)
    : path_(std::move(path)), temporary_(temporary) {}

AtomicFile::~AtomicFile() {
    discard();
}

int AtomicFile::fail(int errorNumber) {
    if (error_ == 0)
        error_ = errorNumber;
    return errorNumber;
}

int AtomicFile::open() {
    const std::string directory = directoryOf(path_);
    int fd = -1;
    if (temporary_ == Temporary::Named) {
        if (const int error = openNamed(directory); error != 0)
            return error;
    } else if ((fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)) >= 0) {
        handle_ = fd;
        unnamed_ = true;
    } else {
        const int error = errno;
        // File systems without unnamed files say so with one of these; any other error (no such
        // directory, no permission, read-only, full) a named file would meet as well.
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL)
            return fail(error);
        if (const int named = openNamed(directory); named != 0)
            return named;
    }
    struct stat existing {};
    if (::stat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(descriptorOf(handle_), existing.st_mode & 07777);
    return 0;
}

// A name of our own beside the target, created exclusively: never another file's.
int AtomicFile::openNamed(const std::string& directory) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = temporaryNameIn(directory);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            handle_ = fd;
            temporaryPath_ = std::move(name);
            return 0;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

int AtomicFile::write(const char* data, size_t size) {
    if (handle_ < 0)
        return fail(EBADF);
    while (size > 0) {
        const ssize_t n = ::write(descriptorOf(handle_), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return fail(EIO);
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// The unnamed file gets the target's name directly when there is no file of that name yet;
// otherwise a short temporary name, renamed over the target.
int AtomicFile::linkIntoPlace() {
    const int fd = descriptorOf(handle_);
    int error = linkUnnamed(fd, path_);
    if (error == 0)
        return 0;
    if (error != EEXIST)
        return fail(error);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = temporaryNameIn(directoryOf(path_));
        error = linkUnnamed(fd, name);
        if (error == 0) {
            temporaryPath_ = std::move(name);
            break;
        }
        if (error != EEXIST)
            return fail(error);
    }
    if (temporaryPath_.empty())
        return fail(EEXIST);
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        return fail(errno);
    temporaryPath_.clear();
    return 0;
}

AtomicFile::Failure AtomicFile::commit() {
    if (handle_ < 0) {
        discard();
        return Failure::Create;
    }
    if (error_ != 0 || ::fsync(descriptorOf(handle_)) != 0) {
        fail(errno);
        discard();
        return Failure::Write;
    }
    if (unnamed_) {
        // The descriptor names the file until it is linked, so it is closed only afterwards.
        if (linkIntoPlace() != 0) {
            discard();
            return Failure::Create;  // the target cannot be made (e.g. a directory)
        }
        ::close(descriptorOf(handle_));  // written and synced: nothing is left to report
        handle_ = -1;
    } else {
        const int closeResult = ::close(descriptorOf(handle_));
        handle_ = -1;
        if (closeResult != 0) {
            fail(errno);
            discard();
            return Failure::Write;
        }
        if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
            fail(errno);
            discard();
            return Failure::Create;
        }
        temporaryPath_.clear();
    }
    syncDirectory(directoryOf(path_));
    return Failure::None;
}

void AtomicFile::discard() {
    if (handle_ >= 0) {
        ::close(descriptorOf(handle_));
        handle_ = -1;
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

}  // namespace durarodi
