// File system queries through the wide-character Win32 calls.
#include "platform/FileSystem.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/win32/Win32Text.h"

namespace durarodi {

namespace {

// Accepts both separators, since Windows takes either.
bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// "C:", "C:\" or "\\server\share": nothing above it can be made.
bool isRoot(const std::string& path) {
    // Any two- or three-character path with a colon second counts, such as "C:" or "C:\".
    if (path.size() <= 3 && path.size() >= 2 && path[1] == ':')
        return true;
    if (path.size() == 1 && isSeparator(path[0]))
        return true;
    // A UNC path is a root while at most one separator follows the server name. "\\srv\share" is a
    // root, but "\\srv\share\x" is not.
    if (path.rfind("\\\\", 0) == 0) {
        const size_t server = path.find_first_of("/\\", 2);
        return server == std::string::npos ||
               path.find_first_of("/\\", server + 1) == std::string::npos;
    }
    return false;
}

}  // namespace

int inspectPath(const std::string& path, PathInfo& out) {
    // Reset first, so every failing return leaves an empty PathInfo. A size is filled in only for
    // regular files, joined from the two 32-bit halves.
    out = PathInfo{};
    if (path.empty())
        return ENOENT;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &data))
        return lastErrno();
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        out.kind = PathKind::Directory;
    } else if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        out.kind = PathKind::Other;
    } else {
        out.kind = PathKind::Regular;
        out.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    return 0;
}

bool pathExists(const std::string& path) {
    return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Windows decides by access lists, not by mode bits: the only sure answer is to try.
bool pathWritable(const std::string& path) {
    const std::wstring wide = widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // For a file, the read-only attribute refuses at once. Otherwise an open for writing tests the
    // access lists without touching the content.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
            return false;
        const HANDLE file =
            CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(file);
        return true;
    }
    // For a directory, a fresh probe file is created, and delete-on-close removes it at
    // CloseHandle.
    const std::wstring probe = widen(temporaryNameIn(path));
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

std::string resolvedPath(const std::string& path) {
    const std::wstring wide = widen(path);
    wchar_t buffer[32768];
    // A result of 32768 or more is the size that would have been needed, so it is treated like a
    // failure, and the path comes back unchanged.
    const DWORD length = GetFullPathNameW(wide.c_str(), 32768, buffer, nullptr);
    if (length == 0 || length >= 32768)
        return path;
    return narrow(std::wstring_view(buffer, length));
}

int makeDirectories(const std::string& directory) {
    // Empty, "." and roots count as already present, so the recursion stops there.
    if (directory.empty() || directory == "." || isRoot(directory))
        return 0;
    const std::wstring wide = widen(directory);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
    // Only "not found" leads on to creating. Other lookup errors, such as access denied, are
    // returned as errno values.
    const DWORD lookError = GetLastError();
    if (lookError != ERROR_FILE_NOT_FOUND && lookError != ERROR_PATH_NOT_FOUND)
        return errnoFromWindows(lookError);
    // Parents are made first. "a\b\c" makes "a", then "a\b", then "a\b\c". A leading separator
    // alone (slash 0) is not recursed into.
    const size_t slash = directory.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0) {
        if (const int error = makeDirectories(directory.substr(0, slash)); error != 0)
            return error;
    }
    // ERROR_ALREADY_EXISTS is accepted, for a directory made at the same moment by someone else.
    if (CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return 0;
    return lastErrno();
}

std::FILE* openOutputStream(const std::string& path, int& error) {
    // "wb" writes in binary, and "N" keeps the handle from being inherited by child processes.
    std::FILE* stream = _wfopen(widen(path).c_str(), L"wbN");
    error = stream == nullptr ? errno : 0;
    return stream;
}

int removeFile(const std::string& path) {
    return DeleteFileW(widen(path).c_str()) ? 0 : lastErrno();
}

std::string systemErrorText(int errorNumber) {
    if (errorNumber == 0)
        return {};
    // These three errno values get fixed texts; every other value goes through strerror.
    switch (errorNumber) {
        case ECANCELED:
            return "Operation canceled";
        case ETIMEDOUT:
            return "Connection timed out";
        case EROFS:
            return "Read-only file system";
        default:
            return std::strerror(errorNumber);
    }
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    // With no separator, "C:foo" gives "C:" and "foo" gives ".".
    if (slash == std::string::npos)
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
    // "\foo" gives "\", "C:\foo" gives "C:\" and "C:\a\b" gives "C:\a".
    if (slash == 0)
        return path.substr(0, 1);
    if (slash == 2 && path[1] == ':')
        return path.substr(0, 3);  // "C:\"
    return path.substr(0, slash);
}

std::string executableDirectory() {
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), 32768);
    // A length of 32768 means the name was cut off, so "." is used as with a failure.
    if (length == 0 || length >= 32768)
        return ".";
    buffer.resize(length);
    return directoryOf(narrow(buffer));
}

std::string userConfigurationBase() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    // An unset or empty APPDATA yields an empty base.
    if (appData == nullptr || appData[0] == L'\0')
        return {};
    return narrow(appData);
}

char pathSeparator() {
    return '\\';
}

}  // namespace durarodi
