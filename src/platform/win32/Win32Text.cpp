// UTF-8 <-> UTF-16 conversions and the mapping of Windows error codes onto errno values.
#include "platform/win32/Win32Text.h"

#include <cerrno>

namespace durarodi {

// Two passes: the first, without a buffer, measures the UTF-16 length, and the second fills a
// string of exactly that size. Passing the size explicitly keeps embedded nulls and adds no
// terminator. If measuring fails, the result is empty.
std::wstring widen(std::string_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
    return result;
}

// Uses the same two-pass scheme as widen, toward UTF-8.
std::string narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

// Codes not listed map to EIO, so serialErrorText reports them as an input/output error.
int errnoFromWindows(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return 0;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
            return EACCES;
        // These codes map to EBUSY because they arise when another process holds the object.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
        case ERROR_PIPE_BUSY:
            return EBUSY;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_OPERATION_ABORTED:
            return ECANCELED;
        case ERROR_SEM_TIMEOUT:
        // WAIT_TIMEOUT is a wait result rather than an error code, but it maps to the same
        // ETIMEDOUT.
        case WAIT_TIMEOUT:
            return ETIMEDOUT;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        case ERROR_NOT_SUPPORTED:
        // Devices that refuse a request map to ENOTTY, which serialErrorText words as "not a
        // serial port".
        case ERROR_INVALID_FUNCTION:
            return ENOTTY;
        default:
            return EIO;
    }
}

// Must run before any other call that could overwrite the thread's last-error value.
int lastErrno() {
    return errnoFromWindows(GetLastError());
}

}  // namespace durarodi
