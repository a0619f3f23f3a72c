// The "read real-time values" exchange: the request frame, decoding the answer, one reading.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "device/LoggerProtocol.h"
#include "realtime/RealTimeRing.h"

namespace durarodi {

class Transactor;

// Built once: 3C 00 05 00 03 00 44 3E (command 0x05, one payload byte 0).
inline constexpr std::array<uint8_t, 8> kRealTimeRequest{0x3C, 0x00, 0x05, 0x00,
                                                         0x03, 0x00, 0x44, 0x3E};

// Decodes a valid answer frame (decodeLiveValues) into `reading`: each value carried becomes
// its tenths / 10 or kNoValue, and the record count is copied; time, ok and the values of
// channels the answer carries none for are left as they are. Returns false (record count
// untouched) when the frame is too short to hold the record count after the pairs read.
bool decodeRealTimeResponse(std::span<const uint8_t> frame, int channelCount,
                            RealTimeReading& reading);

// Takes one reading: the PC time now, one transaction with the request, then decoding. A failed
// transaction gives a reading with ok false and every value kNoValue. `now` is the PC clock in
// seconds. Runs on any thread; the transactor keeps transactions one at a time.
RealTimeReading readRealTimeValues(Transactor& transactor, int channelCount, int64_t now);

// The polling schedule: ticks at start + m x interval (m = 1, 2, ...). After a reading that ended
// at `now`, the next one is due at the first tick later than now: ticks that passed while the
// reading ran are skipped, never made up. Any unit (milliseconds here); interval > 0.
int64_t nextTickAfter(int64_t start, int64_t interval, int64_t now);

}  // namespace durarodi
