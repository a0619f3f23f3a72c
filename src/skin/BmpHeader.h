// The check of a Windows bitmap file's headers before any pixel memory is taken for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace durarodi {

struct BmpInfo {
    bool ok = false;
    int width = 0;
    int height = 0;  // always positive; bottom-up and top-down files alike
    int bitsPerPixel = 0;
    std::string reason;  // why the file is refused (English, for the debug output)
};

namespace BmpHeader {

// Limits of a skin picture: each side at most kMaxSide pixels and at most kMaxPixels in all
// (64 MiB as 32-bit pixels); the file itself at most kMaxFileBytes.
inline constexpr int kMaxSide = 8192;
inline constexpr long long kMaxPixels = 4096LL * 4096;
inline constexpr size_t kMaxFileBytes = 80u << 20;

// Reads the file header ("BM", pixel offset) and the information header (the 12-byte core form or
// the 40-byte and longer forms) of the whole file's bytes. Refuses: not "BM", a header that does
// not fit, zero or negative width, zero height, a side or pixel count above the limits, planes
// other than 1, a bit depth other than 1, 4, 8, 16, 24 or 32, a compression other than none,
// RLE8, RLE4 or bit fields, and an uncompressed file whose rows do not fit in the file.
BmpInfo check(const uint8_t* data, size_t size);

}  // namespace BmpHeader
}  // namespace durarodi
