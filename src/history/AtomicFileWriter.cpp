// Atomic file replacement over POSIX calls.
#include "history/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace durarodi {
namespace {

constexpr size_t kBufferSize = size_t{1} << 20;

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // best effort: the rename itself has already happened
        ::close(fd);
    }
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

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

bool AtomicFileWriter::open() {
    static std::atomic<unsigned> counter{0};
    // A name of our own beside the target, created exclusively: never another file's.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporaryPath_ = path_ + ".tmp" + std::to_string(::getpid()) + "_" +
                         std::to_string(counter.fetch_add(1));
        fd_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temporaryPath_.clear();
        failed_ = true;
        return false;
    }
    // A replaced file keeps its permission bits.
    struct stat existing {};
    if (::stat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd_, existing.st_mode & 07777);
    return true;
}

bool AtomicFileWriter::writeAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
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
    if (failed_ || fd_ < 0) {
        failed_ = true;
        return false;
    }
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

SaveStatus AtomicFileWriter::commit() {
    if (fd_ < 0) {
        discard();
        return SaveStatus::CreateFailed;
    }
    bool ok = !failed_ && flushBuffer();
    ok = ok && ::fsync(fd_) == 0;
    const int closeResult = ::close(fd_);
    fd_ = -1;
    if (!ok || closeResult != 0) {
        discard();
        return SaveStatus::WriteFailed;
    }
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        discard();
        return SaveStatus::CreateFailed;  // the target itself cannot be made (e.g. a directory)
    }
    temporaryPath_.clear();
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
