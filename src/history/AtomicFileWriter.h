// Writes a file so that it appears only complete: an unnamed temporary linked into place.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "history/ByteSink.h"

namespace durarodi {

enum class SaveStatus {
    Saved = 0,
    CreateFailed,   // the file (or its temporary) could not be created: "创建文件失败"
    WriteFailed,    // a write, the flush to disk or the close failed: "写入文件失败"
    NothingToSave,  // no channel or no row: "无有效数据保存" (nothing is created)
};

inline constexpr const char* kCreateFileFailedText = "创建文件失败";
inline constexpr const char* kWriteFileFailedText = "写入文件失败";
inline constexpr const char* kNothingToSaveText = "无有效数据保存";

// The message box text of a failed save (empty for Saved).
const char* saveStatusText(SaveStatus status);

// The C library's text for an errno value ("No space left on device"); "" for 0.
std::string systemErrorText(int errorNumber);

// What a caller may hand a save besides the data: a flag that abandons it when set (from any
// thread; seen before every piece of at most 1 MiB is written) and, after a failure, the
// system's reason for it.
struct SaveControl {
    const std::atomic<bool>* stop = nullptr;
    std::string reason;
};

// open() creates an unnamed file in the target's directory (O_TMPFILE): until commit() links it
// into place nobody sees it, and a process killed at any moment, even by SIGKILL, leaves nothing
// behind. Where the file system cannot make unnamed files, a named temporary with a short name
// (".~dr" and 8 hex digits, so a target name of 255 bytes still works) is used instead and
// removed on every failure and by the destructor.
//
// Writes go through a 1 MiB buffer; larger writes go straight through in 1 MiB pieces. commit()
// flushes and fsyncs, then links the file under the target's name (when the target exists: under
// a short temporary name and renamed over it, so the old file is replaced in one step; the
// named link exists only for that instant) and fsyncs the directory. Until commit() succeeds the
// target is untouched. A replaced file keeps its permission bits. Not thread-safe apart from the
// stop flag; one writer per save.
class AtomicFileWriter : public ByteSink {
public:
    // Unnamed: an O_TMPFILE file, or a named temporary where the file system has none. Named:
    // always the named temporary (what other systems get; tests use it to reach that path).
    enum class Temporary { Unnamed, Named };

    explicit AtomicFileWriter(std::string path, Temporary temporary = Temporary::Unnamed);
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary. False (status CreateFailed) when it cannot be created.
    bool open();
    bool write(const void* data, size_t size) override;
    // Finishes the save. Returns the outcome; on failure nothing of it is left.
    SaveStatus commit();

    // A flag that makes every later write fail (errno ECANCELED) once set.
    void setStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    // errno of the first failure (0 while there is none) and the system's text for it.
    int systemError() const { return errno_; }
    std::string reason() const { return systemErrorText(errno_); }
    // The path being written.
    const std::string& path() const { return path_; }

private:
    bool openNamed(const std::string& directory);
    bool flushBuffer();
    bool writeAll(const char* data, size_t size);
    bool linkIntoPlace();
    bool fail(int errorNumber);
    void discard();

    std::string path_;
    Temporary temporary_;
    std::string temporaryPath_;  // a named temporary or link that must not outlive the writer
    int fd_ = -1;
    bool unnamed_ = false;
    bool failed_ = false;
    int errno_ = 0;
    const std::atomic<bool>* stop_ = nullptr;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

}  // namespace durarodi
