// A file opened for reading by UTF-8 path: its kind and size, sequential and positioned reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace durarodi {

// Opening never waits (a FIFO at the path cannot hold it) and never makes a terminal ours.
// Errors are errno values. Not thread-safe.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // 0, or an errno value (ENOENT when there is no such file). Closes a file open before.
    int open(const std::string& path);
    bool isOpen() const { return handle_ != -1; }
    // What the open file is (a regular file's size); 0 or an errno value.
    int inspect(PathInfo& out) const;
    // Reads up to `size` bytes from the current position: the count read, 0 at the end, -1 on
    // failure (error()).
    int64_t read(void* destination, size_t size);
    // Reads exactly `count` bytes at `offset`; false at the end of the file or on failure.
    bool readAt(uint64_t offset, void* destination, size_t count);
    void close();
    int error() const { return error_; }

private:
    bool readAtMoving(uint64_t offset, void* destination, size_t count);  // Windows only

    std::intptr_t handle_ = -1;  // a descriptor, or a HANDLE on Windows
    int error_ = 0;
};

}  // namespace durarodi
