// The value forms of a skin file (size, rectangle, colour, flag) and their parsing.
#pragma once

#include <cstdint>
#include <string>

namespace durarodi {

// Colours are 0x00BBGGRR, red in the low byte, as everywhere in the program.
using SkinColour = uint32_t;

struct SkinSize {
    int width = 0;
    int height = 0;
    bool operator==(const SkinSize&) const = default;
};

// Panel pixels; right and bottom are exclusive (width = right - left).
struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // No pixel inside: zero, negative (inverted) width or height.
    bool isEmpty() const { return width() <= 0 || height() <= 0; }
    bool operator==(const SkinRect&) const = default;
};

namespace SkinValues {

// Every number of a skin file is cut into this range, so sums and differences of two of them
// never overflow an int.
inline constexpr int kNumberLimit = 1 << 24;

// The comma-separated integers of a value: blanks around each number are ignored, each field is
// read as its optional sign and leading digits (none -> 0, beyond kNumberLimit -> the limit), a
// missing field is 0. Exactly `count` numbers are written to `out`.
void readNumbers(const std::string& text, int* out, int count);

SkinSize parseSize(const std::string& text);  // "w,h"
SkinRect parseRect(const std::string& text);  // "left,top,right,bottom"
// "red,green,blue"; each number keeps its low byte, as the configuration's colours do.
SkinColour parseColour(const std::string& text);
// An integer; 0 (or no number at all) is off.
bool parseFlag(const std::string& text);

// The part of `rect` inside (0, 0, bounds.width, bounds.height); an empty or inverted rectangle,
// or one wholly outside, gives the empty rectangle (0, 0, 0, 0).
SkinRect clipped(const SkinRect& rect, SkinSize bounds);

}  // namespace SkinValues
}  // namespace durarodi
