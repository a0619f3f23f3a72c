// Row times as "%d-%02d-%02d %02d:%02d:%02d" local time, fast for runs of nearby times.
#pragma once

#include <cstddef>
#include <cstdint>

namespace durarodi {

inline constexpr size_t kDateTimeBufferSize = 64;

// Formats times exactly as formatDateTime (platform/LocalTime.h) does, but asks the C library
// only about once per hour of times: it remembers the local time zone offset of the current
// UTC hour (checked at both ends of the hour) and derives the calendar fields by arithmetic.
// Assumes a zone never changes its offset twice within one hour. One cache per thread.
class DateTimeText {
public:
    // Writes the text without a terminator into out (kDateTimeBufferSize bytes), returns length.
    size_t format(int64_t seconds, char* out);

private:
    bool loadHour(int64_t hourStart);

    int64_t hourStart_ = 0;
    int64_t offset_ = 0;  // seconds east of UTC during the cached hour
    bool cached_ = false;
};

}  // namespace durarodi
