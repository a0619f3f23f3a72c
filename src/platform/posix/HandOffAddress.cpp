// The hand-off socket's path: the user's runtime directory, or /tmp with the user's id.
#include "platform/HandOffAddress.h"

#include <unistd.h>

#include <cstdlib>

namespace durarodi {

std::string handOffAddress(const std::string& name) {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir != nullptr && runtimeDir[0] != '\0')
        return std::string(runtimeDir) + "/" + name + ".socket";
    return "/tmp/" + name + "-" + std::to_string(getuid()) + ".socket";
}

}  // namespace durarodi
