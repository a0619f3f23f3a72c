// Names of temporaries beside a target, shared by every system's atomic saves.
#include <cstdio>
#include <mutex>
#include <random>

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace durarodi {

std::string temporaryNameIn(const std::string& directory) {
    static std::mt19937 generator{std::random_device{}()};
    static std::mutex lock;
    unsigned value;
    {
        std::lock_guard guard(lock);
        value = static_cast<unsigned>(generator());
    }
    char name[16];
    std::snprintf(name, sizeof name, ".~dr%08x", value);
    return directory + pathSeparator() + name;
}

}  // namespace durarodi
