// Request and response frames: building them, the checksum and the four response checks.
#include "device/Frame.h"

namespace durarodi {

namespace {

std::vector<uint8_t> buildFrame(uint8_t start, uint8_t code, std::span<const uint8_t> payload,
                                uint8_t end) {
    // The length field counts the payload plus checksum and end byte; a payload that does not
    // fit 16 bits cannot be framed and is never built by the program (longest payload: 60).
    const size_t length = payload.size() + 2;
    std::vector<uint8_t> frame;
    frame.reserve(payload.size() + kFrameOverhead);
    frame.push_back(start);
    frame.push_back(0x00);
    frame.push_back(code);
    frame.push_back(static_cast<uint8_t>(length >> 8));
    frame.push_back(static_cast<uint8_t>(length));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(frameChecksum(frame));
    frame.push_back(end);
    return frame;
}

}  // namespace

uint8_t frameChecksum(std::span<const uint8_t> bytes) {
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = static_cast<uint8_t>(sum + b);
    return sum;
}

std::vector<uint8_t> buildRequest(uint8_t code, std::span<const uint8_t> payload) {
    return buildFrame(kRequestStart, code, payload, kRequestEnd);
}

std::vector<uint8_t> buildResponse(uint8_t code, std::span<const uint8_t> payload) {
    return buildFrame(kResponseStart, code, payload, kResponseEnd);
}

// A response shorter than the 7 framing bytes cannot be a frame and fails (the smallest answer
// the logger gives is the 7-byte acknowledgement).
bool checkResponse(std::span<const uint8_t> response, uint8_t command) {
    const size_t n = response.size();
    if (n < kFrameOverhead)
        return false;
    if (response[0] != kResponseStart || response[n - 1] != kResponseEnd)
        return false;
    if (response[2] != command)
        return false;
    if (response[n - 2] != frameChecksum(response.first(n - 2)))
        return false;
    return (response[2] & 0x80) == 0;
}

size_t announcedFrameLength(std::span<const uint8_t> header) {
    if (header.size() < 5)
        return 0;
    return 256u * header[3] + header[4] + 5u;
}

}  // namespace durarodi
