// Atomic file creation and replacement on Windows: a named temporary in the target's folder,
// flushed, then moved over the target with MoveFileExW.
#include "platform/AtomicFile.h"

#include <windows.h>

#include <cerrno>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/win32/Win32Text.h"

namespace durarodi {
namespace {

constexpr int kNameAttempts = 100;

inline HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

AtomicFile::AtomicFile(std::string path, Temporary temporary)
    : path_(std::move(path)), temporary_(temporary) {}

AtomicFile::~AtomicFile() {
    discard();
}

int AtomicFile::fail(int errorNumber) {
    if (error_ == 0)
        error_ = errorNumber;
    return errorNumber;
}

// Windows has no unnamed files: both kinds of temporary are named ones.
int AtomicFile::open() {
    return openNamed(directoryOf(path_));
}

// A name of our own beside the target, created exclusively: never another file's.
int AtomicFile::openNamed(const std::string& directory) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = temporaryNameIn(directory);
        const HANDLE handle = CreateFileW(widen(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(handle);
            temporaryPath_ = std::move(name);
            return 0;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return fail(errnoFromWindows(error));
    }
    return fail(EEXIST);
}

int AtomicFile::write(const char* data, size_t size) {
    if (handle_ == -1)
        return fail(EBADF);
    while (size > 0) {
        const DWORD piece = size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
        DWORD put = 0;
        if (!WriteFile(handleOf(handle_), data, piece, &put, nullptr))
            return fail(lastErrno());
        if (put == 0)
            return fail(EIO);
        data += put;
        size -= put;
    }
    return 0;
}

int AtomicFile::linkIntoPlace() {
    if (!MoveFileExW(widen(temporaryPath_).c_str(), widen(path_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(lastErrno());
    temporaryPath_.clear();
    return 0;
}

AtomicFile::Failure AtomicFile::commit() {
    if (handle_ == -1) {
        discard();
        return Failure::Create;
    }
    if (error_ != 0 || !FlushFileBuffers(handleOf(handle_))) {
        fail(lastErrno());
        discard();
        return Failure::Write;
    }
    const BOOL closed = CloseHandle(handleOf(handle_));
    handle_ = -1;
    if (!closed) {
        fail(lastErrno());
        discard();
        return Failure::Write;
    }
    if (linkIntoPlace() != 0) {
        discard();
        return Failure::Create;  // the target cannot be replaced (a folder, read-only, in use)
    }
    return Failure::None;
}

void AtomicFile::discard() {
    if (handle_ != -1) {
        CloseHandle(handleOf(handle_));
        handle_ = -1;
    }
    if (!temporaryPath_.empty()) {
        DeleteFileW(widen(temporaryPath_).c_str());
        temporaryPath_.clear();
    }
}

}  // namespace durarodi
