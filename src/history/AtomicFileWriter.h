// Replaces a file all at once: write a temporary beside it, check every write, fsync, rename.
#pragma once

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

// Writes go to a temporary file in the target's directory through a 1 MiB buffer (larger
// writes go straight through). commit() flushes, fsyncs, closes and renames the temporary over
// the target, then fsyncs the directory. Until commit() succeeds the target is untouched; a
// failed or abandoned writer removes its temporary. Not thread-safe; one writer per save.
class AtomicFileWriter : public ByteSink {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary. False (status CreateFailed) when it cannot be created.
    bool open();
    bool write(const void* data, size_t size) override;
    // Finishes the save. Returns the outcome; on failure the temporary is gone.
    SaveStatus commit();

private:
    bool flushBuffer();
    bool writeAll(const char* data, size_t size);
    void discard();

    std::string path_;
    std::string temporaryPath_;
    int fd_ = -1;
    bool failed_ = false;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

}  // namespace durarodi
