// Number texts of the history views and exports: "%.1f" fast and exact, and the ERR rule.
#pragma once

#include <cstddef>
#include <string>

namespace durarodi {

// Room formatOneDecimal may need, terminator included ("%.1f" of the largest double is long).
inline constexpr size_t kOneDecimalBufferSize = 330;

// Writes exactly what snprintf("%.1f", value) writes in the C locale, without a terminator, and
// returns the length; the decimal point is '.' whatever the locale. Values that are a whole
// number of tenths (count / 10.0 for |count| below 10^9, which covers every logger reading) are
// formatted with integer arithmetic; anything else goes through std::to_chars. `out` needs
// kOneDecimalBufferSize bytes.
size_t formatOneDecimal(double value, char* out);

// "%.1f" as a string.
std::string oneDecimalText(double value);

// The text of a sample: "ERR" for the no-reading value -1000.0, else "%.1f".
std::string sampleValueText(double value);

}  // namespace durarodi
