// Reading a file through a POSIX descriptor.
#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace durarodi {

InputFile::~InputFile() {
    close();
}

// Any file already open is closed first; the result is stored in error_ and also returned (0 or an
// errno).
int InputFile::open(const std::string& path) {
    close();
    // Non-blocking, so a FIFO at the path cannot hold the open; a terminal never becomes ours.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return error_ = errno;
    handle_ = fd;
    return error_ = 0;
}

int InputFile::inspect(PathInfo& out) const {
    out = PathInfo{};
    struct stat info {};
    if (!isOpen())
        return EBADF;
    if (::fstat(static_cast<int>(handle_), &info) != 0)
        return errno;
    out.kind = S_ISREG(info.st_mode)   ? PathKind::Regular
               : S_ISDIR(info.st_mode) ? PathKind::Directory
                                       : PathKind::Other;
    out.size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    return 0;
}

// Interrupted reads are retried; the result is the byte count, 0 at end of file, or -1 with error_
// set. The descriptor is non-blocking, so a FIFO with no data gives -1 with EAGAIN.
int64_t InputFile::read(void* destination, size_t size) {
    if (!isOpen()) {
        error_ = EBADF;
        return -1;
    }
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), destination, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error_ = errno;
        return n;
    }
}

// Returns true only when all `count` bytes arrived. End of file before that returns false with
// error_ 0, so callers can tell a short file from an I/O error. pread leaves the descriptor's
// position where it was.
bool InputFile::readAt(uint64_t offset, void* destination, size_t count) {
    auto* out = static_cast<char*>(destination);
    while (count > 0) {
        // Large reads go straight into the caller's arrays, in pieces the kernel accepts.
        const size_t piece = std::min<size_t>(count, size_t{1} << 30);
        const ssize_t n =
            ::pread(static_cast<int>(handle_), out, piece, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : 0;
            return false;
        }
        out += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Safe to call repeatedly: handle_ becomes -1, so a second call does nothing.
void InputFile::close() {
    if (isOpen()) {
        ::close(static_cast<int>(handle_));
        handle_ = -1;
    }
}

}  // namespace durarodi
