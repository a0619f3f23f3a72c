// A file that appears under its name only complete: written as a temporary, then put in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace durarodi {

// POSIX: an unnamed file in the target's directory (O_TMPFILE) linked into place by commit(),
// so a process killed at any moment, even by SIGKILL, leaves nothing behind; where the file
// system cannot make unnamed files, a named temporary (".~dr" and 8 hex digits) is used instead,
// renamed over the target. Windows: always the named temporary in the target's folder, put in
// place with MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH); a killed process
// may leave that one temporary behind. On every failure, and in the destructor before commit,
// the temporary is removed and the target is untouched. A replaced file keeps its permission
// bits. Errors are errno values. Not thread-safe.
class AtomicFile {
public:
    // Unnamed where the system has it; Named always uses the named temporary.
    enum class Temporary { Unnamed, Named };
    // Which step failed: the file could not be made, or its contents could not be written.
    enum class Failure { None, Create, Write };

    explicit AtomicFile(std::string path, Temporary temporary = Temporary::Unnamed);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary; 0 or an errno value.
    int open();
    // Writes all of `size` bytes; 0 or an errno value.
    int write(const char* data, size_t size);
    // Flushes to disk and puts the file in place. None on success; otherwise which step failed,
    // with the errno value in error(); nothing of the save is left.
    Failure commit();
    // Drops the temporary (safe at any time).
    void discard();

    int error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    int fail(int errorNumber);
    int openNamed(const std::string& directory);
    int linkIntoPlace();

    std::string path_;
    Temporary temporary_;
    std::string temporaryPath_;  // a named temporary or link that must not outlive the writer
    std::intptr_t handle_ = -1;  // a descriptor, or a HANDLE on Windows
    bool unnamed_ = false;
    int error_ = 0;
};

// A short name for a temporary beside files in `directory`: ".~dr" and 8 random hex digits,
// short so that it fits wherever the target's own name does.
std::string temporaryNameIn(const std::string& directory);

}  // namespace durarodi
