// Standard streams on POSIX systems: terminals are UTF-8 already.
#include "platform/Console.h"

#include <unistd.h>

namespace durarodi {

bool isTerminal(std::FILE* stream) {
    return stream != nullptr && ::isatty(::fileno(stream)) != 0;
}

void prepareConsoleOutput() {}

void flushConsoleOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
}

}  // namespace durarodi
