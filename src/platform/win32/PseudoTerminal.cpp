// Windows has no pseudo-terminals: the emulated logger cannot be served here.
#include "platform/PseudoTerminal.h"

#include <cerrno>

namespace durarodi {

PseudoTerminal::~PseudoTerminal() = default;

// Every operation fails at once: open reports ENOSYS, the waits report Failed, and the transfers
// return -1.
int PseudoTerminal::open() {
    return ENOSYS;
}

TerminalWait PseudoTerminal::waitReadable(int) {
    return TerminalWait::Failed;
}

TerminalWait PseudoTerminal::waitWritable(int) {
    return TerminalWait::Failed;
}

TerminalWait PseudoTerminal::waitWoken(int) {
    return TerminalWait::Failed;
}

int64_t PseudoTerminal::read(uint8_t*, size_t) {
    return -1;
}

int64_t PseudoTerminal::write(const uint8_t*, size_t) {
    return -1;
}

// Nothing ever waits, so there is nothing to wake.
void PseudoTerminal::wake() {}

// Only the stored path is cleared, since open never acquires anything.
void PseudoTerminal::close() {
    path_.clear();
}

}  // namespace durarodi
