// Reading a file through a Win32 handle, by wide-character name.
#include "platform/InputFile.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/win32/Win32Text.h"

namespace durarodi {

namespace {

inline HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

InputFile::~InputFile() {
    close();
}

int InputFile::open(const std::string& path) {
    close();
    // Others may go on reading, writing or replacing the file; a directory opens too, so that
    // inspect() can say what it is.
    const HANDLE handle =
        CreateFileW(widen(path).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return error_ = lastErrno();
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return error_ = 0;
}

int InputFile::inspect(PathInfo& out) const {
    out = PathInfo{};
    if (!isOpen())
        return EBADF;
    if (GetFileType(handleOf(handle_)) != FILE_TYPE_DISK) {
        out.kind = PathKind::Other;  // a console, a pipe or a device
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handleOf(handle_), &info))
        return lastErrno();
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        out.kind = PathKind::Directory;
    } else {
        out.kind = PathKind::Regular;
        out.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    }
    return 0;
}

int64_t InputFile::read(void* destination, size_t size) {
    if (!isOpen()) {
        error_ = EBADF;
        return -1;
    }
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(std::min<size_t>(size, size_t{1} << 30));
    if (!ReadFile(handleOf(handle_), destination, wanted, &got, nullptr)) {
        error_ = lastErrno();
        return -1;
    }
    return got;
}

bool InputFile::readAt(uint64_t offset, void* destination, size_t count) {
    // A positioned read moves a synchronous handle's file pointer: it is put back afterwards,
    // so read() goes on where it was, as on POSIX systems.
    LARGE_INTEGER position{};
    SetFilePointerEx(handleOf(handle_), LARGE_INTEGER{}, &position, FILE_CURRENT);
    const bool ok = readAtMoving(offset, destination, count);
    SetFilePointerEx(handleOf(handle_), position, nullptr, FILE_BEGIN);
    return ok;
}

bool InputFile::readAtMoving(uint64_t offset, void* destination, size_t count) {
    auto* out = static_cast<char*>(destination);
    while (count > 0) {
        const auto piece = static_cast<DWORD>(std::min<size_t>(count, size_t{1} << 30));
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(handleOf(handle_), out, piece, &got, &at)) {
            const DWORD error = GetLastError();
            error_ = error == ERROR_HANDLE_EOF ? 0 : errnoFromWindows(error);
            return false;
        }
        if (got == 0) {
            error_ = 0;
            return false;
        }
        out += got;
        offset += got;
        count -= got;
    }
    return true;
}

void InputFile::close() {
    if (isOpen()) {
        CloseHandle(handleOf(handle_));
        handle_ = -1;
    }
}

}  // namespace durarodi
