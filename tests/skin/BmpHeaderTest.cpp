// The bitmap header check that runs before any pixel memory is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "skin/BmpHeader.h"

namespace durarodi {
namespace {

// Writes the low 16 bits of v little-endian at offset at; the vector must already hold at + 2
// bytes.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
// Little-endian 32-bit write as two 16-bit halves, the low half first.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A complete 24-bit bottom-up bitmap of w x h with a 40-byte information header.
std::vector<uint8_t> bitmap(int w, int h) {
    // Each pixel row is padded to a multiple of four bytes: for w = 30, 90 bytes round up to (90 +
    // 3) / 4 * 4 = 92.
    const size_t row = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    // 54 bytes hold the 14-byte file header and the 40-byte information header, followed by h
    // padded rows, all zero.
    std::vector<uint8_t> b(54 + row * static_cast<size_t>(h), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    // Offsets used: 2 file size, 10 start of pixels, 14 information header size, 18 width, 22
    // height, 26 planes, 28 bits per pixel; compression at 30 stays 0.
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(w));
    put32(b, 22, static_cast<uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, 24);
    return b;
}

BmpInfo check(const std::vector<uint8_t>& b) {
    return BmpHeader::check(b.data(), b.size());
}

TEST(BmpHeader, AcceptsAWholeBitmapBottomUpOrTopDown) {
    const BmpInfo info = check(bitmap(30, 7));
    ASSERT_TRUE(info.ok) << info.reason;
    EXPECT_EQ(info.width, 30);
    EXPECT_EQ(info.height, 7);
    EXPECT_EQ(info.bitsPerPixel, 24);

    auto topDown = bitmap(30, 7);
    // A negative height marks top-down rows, and the reported height is its magnitude, 7.
    put32(topDown, 22, static_cast<uint32_t>(-7));
    EXPECT_EQ(check(topDown).height, 7);
}

TEST(BmpHeader, RefusesBrokenAndAbsurdHeadersBeforeAllocating) {
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"not BM", [](auto& b) { b[0] = 'P'; }},
        {"a PNG", [](auto& b) { b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }},
        {"cut in the header", [](auto& b) { b.resize(20); }},
        {"60000 x 60000",
         [](auto& b) {
             put32(b, 18, 60000);
             put32(b, 22, 60000);
         }},
        {"8193 wide", [](auto& b) { put32(b, 18, 8193); }},
        {"5000 x 5000 pixels",
         [](auto& b) {
             put32(b, 18, 5000);
             put32(b, 22, 5000);
         }},
        {"zero width", [](auto& b) { put32(b, 18, 0); }},
        {"negative width", [](auto& b) { put32(b, 18, static_cast<uint32_t>(-30)); }},
        {"most negative height", [](auto& b) { put32(b, 22, 0x80000000u); }},
        {"two planes", [](auto& b) { put16(b, 26, 2); }},
        {"7 bits", [](auto& b) { put16(b, 28, 7); }},
        {"jpeg compression", [](auto& b) { put32(b, 30, 4); }},
        {"header longer than the file", [](auto& b) { put32(b, 14, 0xFFFFFFF0u); }},
        {"unknown header size", [](auto& b) { put32(b, 14, 20); }},
        {"pixels beyond the end", [](auto& b) { put32(b, 10, 0x7FFFFFFF); }},
        {"rows cut off", [](auto& b) { b.resize(b.size() - 1); }},
        {"taller than the file holds", [](auto& b) { put32(b, 22, 8); }},
    };
    // Each case spoils a fresh 30 x 7 bitmap and expects refusal with a non-empty reason; which
    // check refuses it is not tested.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = bitmap(30, 7);
        c.spoil(b);
        const BmpInfo info = check(b);
        EXPECT_FALSE(info.ok);
        EXPECT_FALSE(info.reason.empty());
    }
    // A null buffer of length zero must be refused, not read.
    EXPECT_FALSE(BmpHeader::check(nullptr, 0).ok);
}

TEST(BmpHeader, CoreHeaderAndRunLengthFilesPass) {
    // The 12-byte core header with 16-bit sizes, 8 bits with a palette of 3-byte entries.
    std::vector<uint8_t> core(14 + 12 + 2 * 3 + 4 * 2, 0);
    core[0] = 'B';
    core[1] = 'M';
    // Pixels start after the headers and a two-entry palette of 3-byte entries: 14 + 12 + 6 = 32;
    // two rows of 3 bytes padded to 4 make the last 8 bytes.
    put32(core, 10, 14 + 12 + 6);
    put32(core, 14, 12);
    put16(core, 18, 3);
    put16(core, 20, 2);
    put16(core, 22, 1);
    put16(core, 24, 8);
    const BmpInfo info = check(core);
    ASSERT_TRUE(info.ok) << info.reason;
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);

    // A run-length file may be shorter than its rows would be uncompressed.
    auto rle = bitmap(30, 7);
    // Compression 1 is the BMP format's 8-bit run-length form; cut to 80 bytes, 26 bytes of data
    // remain, far below the 7 x 32 = 224 bytes of uncompressed rows, yet the header passes.
    put16(rle, 28, 8);
    put32(rle, 30, 1);
    rle.resize(80);
    EXPECT_TRUE(check(rle).ok);
}

}  // namespace
}  // namespace durarodi
