// Reading numbers typed into dialog boxes, with the dialog framework's own refusal messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace durarodi {

// The framework's messages for a box whose text is not the number it must hold.
inline constexpr const char* kEnterNumberMessage = "Please enter a number.";
inline constexpr const char* kEnterIntegerMessage = "Please enter an integer.";
// "Please enter an integer between LOW and HIGH."
std::string enterIntegerBetweenMessage(int low, int high);

// A real number: optional blanks, an optional sign, digits with an optional decimal point and
// exponent, optional blanks; nothing else. Infinity and NaN are refused.
bool parseNumberEntry(std::string_view text, double& value);

// A whole number in the same form without point or exponent, within the range of int64_t.
bool parseIntegerEntry(std::string_view text, int64_t& value);

// The text a number box shows for a value: the shortest form that reads back (15 significant
// digits at most), e.g. 12.3, -0.5, 8.
std::string numberEntryText(double value);

}  // namespace durarodi
