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

int64_t currentTime() {
    return static_cast<int64_t>(time(nullptr));
}

}  // namespace durarodi
