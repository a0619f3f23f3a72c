// The observing link and the reason it gives for a failed connect.
#include "cli/ObservedLink.h"

#include "device/Commands.h"
#include "platform/SerialDevice.h"

namespace durarodi {

// A failed open keeps the port's error and adds no entry; a successful one clears the error and
// starts a new zero count, so the reads that follow are credited to this attempt.
bool ObservedLink::open(int portNumber, int baudRate, char parity, int dataBits, int stopBits) {
    if (!port_.open(portNumber, baudRate, parity, dataBits, stopBits)) {
        openError_ = port_.lastError();
        return false;
    }
    openError_ = 0;
    received_.push_back(0);
    return true;
}

int ObservedLink::read(int maxCount, uint8_t* destination) {
    const int count = port_.read(maxCount, destination);
    // Reads before any successful open are not counted, and zero or negative results add nothing.
    if (count > 0 && !received_.empty())
        received_.back() += static_cast<size_t>(count);
    return count;
}

int ObservedLink::write(const uint8_t* bytes, int length) {
    // Byte 2 of the frame is kept as the command code; frames of two bytes or fewer keep the
    // previous code.
    if (length > 2)
        lastCommand_ = bytes[2];
    return port_.write(bytes, length);
}

// Sums the newest `attempts` entries, or all of them if there are fewer; with counts {5, 0, 0} and
// attempts 2 the result is 0.
size_t ObservedLink::bytesInLastAttempts(size_t attempts) const {
    size_t total = 0;
    for (size_t i = received_.size() > attempts ? received_.size() - attempts : 0;
         i < received_.size(); ++i)
        total += received_[i];
    return total;
}

// The reasons are checked in order: an open error first, then silence across the last attempts,
// otherwise a bad answer.
std::string connectFailureReason(const ObservedLink& link, int attemptLimit) {
    const std::string path = link.devicePath().empty() ? "the port" : link.devicePath();
    if (link.openError() != 0)
        return "cannot open " + path + ": " + serialErrorText(link.openError());
    const CommandInfo* command = findCommand(link.lastCommand());
    // When findCommand yields null for the last code, the message names "the request" instead.
    const std::string what = command ? std::string(command->name) : "the request";
    // An attempt limit of zero or less is treated as 1, so at least the latest open is examined.
    if (link.bytesInLastAttempts(static_cast<size_t>(attemptLimit > 0 ? attemptLimit : 1)) == 0)
        return "no answer to " + what + " (" + path + ")";
    return "bad answer to " + what + " (" + path + ")";
}

}  // namespace durarodi
