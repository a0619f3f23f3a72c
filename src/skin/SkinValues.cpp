// Parsing of skin values.
#include "skin/SkinValues.h"

#include <algorithm>
#include <cstddef>

namespace durarodi::SkinValues {

namespace {

// The same six blanks as isspace in the C locale, without depending on the locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// One field [begin, end) of the text as sign and leading digits, saturated at kNumberLimit.
int readField(const std::string& text, size_t begin, size_t end) {
    // Only leading blanks are skipped. Anything after the digits is ignored up to the comma, so "
    // 12px" reads 12.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    long long value = 0;
    // The value is capped at each step, so a long digit string cannot overflow: "99999999" gives
    // 16777216.
    for (; begin < end && text[begin] >= '0' && text[begin] <= '9'; ++begin)
        value = std::min<long long>(value * 10 + (text[begin] - '0'), kNumberLimit);
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

// "10,20" with count 4 gives 10, 20, 0, 0, because after the last field begin is size() + 1.
// Fields beyond count are ignored: "1,2,3" with count 2 gives 1, 2. Empty text gives all zeros.
void readNumbers(const std::string& text, int* out, int count) {
    size_t begin = 0;
    for (int i = 0; i < count; ++i) {
        if (begin > text.size()) {
            out[i] = 0;
            continue;
        }
        size_t end = text.find(',', begin);
        if (end == std::string::npos)
            end = text.size();
        out[i] = readField(text, begin, end);
        begin = end + 1;
    }
}

SkinSize parseSize(const std::string& text) {
    int n[2];
    readNumbers(text, n, 2);
    return {n[0], n[1]};
}

SkinRect parseRect(const std::string& text) {
    int n[4];
    readNumbers(text, n, 4);
    return {n[0], n[1], n[2], n[3]};
}

SkinColour parseColour(const std::string& text) {
    int n[3];
    readNumbers(text, n, 3);
    // Only the low byte is kept: 256 gives 0 and -1 gives 255.
    const auto byte = [](int v) { return static_cast<SkinColour>(v) & 0xFFu; };
    // For example, "255,128,0" gives 0x000080FF.
    return byte(n[0]) | byte(n[1]) << 8 | byte(n[2]) << 16;
}

bool parseFlag(const std::string& text) {
    int n = 0;
    readNumbers(text, &n, 1);
    return n != 0;
}

SkinRect clipped(const SkinRect& rect, SkinSize bounds) {
    if (rect.isEmpty())
        return {};
    // (-10, 5, 900, 40) in 800x60 gives (0, 5, 800, 40). A rectangle wholly to the right becomes
    // inverted by the cut, so it gives the empty rectangle.
    const SkinRect cut{std::max(rect.left, 0), std::max(rect.top, 0),
                       std::min(rect.right, bounds.width), std::min(rect.bottom, bounds.height)};
    return cut.isEmpty() ? SkinRect{} : cut;
}

}  // namespace durarodi::SkinValues
