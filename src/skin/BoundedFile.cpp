// Bounded reading of outside files.
#include "skin/BoundedFile.h"

#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/InputFile.h"

namespace durarodi {

// inspectPath looks at the path without reading it. EACCES maps to Unreadable, and any other
// nonzero error maps to Missing.
FileCheck checkBoundedFile(const std::string& path, size_t limit) {
    PathInfo info;
    if (const int error = inspectPath(path, info); error != 0)
        return error == EACCES ? FileCheck::Unreadable : FileCheck::Missing;
    if (info.kind != PathKind::Regular)
        return FileCheck::NotRegular;
    if (info.size > limit)
        return FileCheck::TooLarge;
    return FileCheck::Ok;
}

FileCheck readBoundedFile(const std::string& path, size_t limit, std::string& out) {
    // out is cleared first, so every refusal leaves it empty.
    out.clear();
    const FileCheck check = checkBoundedFile(path, limit);
    if (check != FileCheck::Ok)
        return check;
    // Opening never waits: should the path have become a FIFO since the check, it is refused.
    InputFile file;
    if (file.open(path) != 0)
        return FileCheck::Unreadable;
    // The kind is checked again on the open file, because the path may have been replaced between
    // the check and the open.
    PathInfo info;
    if (file.inspect(info) != 0 || info.kind != PathKind::Regular)
        return FileCheck::NotRegular;
    // The file is read in 64 KiB pieces until read returns 0. The total is checked before each
    // append, so a file that grew past limit after the size check gives TooLarge with out emptied.
    char buffer[65536];
    for (;;) {
        const int64_t got = file.read(buffer, sizeof buffer);
        if (got < 0) {
            // A read error drops the data read so far.
            out.clear();
            return FileCheck::Unreadable;
        }
        if (got == 0)
            break;
        if (out.size() + static_cast<size_t>(got) > limit) {
            out.clear();
            return FileCheck::TooLarge;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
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
    // Reached only for a value outside the enum's named values.
    return "unreadable";
}

}  // namespace durarodi
