// Where the running copy of the program listens for the files a later start hands over to it.
#pragma once

#include <string>

namespace durarodi {

// The local socket address of `name` for the user running this process, so that copies of
// different users never meet. POSIX: $XDG_RUNTIME_DIR/<name>.socket beside the instance lock
// (the directory belongs to the user alone), or /tmp/<name>-<uid>.socket when the variable is
// unset or empty. Windows: the pipe name "<name>-<user>-<session>", the user's login name and
// the logon session's number, the same scope as the instance lock's mutex.
std::string handOffAddress(const std::string& name);

}  // namespace durarodi
