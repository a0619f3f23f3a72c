// Frame layout, checksum, the response checks and the announced length.
#include <gtest/gtest.h>

#include <vector>

#include "device/Frame.h"

namespace durarodi {
namespace {

using Bytes = std::vector<uint8_t>;

// One request case: a command code and payload, and the exact frame buildRequest must produce from
// them.
struct RequestCase {
    const char* name;
    uint8_t code;
    Bytes payload;
    Bytes frame;
};

// The frames follow one layout: start 0x3C, a zero byte, the code, a two-byte length (payload size
// plus 2, high byte first), the payload, a checksum and end 0x3E. The checksum is the byte sum of
// everything before it: for "stop recording" 0x3C + 0x1D + 0x00 + 0x02 = 0x5B.
TEST(Frame, RequestsMatchTheWorkedFrames) {
    const RequestCase cases[] = {
        {"stop recording", 0x1D, {}, {0x3C, 0x00, 0x1D, 0x00, 0x02, 0x5B, 0x3E}},
        {"read parameter block", 0x01, {}, {0x3C, 0x00, 0x01, 0x00, 0x02, 0x3F, 0x3E}},
        {"read real-time values", 0x05, {0x00}, {0x3C, 0x00, 0x05, 0x00, 0x03, 0x00, 0x44, 0x3E}},
        {"channel 3 settings", 0x02, {0x03}, {0x3C, 0x00, 0x02, 0x00, 0x03, 0x03, 0x44, 0x3E}},
    };
    for (const RequestCase& c : cases)
        EXPECT_EQ(buildRequest(c.code, c.payload), c.frame) << c.name;
}

// A 300-byte payload needs the high length byte: 300 + 2 = 302 = 0x012E, and the frame is 5 header
// bytes + 300 + checksum + end = 307.
TEST(Frame, LongPayloadSetsBothLengthBytesAndChecksumWraps) {
    const Bytes payload(300, 0xFF);
    const Bytes frame = buildRequest(0x11, payload);
    ASSERT_EQ(frame.size(), 307u);
    EXPECT_EQ(frame[3], 0x01);  // 302 = 0x012E
    EXPECT_EQ(frame[4], 0x2E);
    // The zero byte adds nothing, and the sum runs far past 255, so only its low byte is expected.
    unsigned sum = 0x3C + 0x11 + 0x01 + 0x2E + 300u * 0xFF;
    EXPECT_EQ(frame[305], static_cast<uint8_t>(sum));
    EXPECT_EQ(frame.back(), kRequestEnd);
}

// A response is framed like a request but with the response start byte. 34 payload bytes give
// length field 34 + 2 = 36 and 41 bytes in all.
TEST(Frame, BuiltResponsePassesItsChecks) {
    const Bytes response = buildResponse(0x26, Bytes(34, 0x31));
    ASSERT_EQ(response.size(), 41u);
    EXPECT_EQ(response[0], kResponseStart);
    EXPECT_EQ(response[1], 0x00);
    EXPECT_EQ(response[4], 36);
    EXPECT_TRUE(checkResponse(response, 0x26));
}

// One damage to a good response and whether checkResponse must still accept it.
struct CheckCase {
    const char* name;
    size_t index;  // byte to change
    int delta;     // added to it (mod 256)
    bool fixSum;   // recompute the checksum afterwards
    uint8_t command;
    bool passes;
};

// The cases show which bytes checkResponse examines: start, end, echoed code (refusing bit 7 in
// it) and checksum. Byte 1 and the length field are not examined.
TEST(Frame, ResponseChecks) {
    // A 26-byte answer to "read channel settings".
    Bytes payload(19);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 7);
    const Bytes good = buildResponse(0x02, payload);
    const size_t n = good.size();
    const CheckCase cases[] = {
        {"unchanged", 0, 0, false, 0x02, true},
        {"bad start byte", 0, 1, true, 0x02, false},
        {"bad end byte", n - 1, 1, false, 0x02, false},
        {"echo of another command", 2, 1, true, 0x02, false},
        {"checksum one too high", n - 2, 1, false, 0x02, false},
        {"checksum one too low", n - 2, -1, false, 0x02, false},
        {"payload byte damaged", 10, 1, false, 0x02, false},
        {"byte 1 is not examined", 1, 0x55, true, 0x02, true},
        {"length field is not examined", 4, 3, true, 0x02, true},
        {"error bit set in the echo", 2, 0x80, true, 0x02, false},
        // Even when the code sent had bit 7 set, a response with bit 7 set is refused.
        {"error bit with matching echo", 2, 0x80, true, 0x82, false},
    };
    for (const CheckCase& c : cases) {
        Bytes r = good;
        // The cast wraps, so a delta of -1 on 0x00 gives 0xFF.
        r[c.index] = static_cast<uint8_t>(r[c.index] + c.delta);
        // Recomputing the checksum over all bytes before it makes the damage itself, not a stale
        // checksum, decide the result.
        if (c.fixSum)
            r[n - 2] = frameChecksum(std::span<const uint8_t>(r).first(n - 2));
        EXPECT_EQ(checkResponse(r, c.command), c.passes) << c.name;
    }
}

// Every prefix of a complete acknowledgement, the empty one included, must fail.
TEST(Frame, ResponsesShorterThanAFrameFail) {
    const Bytes ack = buildResponse(0x1D);
    EXPECT_TRUE(checkResponse(ack, 0x1D));
    for (size_t size = 0; size < ack.size(); ++size)
        EXPECT_FALSE(checkResponse(std::span<const uint8_t>(ack).first(size), 0x1D)) << size;
}

// The announced length is the 16-bit length field (bytes 3 and 4, high first) plus 5: 0x0009 gives
// 14, 0x0253 = 595 gives 600, and 0xFFFF gives 65540 without wrapping. Fewer than five header
// bytes give 0.
TEST(Frame, AnnouncedLength) {
    EXPECT_EQ(announcedFrameLength(Bytes{0x28, 0x00, 0x1A, 0x00, 0x09}), 14u);
    EXPECT_EQ(announcedFrameLength(Bytes{0x28, 0x00, 0x1A, 0x02, 0x53}), 600u);
    EXPECT_EQ(announcedFrameLength(Bytes{0x28, 0x00, 0x1A, 0xFF, 0xFF}), 65540u);
    EXPECT_EQ(announcedFrameLength(Bytes{0x28, 0x00, 0x1A, 0x00}), 0u);
}

}  // namespace
}  // namespace durarodi
