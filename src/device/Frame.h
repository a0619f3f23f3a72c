// Request and response frames: layout, checksum, the four response checks.
//
// Request:  3C 00 code lenHi lenLo payload... checksum 3E   (len = payload + 2, big-endian)
// Response: 28 ?? code lenHi lenLo payload... checksum 29   (checksum = sum of all bytes before it)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace durarodi {

inline constexpr uint8_t kRequestStart = 0x3C;      // '<'
inline constexpr uint8_t kRequestEnd = 0x3E;        // '>'
inline constexpr uint8_t kResponseStart = 0x28;     // '('
inline constexpr uint8_t kResponseEnd = 0x29;       // ')'
inline constexpr size_t kFrameOverhead = 7;         // framing bytes around a payload
inline constexpr size_t kResponseHeaderLength = 5;  // start, byte 1, code, length high and low

// Sum of the bytes modulo 256.
uint8_t frameChecksum(std::span<const uint8_t> bytes);

// The request frame for a command code and payload (payload.size() + 7 bytes).
std::vector<uint8_t> buildRequest(uint8_t code, std::span<const uint8_t> payload = {});

// A response frame with the given code and payload, as a logger sends it (byte 1 is 0x00).
std::vector<uint8_t> buildResponse(uint8_t code, std::span<const uint8_t> payload = {});

// The four checks: start and end bytes, echoed command code, checksum, bit 7 of byte 2 clear.
// Byte 1 and the length field are not compared. Fewer than 7 bytes always fail.
bool checkResponse(std::span<const uint8_t> response, uint8_t command);

// Total frame length announced by a header of at least 5 bytes: 256 * byte3 + byte4 + 5.
size_t announcedFrameLength(std::span<const uint8_t> header);

}  // namespace durarodi
