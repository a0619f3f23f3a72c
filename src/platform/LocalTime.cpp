// The text forms of local times and the current time; the calendar itself is per system.
#include "platform/LocalTime.h"

#include <cstdio>
#include <cstring>

namespace durarodi {

std::string formatDateTime(int64_t seconds) {
    std::tm fields{};
    const bool ok = splitLocalTime(seconds, fields);
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", ok ? fields.tm_year + 1900 : 0,
                  ok ? fields.tm_mon + 1 : 0, fields.tm_mday, fields.tm_hour, fields.tm_min,
                  fields.tm_sec);
    return text;
}

std::string formatTimeOfDay(int64_t seconds) {
    std::tm fields{};
    splitLocalTime(seconds, fields);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", fields.tm_hour, fields.tm_min,
                  fields.tm_sec);
    return text;
}

// The C standard's asctime layout, "%.3s %.3s%3d %.2d:%.2d:%.2d %d"; written out here because
// not every C runtime keeps it (Windows pads the day with a zero).
std::string asctimeText(int64_t seconds) {
    static constexpr const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm fields{};
    if (!splitLocalTime(seconds, fields) || fields.tm_wday < 0 || fields.tm_wday > 6 ||
        fields.tm_mon < 0 || fields.tm_mon > 11) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[fields.tm_wday],
                  kMonths[fields.tm_mon], fields.tm_mday, fields.tm_hour, fields.tm_min,
                  fields.tm_sec, fields.tm_year + 1900);
    return text;
}

int64_t currentTime() {
    return static_cast<int64_t>(time(nullptr));
}

}  // namespace durarodi
