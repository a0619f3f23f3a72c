// Local date and time texts from a cached zone offset and civil-calendar arithmetic.
#include "history/DateTimeText.h"

#include <cstring>
#include <ctime>
#include <string>

#include "platform/LocalTime.h"

namespace durarodi {
namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

// Rounds toward minus infinity. floorDiv(-1, 3600) is -1 where plain division gives 0, so a time
// before 1970 falls in the hour starting at or below it.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct Civil {
    int64_t year;
    int month, day, hour, minute, second;
};

// Proleptic Gregorian calendar fields of a count of seconds since 1970-01-01 00:00:00.
Civil civilFromSeconds(int64_t seconds) {
    const int64_t days = floorDiv(seconds, kDay);
    const int64_t inDay = seconds - days * kDay;
    // Days are shifted to count from March 1 of year 0, so the leap day ends each 400-year era of
    // 146097 days. For seconds 0: z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, giving day
    // 1, month 1 and year 369 + 1600 + 1 = 1970.
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year,
            month,
            day,
            static_cast<int>(inDay / 3600),
            static_cast<int>(inDay / 60 % 60),
            static_cast<int>(inDay % 60)};
}

bool sameFields(const Civil& c, const std::tm& t) {
    return c.year == t.tm_year + 1900LL && c.month == t.tm_mon + 1 && c.day == t.tm_mday &&
           c.hour == t.tm_hour && c.minute == t.tm_min && c.second == t.tm_sec;
}

// The UTC offset a local broken-down time of `seconds` shows: its fields read as UTC, minus the
// time itself (what tm_gmtoff holds where the C library has it).
int64_t offsetOf(int64_t seconds, const std::tm& local) {
    int64_t year = local.tm_year + 1900LL;
    const int64_t month = local.tm_mon + 1;
    year -= month <= 2 ? 1 : 0;
    const int64_t era = floorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // Runs civilFromSeconds backwards on the local fields. Local 08:00:00 on day 1 of month 1 of
    // 1970, for seconds 0, gives days 0 and an offset of 28800.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec - seconds;
}

// v must be 0..99. Writes two ASCII digits with no terminator.
char* twoDigits(char* p, int v) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
    return p + 2;
}

}  // namespace

bool DateTimeText::loadHour(int64_t hourStart) {
    // Cleared first, so a failed check leaves no stale hour and a later call tries again.
    cached_ = false;
    std::tm first{};
    std::tm last{};
    if (!splitLocalTime(hourStart, first) || !splitLocalTime(hourStart + kHour - 1, last))
        return false;
    const int64_t offset = offsetOf(hourStart, first);
    if (offset != offsetOf(hourStart + kHour - 1, last))
        return false;  // the offset changes inside this hour: no caching here
    // Both ends of the hour are rebuilt by arithmetic with the offset and compared with the C
    // library's fields. The cache is used only where the two agree.
    if (!sameFields(civilFromSeconds(hourStart + offset), first) ||
        !sameFields(civilFromSeconds(hourStart + kHour - 1 + offset), last)) {
        return false;
    }
    hourStart_ = hourStart;
    offset_ = offset;
    cached_ = true;
    return true;
}

size_t DateTimeText::format(int64_t seconds, char* out) {
    const bool inHour = cached_ && seconds >= hourStart_ && seconds - hourStart_ < kHour;
    // Times near the ends of int64_t cannot be local times; leave them to the C library.
    constexpr int64_t kSane = int64_t{1} << 50;
    if (!inHour &&
        (seconds <= -kSane || seconds >= kSane || !loadHour(floorDiv(seconds, kHour) * kHour))) {
        const std::string text = formatDateTime(seconds);
        std::memcpy(out, text.data(), text.size());
        return text.size();
    }
    // offset_ belongs to this time's hour here: either the time lies in the cached hour, or
    // loadHour has just cached its hour.
    const Civil c = civilFromSeconds(seconds + offset_);
    // The fast path always writes four year digits, and only the years 1000..9999 print that way
    // under "%d".
    if (c.year < 1000 || c.year > 9999) {
        const std::string text = formatDateTime(seconds);
        std::memcpy(out, text.data(), text.size());
        return text.size();
    }
    char* p = out;
    const int year = static_cast<int>(c.year);
    p = twoDigits(p, year / 100);
    p = twoDigits(p, year % 100);
    *p++ = '-';
    p = twoDigits(p, c.month);
    *p++ = '-';
    p = twoDigits(p, c.day);
    *p++ = ' ';
    p = twoDigits(p, c.hour);
    *p++ = ':';
    p = twoDigits(p, c.minute);
    *p++ = ':';
    p = twoDigits(p, c.second);
    // Always 19 bytes on this path, well within kDateTimeBufferSize.
    return static_cast<size_t>(p - out);
}

}  // namespace durarodi
