// Calendar time in the PC's local time zone, and the text forms the program shows it in.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace durarodi {

// Seconds since 1970-01-01 00:00:00 UTC of a local calendar time; daylight saving is decided by
// the C library (tm_isdst = -1). Out-of-range fields are normalised as mktime does (month 13 is
// January of the next year). Returns -1 when the C library cannot represent the time.
int64_t makeLocalTime(int year, int month, int day, int hour, int minute, int second);

// The local calendar fields of a time (localtime_r). False when the time cannot be converted;
// `out` is then all zero.
bool splitLocalTime(int64_t seconds, std::tm& out);

// "%d-%02d-%02d %02d:%02d:%02d", e.g. "2024-03-05 07:08:09". A time the C library cannot
// convert prints all fields as zero: "0-00-00 00:00:00".
std::string formatDateTime(int64_t seconds);

// "%02d:%02d:%02d" of the local time of day, e.g. "07:08:09" (zeros when unconvertible).
std::string formatTimeOfDay(int64_t seconds);

// The C standard's asctime text, "Tue Mar  5 07:08:09 2024", without its trailing newline.
// Empty when the time cannot be converted.
std::string asctimeText(int64_t seconds);

// The current time in seconds since 1970.
int64_t currentTime();

}  // namespace durarodi
