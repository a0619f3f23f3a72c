// The command catalogue lookup and the two calls every command goes through.
#include "device/Commands.h"

#include <vector>

#include "device/Frame.h"

namespace durarodi {

namespace {

constexpr size_t kLongestWriteAnswer = 8;  // set temperature type; every other write answers 7

}  // namespace

const CommandInfo* findCommand(uint8_t code) {
    for (const CommandInfo& info : kCommandCatalogue) {
        if (static_cast<uint8_t>(info.command) == code)
            return &info;
    }
    return nullptr;
}

bool sendCommand(Transactor& transactor, Command command, std::span<const uint8_t> payload,
                 std::span<uint8_t> response) {
    const std::vector<uint8_t> request = buildRequest(static_cast<uint8_t>(command), payload);
    if (transactor.transaction(request, response) != kTransactionOk)
        return false;
    return (response[2] & 0x80) == 0;
}

// The answer length comes from the catalogue: 7 for the acknowledgement, 8 for set temperature
// type. A command whose answer is longer or variable is not a write and fails without sending.
bool sendWrite(Transactor& transactor, Command command, std::span<const uint8_t> payload) {
    const CommandInfo* info = findCommand(static_cast<uint8_t>(command));
    if (info == nullptr || info->responseLength < static_cast<int>(kFrameOverhead) ||
        info->responseLength > static_cast<int>(kLongestWriteAnswer))
        return false;
    uint8_t answer[kLongestWriteAnswer] = {};
    return sendCommand(transactor, command, payload,
                       std::span<uint8_t>(answer, static_cast<size_t>(info->responseLength)));
}

}  // namespace durarodi
