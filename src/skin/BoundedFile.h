// Reading an outside file whole, refused unless it is a regular file no larger than a limit.
#pragma once

#include <cstddef>
#include <string>

namespace durarodi {

enum class FileCheck { Ok, Missing, NotRegular, TooLarge, Unreadable };

// Checks the path without opening it for reading: a directory, a device or a FIFO is refused
// (reading one could block or never end), and so is a file above `limit` bytes.
FileCheck checkBoundedFile(const std::string& path, size_t limit);

// Reads the whole file into `out` when checkBoundedFile passes; never more than `limit` bytes
// even if the file grows meanwhile. `out` is empty unless Ok is returned.
FileCheck readBoundedFile(const std::string& path, size_t limit, std::string& out);

// A short English reason for a failed check ("missing", "not a regular file", ...).
const char* fileCheckText(FileCheck check);

}  // namespace durarodi
