// "%.1f" by integer arithmetic for whole tenths, std::to_chars for everything else.
#include "history/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "history/HistoryStore.h"

namespace durarodi {

size_t formatOneDecimal(double value, char* out) {
    // A value that is the double nearest to count / 10 lies within half an ulp of a number with
    // one decimal, far from any rounding tie, so printf prints the digits of count itself.
    // Counts below 10^9 keep that error many orders of magnitude below 0.05.
    constexpr double kLimit = 1e8;
    if (value > -kLimit && value < kLimit && !(value == 0.0 && std::signbit(value))) {
        const auto count = static_cast<int64_t>(std::llround(value * 10.0));
        if (static_cast<double>(count) / 10.0 == value) {
            char digits[24];
            uint64_t magnitude =
                count < 0 ? static_cast<uint64_t>(-count) : static_cast<uint64_t>(count);
            size_t n = 0;
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            digits[n++] = '.';
            magnitude /= 10;
            do {
                digits[n++] = static_cast<char>('0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude != 0);
            size_t length = 0;
            if (count < 0)
                out[length++] = '-';
            while (n > 0)
                out[length++] = digits[--n];
            return length;
        }
    }
    // std::to_chars rounds like printf but always writes a point: the program's locale (Qt sets
    // it from the environment) must not turn "12.5" into "12,5".
    const auto result =
        std::to_chars(out, out + kOneDecimalBufferSize, value, std::chars_format::fixed, 1);
    return result.ec == std::errc() ? static_cast<size_t>(result.ptr - out) : 0;
}

std::string oneDecimalText(double value) {
    char buffer[kOneDecimalBufferSize];
    return std::string(buffer, formatOneDecimal(value, buffer));
}

std::string sampleValueText(double value) {
    return value == kErrValue ? std::string("ERR") : oneDecimalText(value);
}

}  // namespace durarodi
