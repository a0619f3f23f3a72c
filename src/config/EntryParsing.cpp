// Number entries as the dialogs read and show them.
#include "config/EntryParsing.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace durarodi {

namespace {

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    // Only space, tab, CR and LF count as blanks; an all-blank text gives an empty view, which
    // splitSign then refuses.
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // Length is last minus first plus one: "  12 " has first 2 and last 3, giving "12".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// from_chars reads no leading '+': the sign is taken here and the rest must be unsigned.
bool splitSign(std::string_view& text, bool& negative) {
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // False when nothing follows the sign, and for a second sign as in "+-5" or "--5".
    return !text.empty() && text.front() != '+' && text.front() != '-';
}

}  // namespace

std::string enterIntegerBetweenMessage(int low, int high) {
    return "Please enter an integer between " + std::to_string(low) + " and " +
           std::to_string(high) + ".";
}

bool parseNumberEntry(std::string_view text, double& value) {
    std::string_view body = trimmed(text);
    bool negative = false;
    if (!splitSign(body, negative))
        return false;
    double parsed = 0.0;
    const auto [end, error] =
        std::from_chars(body.data(), body.data() + body.size(), parsed, std::chars_format::general);
    // The end check refuses trailing text such as "12a"; isfinite refuses the infinity and NaN
    // forms from_chars accepts.
    if (error != std::errc() || end != body.data() + body.size() || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

bool parseIntegerEntry(std::string_view text, int64_t& value) {
    std::string_view body = trimmed(text);
    bool negative = false;
    if (!splitSign(body, negative))
        return false;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), magnitude);
    if (error != std::errc() || end != body.data() + body.size())
        return false;
    constexpr uint64_t kLargest = static_cast<uint64_t>(INT64_MAX);
    // A negative number may reach INT64_MAX + 1, so "-9223372036854775808" is accepted while the
    // same digits without the sign are refused.
    if (magnitude > kLargest + (negative ? 1 : 0))
        return false;
    // Negation is done in unsigned arithmetic, which wraps, and the conversion back yields the
    // negative value: 5 becomes 2^64 - 5, which converts to -5.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

std::string numberEntryText(double value) {
    char text[40];
    // %.15g drops trailing zeros and switches to exponent form for very large or small values; 40
    // bytes hold its longest output.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace durarodi
