// Local calendar time through the C runtime's 64-bit secure functions.
#include "platform/LocalTime.h"

#include <ctime>
#include <string>

namespace durarodi {

// Out-of-range fields are normalised by _mktime64 (month 13 becomes January of the next year), and
// tm_isdst = -1 lets the runtime decide whether daylight saving applies; -1 comes back when the
// time cannot be represented.
int64_t makeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return static_cast<int64_t>(_mktime64(&fields));
}

// On failure out is zeroed, so a caller never reads fields left from an earlier call.
bool splitLocalTime(int64_t seconds, std::tm& out) {
    const auto t = static_cast<__time64_t>(seconds);
    if (_localtime64_s(&out, &t) != 0) {
        out = std::tm{};
        return false;
    }
    return true;
}

}  // namespace durarodi
