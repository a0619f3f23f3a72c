// UTF-8 <-> UTF-16 for the wide-character Windows calls, and Windows errors as errno values.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace durarodi {

// UTF-8 -> UTF-16 (malformed bytes become U+FFFD), and back.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// The errno value closest to a Windows error code: ERROR_FILE_NOT_FOUND -> ENOENT,
// ERROR_ACCESS_DENIED -> EACCES, ERROR_SHARING_VIOLATION -> EBUSY, ERROR_DISK_FULL -> ENOSPC,
// ...; EIO for what has no closer match.
int errnoFromWindows(DWORD error);
// errnoFromWindows(GetLastError()).
int lastErrno();

}  // namespace durarodi
