// The logger's side of every command: the answer to one request and the state change it makes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "emulator/LoggerState.h"

namespace durarodi {

// Payload bytes of a history block frame before its records (the block number, big-endian).
inline constexpr size_t kHistoryBlockLead = 2;

// Records that fit one history block: the frame (7 framing bytes, the lead, the records) stays
// within kHistoryBlockCapacity and no record is split between blocks.
size_t recordsPerHistoryBlock(const LoggerState& state);
// Blocks the logger reports for its records.
size_t historyBlockCount(const LoggerState& state);

// Answers one request frame that passed the framing checks (start, end, length, checksum).
// pcNow is the PC clock in seconds; the logger's clock runs at its offset from it. Before
// answering, logger time runs up to pcNow (LoggerState::advance). Returns nothing for a request
// the logger ignores: an unknown code, a payload of the wrong size or content, an SMS command on
// a logger without the SMS function.
std::optional<std::vector<uint8_t>> respondToRequest(LoggerState& state,
                                                     std::span<const uint8_t> request,
                                                     int64_t pcNow);

}  // namespace durarodi
