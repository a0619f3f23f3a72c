// Reading the emulator's state file: sections, keys, values, and how each one changes the logger.
#include "emulator/LoggerStateFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "emulator/DemoLoggerState.h"
#include "platform/TextCodec.h"

namespace durarodi {

namespace {

// One key = value line of a section, with the 1-based line number it came from so that an error
// can name it.
struct Entry {
    int line;
    std::string key;
    std::string value;
};

// A bracketed section: its trimmed name, its own line for the "unknown section" error, and its
// entries in file order, repeated keys included.
struct Section {
    std::string name;
    int line;
    std::vector<Entry> entries;
};

// A failure with the line it belongs to; thrown nowhere, carried back by value.
struct Problem {
    int line = 0;
    std::string reason;
    // A Problem is a failure exactly when it carries a reason, so a default Problem means success
    // and `if (problem)` tests for failure.
    explicit operator bool() const { return !reason.empty(); }
};

// Strips spaces, tabs, CR and LF at both ends; an all-blank string gives an empty view. The result
// points into the input, which must outlive it.
std::string_view trim(std::string_view s) {
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

// Splits at every comma and trims each part, keeping empty parts: "" gives one empty part and
// "1,,2" gives three. Callers check the count.
std::vector<std::string_view> splitList(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        size_t comma = s.find(',', from);
        parts.push_back(
            trim(s.substr(from, comma == std::string_view::npos ? comma : comma - from)));
        if (comma == std::string_view::npos)
            break;
        from = comma + 1;
    }
    return parts;
}

// Accepts an optional leading '-' and decimal or 0x hex digits, e.g. "-0x10" gives -16. The whole
// trimmed text must be used and the value must lie in [low, high]; otherwise out is left
// unchanged.
bool parseInteger(std::string_view s, int64_t low, int64_t high, int64_t& out) {
    s = trim(s);
    int base = 10;
    bool negative = !s.empty() && s[0] == '-';
    std::string_view digits = negative ? s.substr(1) : s;
    // The size must exceed 2, so a bare "0x" stays decimal and then fails on the 'x' at the end
    // check.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits = digits.substr(2);
    }
    if (digits.empty())
        return false;
    int64_t value = 0;
    // from_chars reports a value beyond int64 as an error, and the end check refuses trailing
    // characters such as "12a".
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    value = negative ? -value : value;
    if (value < low || value > high)
        return false;
    out = value;
    return true;
}

bool parseReal(std::string_view s, double& out) {
    s = trim(s);
    if (s.empty())
        return false;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan", so the finiteness check is what keeps them out of
    // the curve values.
    return error == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// A value in the channel's unit, as signed tenths truncated toward zero (the logger's counts).
bool parseTenths(std::string_view s, int16_t& out) {
    double value = 0;
    if (!parseReal(s, value))
        return false;
    // The 1e-9 nudge away from zero stops a value whose product by ten lands a hair below a whole
    // number from losing a tenth. For example "21.37" gives 213 and "-1.25" gives -12.
    double tenths = std::trunc(value * 10.0 + (value >= 0 ? 1e-9 : -1e-9));
    // -32768 is left out, so the negation of any accepted value also fits int16_t.
    if (tenths < -32767.0 || tenths > 32767.0)
        return false;
    out = static_cast<int16_t>(tenths);
    return true;
}

// A reading: a value in tenths or "ERR".
bool parseReading(std::string_view s, uint16_t& out) {
    if (trim(s) == "ERR") {
        out = kErrReading;
        return true;
    }
    int16_t tenths = 0;
    // -32767 has the 16-bit pattern 0x8001, the no-value code, so a real reading may not take it.
    if (!parseTenths(s, tenths) || tenths == -32767)
        return false;
    // Negative tenths keep their two's complement bits, e.g. -12 is stored as 0xFFF4.
    out = static_cast<uint16_t>(tenths);
    return true;
}

// "YYYY-MM-DD HH:MM:SS", the logger's local time, years 2000..2255.
bool parseDateTime(std::string_view s, LoggerTime& out) {
    s = trim(s);
    int fields[6] = {};
    const char separators[] = "-- ::";
    size_t pos = 0;
    // Reads six digit runs in order, separated by '-', '-', ' ', ':' and ':'. A run may have any
    // number of digits, so "2024-5-1 8:3:9" is accepted like "2024-05-01 08:03:09".
    for (int i = 0; i < 6; ++i) {
        size_t end = pos;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9')
            ++end;
        if (end == pos)
            return false;
        std::from_chars(s.data() + pos, s.data() + end, fields[i]);
        if (i < 5) {
            if (end >= s.size() || s[end] != separators[i])
                return false;
            ++end;
        } else if (end != s.size()) {
            return false;
        }
        pos = end;
    }
    // Each field is range-checked on its own: the day against 1..31 for every month, and the hour,
    // minute and second against 23, 59 and 59.
    if (fields[0] < 2000 || fields[0] > 2255 || fields[1] < 1 || fields[1] > 12 || fields[2] < 1 ||
        fields[2] > 31 || fields[3] > 23 || fields[4] > 59 || fields[5] > 59)
        return false;
    // The year is stored as an offset from 2000, so 2255 becomes 255, the largest value a byte
    // holds. out is written only here, after every check has passed.
    out = LoggerTime{static_cast<uint8_t>(fields[0] - 2000), static_cast<uint8_t>(fields[1]),
                     static_cast<uint8_t>(fields[2]),        static_cast<uint8_t>(fields[3]),
                     static_cast<uint8_t>(fields[4]),        static_cast<uint8_t>(fields[5])};
    return true;
}

// Only the exact lowercase words on and off, or the digits 1 and 0, are accepted.
bool parseSwitch(std::string_view s, uint8_t& out) {
    s = trim(s);
    if (s == "on" || s == "1") {
        out = 1;
        return true;
    }
    if (s == "off" || s == "0") {
        out = 0;
        return true;
    }
    return false;
}

// Fixed ASCII field (model, serial number) padded with spaces; longer text is refused.
bool parseFixedText(std::string_view s, char* field, size_t size) {
    s = trim(s);
    // The limit counts bytes. Text of exactly `size` bytes fills the field with no terminator, and
    // shorter text is padded with spaces: "AB" in a 9-byte field becomes AB followed by seven
    // spaces.
    if (s.size() > size)
        return false;
    std::memset(field, ' ', size);
    std::memcpy(field, s.data(), s.size());
    return true;
}

// Builds the shared "bad value for key: what" message at the entry's own line.
Problem bad(const Entry& e, const std::string& what) {
    return Problem{e.line, "bad value for " + e.key + ": " + what};
}

// Stores a value parsed within [low, high] into an integral field of any width. Callers pass
// bounds that fit T, e.g. 0..255 for uint8_t, so the cast does not wrap.
template <typename T>
Problem setInteger(const Entry& e, int64_t low, int64_t high, T& field) {
    int64_t value = 0;
    if (!parseInteger(e.value, low, high, value))
        return bad(
            e, "expected an integer from " + std::to_string(low) + " to " + std::to_string(high));
    field = static_cast<T>(value);
    return {};
}

// Applies one [logger] entry: each known key overwrites one value, and an unknown key ends the
// whole load with an error.
Problem applyLoggerKey(LoggerState& state, const Entry& e) {
    DeviceParameterBlock& p = state.params;
    const std::string& k = e.key;
    int64_t value = 0;
    // base replaces the entire state, so applySections deals with it before any other key is
    // applied.
    if (k == "base")
        return {};  // handled before the other keys
    if (k == "user_name") {
        // The user name and title go through writeGbkField, limited to their field sizes; neither
        // key can fail here.
        writeGbkField(trim(e.value), p.userName, sizeof p.userName);
        return {};
    }
    if (k == "title") {
        writeGbkField(trim(e.value), p.title, sizeof p.title);
        return {};
    }
    if (k == "record_mode")
        return setInteger(e, 0, 255, p.recordMode);
    if (k == "work_state")
        return setInteger(e, 0, 255, p.workState);
    if (k == "start_mode")
        return setInteger(e, 0, 255, p.startMode);
    if (k == "stop_mode")
        return setInteger(e, 0, 255, p.stopMode);
    if (k == "stop_reason")
        return setInteger(e, 0, 255, p.stopReason);
    if (k == "display_refresh")
        return setInteger(e, 0, 255, p.displayRefresh);
    if (k == "channel_mask")
        return setInteger(e, 0, 255, p.channelMask);
    if (k == "sms_available")
        return setInteger(e, 0, 255, p.smsAlarmAvailable);
    if (k == "firmware_version")
        return setInteger(e, 0, 255, p.firmwareVersion);
    if (k == "temperature_type")
        return setInteger(e, 0, 255, state.temperatureType);
    if (k == "accumulate") {
        uint8_t on = 0;
        if (!parseSwitch(e.value, on))
            return bad(e, "expected on or off");
        state.accumulate = on != 0;
        return {};
    }
    // These multi-byte parameter block fields are stored big-endian through putBe16 and putBe32.
    // stop_count has 16 bits and the other two have 32.
    if (k == "record_interval" || k == "capacity" || k == "stop_count") {
        int64_t high = k == "stop_count" ? 0xFFFF : 0xFFFFFFFFll;
        if (!parseInteger(e.value, 0, high, value))
            return bad(e, "expected an integer from 0 to " + std::to_string(high));
        if (k == "stop_count")
            putBe16(p.stopCount, static_cast<uint16_t>(value));
        else
            putBe32(k == "capacity" ? p.capacity : p.recordInterval, static_cast<uint32_t>(value));
        return {};
    }
    if (k == "start_time" || k == "timed_start_time" || k == "timed_stop_time") {
        // Chooses which of the three time fields receives the parsed value.
        LoggerTime& t = k == "start_time"         ? p.startTime
                        : k == "timed_start_time" ? p.timedStartTime
                                                  : p.timedStopTime;
        return parseDateTime(e.value, t) ? Problem{} : bad(e, "expected YYYY-MM-DD HH:MM:SS");
    }
    // The error texts state 9 and 8 characters, matching the sizes of the two fields.
    if (k == "model")
        return parseFixedText(e.value, p.model, sizeof p.model) ? Problem{}
                                                                : bad(e, "at most 9 characters");
    if (k == "serial_number")
        return parseFixedText(e.value, p.serialNumber, sizeof p.serialNumber)
                   ? Problem{}
                   : bad(e, "at most 8 characters");
    if (k == "clock_offset") {
        // The offset is limited to ±2^40 seconds (about 35,000 years), which keeps loggerNow's sum
        // far inside the int64 range.
        if (!parseInteger(e.value, -(1ll << 40), 1ll << 40, value))
            return bad(e, "expected seconds");
        state.clockOffsetSeconds = value;
        return {};
    }
    if (k == "noise_seed") {
        // The upper bound is INT64_MAX because parseInteger works in int64, so seeds above it
        // cannot be given even though the field is unsigned.
        if (!parseInteger(e.value, 0, INT64_MAX, value))
            return bad(e, "expected a non-negative integer");
        state.noiseSeed = static_cast<uint64_t>(value);
        return {};
    }
    return Problem{e.line, "unknown key " + k + " in [logger]"};
}

Problem applyChannelKey(EmulatedChannel& c, const Entry& e) {
    const std::string& k = e.key;
    if (k == "type")
        return setInteger(e, 0, 255, c.type);
    if (k == "unit")
        return setInteger(e, 0, 255, c.unit);
    if (k == "alarm")
        return parseSwitch(e.value, c.alarmEnabled) ? Problem{} : bad(e, "expected on or off");
    // Both limits are given in the channel's unit and stored as tenths: "-20, 60.5" gives -200 and
    // 605.
    if (k == "range" || k == "alarm_limits") {
        auto parts = splitList(e.value);
        int16_t lower = 0, upper = 0;
        if (parts.size() != 2 || !parseTenths(parts[0], lower) || !parseTenths(parts[1], upper))
            return bad(e, "expected lower, upper");
        (k == "range" ? c.rangeLower : c.alarmLower) = lower;
        (k == "range" ? c.rangeUpper : c.alarmUpper) = upper;
        return {};
    }
    if (k == "curve") {
        auto parts = splitList(e.value);
        // The defaults match ChannelCurve's own, so "curve = 20" gives base 20 with no swing, a
        // peak at hour 14 and no noise. The given values fill the array from the left.
        double values[4] = {0.0, 0.0, 14.0, 0.0};
        if (parts.empty() || parts.size() > 4)
            return bad(e, "expected base[, amplitude[, peak hour[, noise]]]");
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!parseReal(parts[i], values[i]))
                return bad(e, "expected base[, amplitude[, peak hour[, noise]]]");
        }
        // The whole curve is replaced, so any value left out returns to its default instead of
        // keeping an earlier setting.
        c.curve = ChannelCurve{values[0], values[1], values[2], values[3]};
        return {};
    }
    if (k == "live") {
        // The word curve clears a fixed live reading, so the channel follows its curve again.
        if (trim(e.value) == "curve") {
            c.liveReading.reset();
            return {};
        }
        uint16_t reading = 0;
        if (!parseReading(e.value, reading))
            return bad(e, "expected a value, ERR or curve");
        c.liveReading = reading;
        return {};
    }
    return Problem{e.line, "unknown key " + k + " in a channel section"};
}

Problem applySmsKey(LoggerState& state, const Entry& e) {
    if (e.key == "interval")
        return setInteger(e, 0, 0xFFFFFFFFll, state.smsIntervalSeconds);
    if (e.key != "numbers")
        return Problem{e.line, "unknown key " + e.key + " in [sms]"};
    auto parts = splitList(e.value);
    // An empty value splits into one empty part. That part is dropped, so "numbers =" with nothing
    // after it clears the list.
    if (parts.size() == 1 && parts[0].empty())
        parts.clear();
    if (parts.size() > 3)
        return bad(e, "at most three numbers");
    // All three slots are zeroed first, which leaves every unused byte zero. The digits are then
    // copied without a terminator, so an 11-digit number fills its slot exactly.
    state.smsNumbers = {};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty() || parts[i].size() > 11 ||
            !std::all_of(parts[i].begin(), parts[i].end(),
                         [](char ch) { return ch >= '0' && ch <= '9'; }))
            return bad(e, "numbers are up to 11 digits");
        std::memcpy(state.smsNumbers[i].data(), parts[i].data(), parts[i].size());
    }
    // The count equals the number of parts, so the slots from smsCount onward stay all zero.
    state.smsCount = static_cast<uint8_t>(parts.size());
    return {};
}

// Collects every key first and then acts in a fixed order: generate, then append the explicit
// records, then mark the ERR cells. Their order in the section therefore does not matter. A
// repeated generate, end or gap key keeps its last value.
Problem applyHistory(LoggerState& state, const Section& section, int64_t pcNow) {
    int64_t count = 0, gapAfter = 0, gapIntervals = 0;
    // By default the history ends at the logger's own clock, which is the PC time plus the clock
    // offset.
    int64_t end = state.loggerNow(pcNow);
    std::vector<const Entry*> records;
    std::vector<const Entry*> errs;
    for (const Entry& e : section.entries) {
        if (e.key == "generate") {
            if (!parseInteger(e.value, 0, 1000000, count))
                return bad(e, "expected a record count");
        } else if (e.key == "end") {
            LoggerTime t{};
            if (trim(e.value) != "now") {
                if (!parseDateTime(e.value, t))
                    return bad(e, "expected now or YYYY-MM-DD HH:MM:SS");
                // An explicit end is given in the logger's local time and converted with
                // loggerTimeToTime.
                end = loggerTimeToTime(t);
            }
        } else if (e.key == "gap") {
            auto parts = splitList(e.value);
            if (parts.size() != 2 || !parseInteger(parts[0], 0, 1000000, gapAfter) ||
                !parseInteger(parts[1], 0, 1000000, gapIntervals))
                return bad(e, "expected record index, missing intervals");
        } else if (e.key == "record") {
            records.push_back(&e);
        } else if (e.key == "err") {
            errs.push_back(&e);
        } else {
            return Problem{e.line, "unknown key " + e.key + " in [history]"};
        }
    }
    // Treats a record interval of zero as 1, so the modulo below never divides by zero.
    const int64_t interval = std::max<int64_t>(recordIntervalOf(state.params), 1);
    // Rounds the end down to a whole interval. With an interval of 600, an end of 1234 becomes
    // 1200.
    end -= end % interval;
    // The generated records are made first, and explicit records are appended after them. All
    // three counts are at most 1000000, so they fit in an int.
    generateHistory(state, end, interval, static_cast<int>(count), static_cast<int>(gapAfter),
                    static_cast<int>(gapIntervals));
    const std::vector<int> on = state.channelsOn();
    for (const Entry* e : records) {
        auto parts = splitList(e->value);
        HistoryRecord record;
        // A record lists its time and then one value per channel that is on, in ascending channel
        // order. With channels 1 and 3 on, "2024-05-01 08:00:00, 21.5, ERR" sets raw[0] to 215 and
        // raw[2] to kErrReading, and the channels that are off stay zero.
        if (parts.size() != on.size() + 1 || !parseDateTime(parts[0], record.time))
            return bad(*e, "expected YYYY-MM-DD HH:MM:SS and one value per channel on (" +
                               std::to_string(on.size()) + ")");
        for (size_t i = 0; i < on.size(); ++i) {
            if (!parseReading(parts[i + 1], record.raw[static_cast<size_t>(on[i])]))
                return bad(*e, "expected a value or ERR");
        }
        // Explicit records are kept in file order after the generated ones.
        state.history.push_back(record);
    }
    for (const Entry* e : errs) {
        auto parts = splitList(e->value);
        int64_t index = 0, channel = 0;
        // The index counts from 0 over every stored record, generated or explicit, and the channel
        // is 1..8 whatever the mask says. With an empty history the upper bound becomes -1, so any
        // err entry is refused.
        if (parts.size() != 2 ||
            !parseInteger(parts[0], 0, static_cast<int64_t>(state.history.size()) - 1, index) ||
            !parseInteger(parts[1], 1, kLoggerChannels, channel))
            return bad(*e, "expected record index, channel number");
        state.history[static_cast<size_t>(index)].raw[static_cast<size_t>(channel - 1)] =
            kErrReading;
    }
    // Brings recordCount into line with the history just built.
    state.syncRecordCount();
    return {};
}

// Splits the text into sections of key = value entries. Lines starting with '#' or ';' are
// comments, and so is the rest of a line from a '#' after white space; a key may repeat (history
// records).
Problem splitSections(std::string_view text, std::vector<Section>& sections) {
    int number = 0;
    size_t from = 0;
    // Once the last line is read, from becomes size + 1, and the `<=` test is what lets a final
    // line without a newline be read. An empty text yields one empty line.
    while (from <= text.size()) {
        size_t newline = text.find('\n', from);
        std::string_view line =
            trim(text.substr(from, newline == std::string_view::npos ? newline : newline - from));
        from = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++number;
        // Drops a UTF-8 byte order mark, but only on the first line.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
            line = trim(line.substr(3));
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // An inline comment needs white space before its '#', so a value such as a#b keeps its
        // '#'. When neither search finds one, min yields npos and the line is kept whole.
        const size_t comment = std::min(line.find(" #"), line.find("\t#"));
        if (comment != std::string_view::npos)
            line = trim(line.substr(0, comment));
        // front() always has a character here: the line is not empty and does not start with '#',
        // so cutting a comment still leaves at least one character.
        if (line.front() == '[') {
            if (line.back() != ']')
                return Problem{number, "unclosed section name"};
            // The name is trimmed inside the brackets. Each header, even a repeated name, opens a
            // new section.
            sections.push_back({std::string(trim(line.substr(1, line.size() - 2))), number, {}});
            continue;
        }
        // The split is at the first '=', so a value may itself contain '='.
        size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return Problem{number, "expected key = value"};
        if (sections.empty())
            return Problem{number, "key outside a section"};
        sections.back().entries.push_back({number, std::string(trim(line.substr(0, equals))),
                                           std::string(trim(line.substr(equals + 1)))});
    }
    return {};
}

Problem applySections(const std::vector<Section>& sections, int64_t pcNow, LoggerState& state) {
    // The base comes first, whatever its place in the file.
    state = demoLoggerState(pcNow);
    // Every base entry in every [logger] section is honoured, in file order, so the last one
    // decides between demo and blank. blank gives LoggerState's member defaults, not an all-zero
    // state.
    for (const Section& s : sections) {
        for (const Entry& e : s.entries) {
            if (s.name != "logger" || e.key != "base")
                continue;
            if (e.value == "blank")
                state = LoggerState{};
            else if (e.value != "demo")
                return bad(e, "expected demo or blank");
        }
    }
    const Section* history = nullptr;
    // Sections are applied in file order, so a key given again later wins.
    for (const Section& s : sections) {
        Problem problem;
        if (s.name == "logger") {
            for (const Entry& e : s.entries) {
                if ((problem = applyLoggerKey(state, e)))
                    return problem;
            }
        } else if (s.name.size() == 8 && s.name.starts_with("channel") && s.name[7] >= '1' &&
                   s.name[7] <= '8') {
            // Only the names channel1 to channel8 reach here; the digit minus '1' gives the index
            // 0..7.
            EmulatedChannel& channel = state.channels[static_cast<size_t>(s.name[7] - '1')];
            for (const Entry& e : s.entries) {
                if ((problem = applyChannelKey(channel, e)))
                    return problem;
            }
        } else if (s.name == "sms") {
            for (const Entry& e : s.entries) {
                if ((problem = applySmsKey(state, e)))
                    return problem;
            }
        } else if (s.name == "history") {
            // Only the last [history] section is kept. It is applied after all the other sections.
            history = &s;
        } else {
            return Problem{s.line, "unknown section [" + s.name + "]"};
        }
    }
    // Records depend on the channel mask and interval, wherever those were given.
    if (history) {
        if (Problem problem = applyHistory(state, *history, pcNow))
            return problem;
    }
    // Runs even without a [history] section, so recordCount also matches the demo or blank
    // history.
    state.syncRecordCount();
    return {};
}

}  // namespace

// Builds into a local state and moves it into out only on success, so a failed parse leaves out
// untouched.
bool parseLoggerState(std::string_view text, int64_t pcNow, LoggerState& out, std::string& error) {
    std::vector<Section> sections;
    LoggerState state;
    // The whole text is split before anything is applied, so a syntax error on any line fails
    // before any value is used.
    Problem problem = splitSections(text, sections);
    if (!problem)
        problem = applySections(sections, pcNow, state);
    if (problem) {
        error = "line " + std::to_string(problem.line) + ": " + problem.reason;
        return false;
    }
    out = std::move(state);
    return true;
}

bool loadLoggerState(const std::string& path, int64_t pcNow, LoggerState& out, std::string& error) {
    // Binary mode passes the bytes through unchanged; trim later removes any CR at a line's end.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseLoggerState(text.str(), pcNow, out, error);
}

}  // namespace durarodi
