// The hand-off socket sits beside the instance lock, in a place of the user's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/HandOffAddress.h"
#include "platform/InstanceLock.h"

namespace durarodi {
namespace {

TEST(HandOffAddress, BesideTheLockInTheUsersRuntimeDirectoryOrNamedForTheUser) {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old != nullptr ? old : "";
    const std::string uid = std::to_string(getuid());
    struct Case {
        const char* runtimeDir;  // nullptr: unset
        std::string address;
    };
    const Case cases[] = {
        {"/run/user/1234", "/run/user/1234/DURarodi.socket"},
        {"", "/tmp/DURarodi-" + uid + ".socket"},
        {nullptr, "/tmp/DURarodi-" + uid + ".socket"},
    };
    for (const Case& c : cases) {
        if (c.runtimeDir != nullptr)
            setenv("XDG_RUNTIME_DIR", c.runtimeDir, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        const std::string address = handOffAddress(kInstanceLockName);
        EXPECT_EQ(address, c.address);
        // Copies that share a lock share the socket.
        EXPECT_EQ(
            std::filesystem::path(address).parent_path(),
            std::filesystem::path(InstanceLock::defaultPath(kInstanceLockName)).parent_path());
    }
    if (old != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace durarodi
