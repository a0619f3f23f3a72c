// Windows bitmap header checks. A bitmap file is little-endian throughout.
#include "skin/BmpHeader.h"

namespace durarodi::BmpHeader {

namespace {

// Reads two bytes as little-endian: the bytes 0x34, 0x12 give 0x1234.
uint32_t u16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

// The low half comes first, so the bytes 01 00 02 00 give 0x00020001.
uint32_t u32(const uint8_t* p) {
    return u16(p) | u16(p + 2) << 16;
}

// A refusal keeps ok false and all sizes 0; only the reason is set.
BmpInfo refuse(const char* reason) {
    BmpInfo info;
    info.reason = reason;
    return info;
}

// The file header is 14 bytes long. The pixel offset is read from its byte 10, and the information
// header starts right after it.
constexpr size_t kFileHeader = 14;

}  // namespace

BmpInfo check(const uint8_t* data, size_t size) {
    if (size > kMaxFileBytes)
        return refuse("file too large");
    // 26 bytes hold the file header and the smallest (core) information header, so the fixed reads
    // below stay inside data.
    if (size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M')
        return refuse("not a bitmap file");
    const uint32_t pixelOffset = u32(data + 10);
    const uint32_t headerSize = u32(data + kFileHeader);
    // size is at least 26 here, so size - 14 cannot wrap. A header longer than the bytes after the
    // file header is refused, which keeps the 40-byte form's reads inside data.
    if (headerSize < 12 || headerSize > size - kFileHeader)
        return refuse("information header does not fit");

    long long width = 0;
    long long height = 0;
    uint32_t planes = 0;
    uint32_t bits = 0;
    uint32_t compression = 0;
    const uint8_t* h = data + kFileHeader;
    // The core form has no compression field, so compression stays 0 (none).
    if (headerSize == 12) {  // the core header: 16-bit sizes
        width = u16(h + 4);
        height = u16(h + 6);
        planes = u16(h + 8);
        bits = u16(h + 10);
    } else {
        // Sizes 13..39 match neither form.
        if (headerSize < 40)
            return refuse("unknown information header");
        // The longer forms store signed 32-bit sizes. The cast keeps a negative height, so
        // 0xFFFFFF00 becomes -256, ready for the flip below.
        width = static_cast<int32_t>(u32(h + 4));
        height = static_cast<int32_t>(u32(h + 8));
        planes = u16(h + 12);
        bits = u16(h + 14);
        compression = u32(h + 16);
    }
    // Held in long long, so even INT32_MIN negates without overflow.
    if (height < 0)
        height = -height;  // top-down rows
    if (width <= 0 || height <= 0)
        return refuse("empty picture");
    // A square of 8192 x 8192 passes the side limit but fails the pixel limit (67,108,864 >
    // 16,777,216).
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return refuse("picture too large");
    if (planes != 1)
        return refuse("planes other than 1");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return refuse("unsupported bit depth");
    if (compression > 3)
        return refuse("unsupported compression");
    // With pixelOffset <= size, size - pixelOffset below cannot wrap.
    if (pixelOffset > size)
        return refuse("pixel data outside the file");
    // Only uncompressed and bit-field rows have a fixed length; RLE data is not measured.
    if (compression == 0 || compression == 3) {
        // Rows are padded to 4 bytes. Width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes.
        const long long rowBytes = (width * bits + 31) / 32 * 4;
        if (rowBytes * height > static_cast<long long>(size - pixelOffset))
            return refuse("pixel rows do not fit in the file");
    }
    BmpInfo info;
    info.ok = true;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.bitsPerPixel = static_cast<int>(bits);
    return info;
}

}  // namespace durarodi::BmpHeader
