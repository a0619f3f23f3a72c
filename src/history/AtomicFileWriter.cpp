// Atomic file creation and replacement over POSIX calls: O_TMPFILE and linkat, or a named
// temporary and rename.
#include "history/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>

namespace durarodi {
namespace {

constexpr size_t kBufferSize = size_t{1} << 20;
constexpr int kNameAttempts = 100;

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A short name beside the target: ".~dr" and 8 hex digits. Short so that it fits wherever the
// target's own name does.
std::string temporaryNameIn(const std::string& directory) {
    static std::mt19937 generator{std::random_device{}()};
    static std::mutex lock;
    unsigned value;
    {
        std::lock_guard guard(lock);
        value = static_cast<unsigned>(generator());
    }
    char name[16];
    std::snprintf(name, sizeof name, ".~dr%08x", value);
    return directory + "/" + name;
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

const char* saveStatusText(SaveStatus status) {
    switch (status) {
        case SaveStatus::Saved:
            return "";
        case SaveStatus::CreateFailed:
            return kCreateFileFailedText;
        case SaveStatus::WriteFailed:
            return kWriteFileFailedText;
        case SaveStatus::NothingToSave:
            return kNothingToSaveText;
    }
    return "";
}

std::string systemErrorText(int errorNumber) {
    if (errorNumber == 0)
        return {};
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be in the buffer.
    return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

AtomicFileWriter::AtomicFileWriter(std::string path, Temporary temporary)
    : path_(std::move(path)), temporary_(temporary) {}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

bool AtomicFileWriter::fail(int errorNumber) {
    if (errno_ == 0)
        errno_ = errorNumber;
    failed_ = true;
    return false;
}

bool AtomicFileWriter::open() {
    const std::string directory = directoryOf(path_);
    if (temporary_ == Temporary::Named) {
        if (!openNamed(directory))
            return false;
    } else if ((fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)) >= 0) {
        unnamed_ = true;
    } else {
        const int error = errno;
        // File systems without unnamed files say so with one of these; any other error (no such
        // directory, no permission, read-only, full) a named file would meet as well.
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL)
            return fail(error);
        if (!openNamed(directory))
            return false;
    }
    struct stat existing {};
    if (::stat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd_, existing.st_mode & 07777);
    return true;
}

// A name of our own beside the target, created exclusively: never another file's.
bool AtomicFileWriter::openNamed(const std::string& directory) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = temporaryNameIn(directory);
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporaryPath_ = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

bool AtomicFileWriter::writeAll(const char* data, size_t size) {
    while (size > 0) {
        if (stop_ != nullptr && stop_->load())
            return fail(ECANCELED);
        const ssize_t n = ::write(fd_, data, std::min(size, kBufferSize));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return fail(EIO);
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::flushBuffer() {
    if (used_ == 0)
        return true;
    const bool ok = writeAll(buffer_.data(), used_);
    used_ = 0;
    return ok;
}

bool AtomicFileWriter::write(const void* data, size_t size) {
    if (failed_ || fd_ < 0)
        return fail(EBADF);
    const auto* bytes = static_cast<const char*>(data);
    if (size >= kBufferSize)
        return flushBuffer() && writeAll(bytes, size);
    if (buffer_.empty())
        buffer_.resize(kBufferSize);
    if (used_ + size > kBufferSize && !flushBuffer())
        return false;
    std::memcpy(buffer_.data() + used_, bytes, size);
    used_ += size;
    return true;
}

// The unnamed file gets the target's name directly when there is no file of that name yet;
// otherwise a short temporary name, renamed over the target.
bool AtomicFileWriter::linkIntoPlace() {
    int error = linkUnnamed(fd_, path_);
    if (error == 0)
        return true;
    if (error != EEXIST)
        return fail(error);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = temporaryNameIn(directoryOf(path_));
        error = linkUnnamed(fd_, name);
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
    return true;
}

SaveStatus AtomicFileWriter::commit() {
    if (fd_ < 0) {
        discard();
        return SaveStatus::CreateFailed;
    }
    bool ok = !failed_ && flushBuffer();
    if (ok && ::fsync(fd_) != 0)
        ok = fail(errno);
    if (!ok) {
        discard();
        return SaveStatus::WriteFailed;
    }
    if (unnamed_) {
        // The descriptor names the file until it is linked, so it is closed only afterwards.
        const bool linked = linkIntoPlace();
        if (!linked) {
            discard();
            return SaveStatus::CreateFailed;  // the target cannot be made (e.g. a directory)
        }
        ::close(fd_);  // written and synced: nothing is left to report
        fd_ = -1;
    } else {
        const int closeResult = ::close(fd_);
        fd_ = -1;
        if (closeResult != 0) {
            fail(errno);
            discard();
            return SaveStatus::WriteFailed;
        }
        if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
            fail(errno);
            discard();
            return SaveStatus::CreateFailed;
        }
        temporaryPath_.clear();
    }
    syncDirectory(directoryOf(path_));
    return SaveStatus::Saved;
}

void AtomicFileWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
    failed_ = true;
}

}  // namespace durarodi
