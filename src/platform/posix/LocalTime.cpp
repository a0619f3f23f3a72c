// Local calendar time through the POSIX C library (mktime, localtime_r).
#include "platform/LocalTime.h"

#include <string>

namespace durarodi {

// Month is 1..12 and the year in full. tm_isdst = -1 lets mktime decide whether summer time
// applies; mktime also normalises out-of-range fields, so January 32 becomes February 1. A failure
// returns mktime's -1 unchanged.
int64_t makeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    const time_t result = mktime(&fields);
    return static_cast<int64_t>(result);
}

// On failure `out` is zeroed and false returned: when `seconds` does not fit in time_t, or when
// localtime_r cannot split it.
bool splitLocalTime(int64_t seconds, std::tm& out) {
    const auto t = static_cast<time_t>(seconds);
    if (static_cast<int64_t>(t) != seconds || localtime_r(&t, &out) == nullptr) {
        out = std::tm{};
        return false;
    }
    return true;
}

}  // namespace durarodi
