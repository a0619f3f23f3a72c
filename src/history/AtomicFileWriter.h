// Writes a save so that it appears only complete, through a buffer, with the save's outcome.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "history/ByteSink.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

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

// What a caller may hand a save besides the data: a flag that abandons it when set (from any
// thread; seen before every piece of at most 1 MiB is written) and, after a failure, the
// system's reason for it.
struct SaveControl {
    const std::atomic<bool>* stop = nullptr;
    std::string reason;
};

// The file is an AtomicFile (see there): until commit() succeeds the target is untouched, and
// on every failure nothing of the save is left.
//
// Writes go through a 1 MiB buffer; larger writes go straight through in 1 MiB pieces. Not
// thread-safe apart from the stop flag; one writer per save.
class AtomicFileWriter : public ByteSink {
public:
    // Unnamed: an unnamed file where the system has them. Named: always the named temporary
    // (what other systems get; tests use it to reach that path).
    using Temporary = AtomicFile::Temporary;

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
    // errno value of the first failure (0 while there is none) and the system's text for it.
    int systemError() const { return errno_ != 0 ? errno_ : file_.error(); }
    std::string reason() const { return systemErrorText(systemError()); }
    // The path being written.
    const std::string& path() const { return file_.path(); }

private:
    bool flushBuffer();
    bool writeAll(const char* data, size_t size);
    bool fail(int errorNumber);

    AtomicFile file_;
    bool opened_ = false;
    bool failed_ = false;
    int errno_ = 0;
    const std::atomic<bool>* stop_ = nullptr;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

}  // namespace durarodi
