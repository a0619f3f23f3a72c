// The hand-off pipe's name: the program, the user's login name and the logon session.
#include "platform/HandOffAddress.h"

#include <windows.h>

#include "platform/win32/Win32Text.h"

namespace durarodi {

std::string handOffAddress(const std::string& name) {
    wchar_t user[257] = {};
    DWORD length = sizeof(user) / sizeof(user[0]);
    std::string userName = "user";
    if (GetUserNameW(user, &length) && length > 1)
        userName = narrow(std::wstring_view(user, length - 1));
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return name + "-" + userName + "-" + std::to_string(session);
}

}  // namespace durarodi
