// The buffered save over an atomic file, with the save's outcome and the stop flag.
#include "history/AtomicFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/FileSystem.h"

namespace durarodi {
namespace {

// This single size serves both as the buffer's capacity and as the largest piece given to the file
// in one write.
constexpr size_t kBufferSize = size_t{1} << 20;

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
    // Covers a status value outside the named enumerators.
    return "";
}

AtomicFileWriter::AtomicFileWriter(std::string path, Temporary temporary)
    : file_(std::move(path), temporary) {}

// discard runs on every destruction, whether commit ran or not.
AtomicFileWriter::~AtomicFileWriter() {
    file_.discard();
}

bool AtomicFileWriter::fail(int errorNumber) {
    // Only the first error number is kept, so systemError reports the cause of the failure rather
    // than a later EBADF.
    if (errno_ == 0)
        errno_ = errorNumber;
    failed_ = true;
    return false;
}

bool AtomicFileWriter::open() {
    if (const int error = file_.open(); error != 0)
        return fail(error);
    opened_ = true;
    return true;
}

bool AtomicFileWriter::writeAll(const char* data, size_t size) {
    while (size > 0) {
        // The stop flag is checked before each piece of at most 1 MiB, so a stop takes effect
        // between pieces.
        if (stop_ != nullptr && stop_->load())
            return fail(ECANCELED);
        const size_t piece = std::min(size, kBufferSize);
        if (const int error = file_.write(data, piece); error != 0)
            return fail(error);
        data += piece;
        size -= piece;
    }
    return true;
}

bool AtomicFileWriter::flushBuffer() {
    if (used_ == 0)
        return true;
    const bool ok = writeAll(buffer_.data(), used_);
    // used_ is cleared even when the write fails; any later write is refused through failed_.
    used_ = 0;
    return ok;
}

bool AtomicFileWriter::write(const void* data, size_t size) {
    // Writing before open or after any failure is refused with EBADF, which is recorded only if no
    // earlier error was.
    if (failed_ || !opened_)
        return fail(EBADF);
    const auto* bytes = static_cast<const char*>(data);
    // Buffered bytes are flushed first so the output keeps its order; then the large block goes
    // straight to the file.
    if (size >= kBufferSize)
        return flushBuffer() && writeAll(bytes, size);
    // The buffer is allocated on the first small write, so a save made only of large writes never
    // allocates it.
    if (buffer_.empty())
        buffer_.resize(kBufferSize);
    // With 900 KiB buffered, a 200 KiB write first flushes those 900 KiB and then starts the
    // buffer afresh.
    if (used_ + size > kBufferSize && !flushBuffer())
        return false;
    std::memcpy(buffer_.data() + used_, bytes, size);
    used_ += size;
    return true;
}

SaveStatus AtomicFileWriter::commit() {
    if (!opened_) {
        file_.discard();
        return SaveStatus::CreateFailed;
    }
    // Bytes still in the buffer are flushed before the file is committed; a failure at this point
    // discards the temporary.
    if (failed_ || !flushBuffer()) {
        file_.discard();
        failed_ = true;
        return SaveStatus::WriteFailed;
    }
    // A failed commit marks the writer failed, so every later write is refused.
    switch (file_.commit()) {
        case AtomicFile::Failure::None:
            return SaveStatus::Saved;
        case AtomicFile::Failure::Create:
            failed_ = true;
            return SaveStatus::CreateFailed;
        case AtomicFile::Failure::Write:
            failed_ = true;
            return SaveStatus::WriteFailed;
    }
    return SaveStatus::WriteFailed;
}

}  // namespace durarodi
