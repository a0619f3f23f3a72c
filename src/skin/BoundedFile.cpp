// Bounded reading of outside files.
#include "skin/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace durarodi {

FileCheck checkBoundedFile(const std::string& path, size_t limit) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return errno == EACCES ? FileCheck::Unreadable : FileCheck::Missing;
    if (!S_ISREG(info.st_mode))
        return FileCheck::NotRegular;
    if (static_cast<unsigned long long>(info.st_size) > limit)
        return FileCheck::TooLarge;
    return FileCheck::Ok;
}

FileCheck readBoundedFile(const std::string& path, size_t limit, std::string& out) {
    out.clear();
    const FileCheck check = checkBoundedFile(path, limit);
    if (check != FileCheck::Ok)
        return check;
    // O_NONBLOCK: should the path have become a FIFO since the check, opening must not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FileCheck::Unreadable;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileCheck::NotRegular;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            out.clear();
            return FileCheck::Unreadable;
        }
        if (got == 0)
            break;
        if (out.size() + static_cast<size_t>(got) > limit) {
            ::close(fd);
            out.clear();
            return FileCheck::TooLarge;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return FileCheck::Ok;
}

const char* fileCheckText(FileCheck check) {
    switch (check) {
        case FileCheck::Ok:
            return "ok";
        case FileCheck::Missing:
            return "missing";
        case FileCheck::NotRegular:
            return "not a regular file";
        case FileCheck::TooLarge:
            return "too large";
        case FileCheck::Unreadable:
            return "unreadable";
    }
    return "unreadable";
}

}  // namespace durarodi
