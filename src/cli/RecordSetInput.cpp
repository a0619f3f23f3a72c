// The record file argument, query times, and opening and narrowing a record set.
#include "cli/RecordSetInput.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "history/RecordFile.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/LocalTime.h"
#include "views/TimeQuery.h"

namespace durarodi {
namespace {

// 2024 is a leap year, 1900 is not (divisible by 100), 2000 is (divisible by 400).
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12; parseQueryTime checks the month before it calls this. February 2024 gives
// 29.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Why a record file could not be opened, beside the reader's own message.
std::string openFailureReason(const std::string& path, OpenStatus status) {
    // For OpenFailed the file is probed again to report the system error; if the probe opens it,
    // the path exists but is not a regular file. Other statuses add only the path.
    if (status == OpenStatus::OpenFailed) {
        InputFile probe;
        if (const int error = probe.open(path); error != 0)
            return "cannot read " + path + ": " + systemErrorText(error);
        return "cannot read " + path + ": not a regular file";
    }
    return path;
}

}  // namespace

// Accepts exactly "YYYY-MM-DD hh:mm:ss" in local time, such as "2024-03-01 08:00:00", and returns
// null for any other form, an impossible date or an unmappable time.
std::optional<int64_t> parseQueryTime(const std::string& text) {
    static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
    // sizeof counts the terminator, so the required length is 19.
    if (text.size() != sizeof kPattern - 1)
        return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' position must hold a digit; every other position must match the pattern's '-', ' '
        // or ':' exactly.
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i])
            return std::nullopt;
    }
    const auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // Each field is range-checked, the day against its month, so "2023-02-29" is refused while
    // "2024-02-29" passes.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // makeLocalTime's -1 is taken as failure.
    const int64_t time = makeLocalTime(year, month, day, hour, minute, second);
    if (time == -1)
        return std::nullopt;
    return time;
}

// Takes the one positional argument as the record file and leaves the options, each with its
// value, in arguments; for ["--from", T, "rec", "--curve"] with curve a flag, input is "rec" and
// the rest is ["--from", T, "--curve"].
bool takeInputPath(Arguments& arguments, std::string& input, std::string& error,
                   std::string_view what, std::initializer_list<std::string_view> flags) {
    Arguments rest;
    int found = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only arguments starting with "--" and longer than two characters are options; "--" alone
        // or "-x" counts as a positional argument.
        if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
            rest.push_back(argument);
            const bool flag = std::find(flags.begin(), flags.end(),
                                        std::string_view(argument).substr(2)) != flags.end();
            // "--name=VALUE" carries its own value.
            if (!flag && argument.find('=') == std::string::npos && i + 1 < arguments.size())
                rest.push_back(arguments[++i]);
            continue;
        }
        input = argument;
        ++found;
    }
    // arguments is replaced with the remaining options even when the count check fails.
    arguments = rest;
    if (found != 1) {
        error = std::string(found == 0 ? "give the record file to " : "give one record file to ") +
                std::string(what);
        return false;
    }
    return true;
}

bool queryTimes(const Options& options, std::optional<int64_t>& from, std::optional<int64_t>& to,
                std::string& error) {
    // Each time is read from its option's last occurrence; an option not given leaves its result
    // unset.
    for (const char* name : {"from", "to"}) {
        std::string text;
        if (!lastOption(options, name, text))
            continue;
        const std::optional<int64_t> time = parseQueryTime(text);
        if (!time) {
            error = "--" + std::string(name) + " takes a time as \"YYYY-MM-DD hh:mm:ss\", not \"" +
                    text + "\"";
            return false;
        }
        (name[0] == 'f' ? from : to) = time;
    }
    return true;
}

// On failure writes the reader's status text and a reason on two stderr lines; a wrong extension
// is a usage error, every other failure a plain failure.
int openRecordFileForCli(const std::string& path, HistoryStore& store,
                         DeviceParameterBlock& params) {
    const OpenStatus status = openRecordFile(path, store, params);
    if (status == OpenStatus::Opened)
        return kExitOk;
    std::fprintf(stderr, "%s\n%s\n", openStatusText(status),
                 openFailureReason(path, status).c_str());
    return status == OpenStatus::WrongExtension ? kExitUsage : kExitFailure;
}

// Without any time, or with no samples, the store is left alone and narrowed stays false; a
// missing end takes the time at the current view's first or last row.
const char* narrowToQuery(HistoryStore& store, std::optional<int64_t> from,
                          std::optional<int64_t> to, bool& narrowed) {
    narrowed = false;
    if ((!from && !to) || store.sampleCount <= 0)
        return nullptr;
    const int64_t start = from ? *from : store.sampleTimes[static_cast<size_t>(store.viewFirst)];
    const int64_t end = to ? *to : store.sampleTimes[static_cast<size_t>(store.viewLast)];
    if (const char* refusal = checkQueryRange(start, end))
        return refusal;
    // The store lock is held while the query is applied.
    std::lock_guard guard(store.storeLock);
    applyTimeQuery(store, start, end);
    narrowed = true;
    return nullptr;
}

// Each comma-separated item must be one digit 1 to 8, so "", "1,,2" and a trailing comma fail, and
// "1,3,3" gives {1, 3}; after the last item at passes the end and the loop stops.
bool parseChannelList(const std::string& text, std::set<int>& channels, std::string& error) {
    channels.clear();
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        if (item.empty() || item.size() > 1 || item[0] < '1' || item[0] > '8') {
            error =
                "--channels takes channel numbers 1 to 8 separated by commas, not \"" + text + "\"";
            return false;
        }
        channels.insert(item[0] - '0');
        at = comma + 1;
    }
    return true;
}

// Channel numbers in the file count from 0, the user's from 1. Visibility is set on every channel
// before the missing ones are reported, so it has already changed when this returns false.
bool showChannels(HistoryStore& store, const std::set<int>& wanted, std::string& error) {
    std::set<int> present;
    for (ChannelRecord& c : store.channels) {
        present.insert(c.channelNumber + 1);
        c.visible = wanted.count(c.channelNumber + 1) ? 1 : 0;
    }
    for (int number : wanted) {
        if (!present.count(number)) {
            error = "the record file has no channel " + std::to_string(number);
            return false;
        }
    }
    return true;
}

// A missing option leaves energy unchanged and succeeds; the value must parse completely and be
// finite and above 0, and the negated test also refuses NaN.
bool activationEnergyOption(const Options& options, double& energy, std::string& error) {
    std::string text;
    if (!lastOption(options, "activation-energy", text))
        return true;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc() || stop != end || !std::isfinite(value) ||
        !(value > 0)) {
        error = "--activation-energy takes a positive number of kJ/mol, not \"" + text + "\"";
        return false;
    }
    energy = value;
    return true;
}

// Opens the file, applies the channel choice only when one was given, then narrows to the time
// range; each step's failure returns its exit status.
int openQueriedRecordSet(const CliCommand& self, const std::string& path, bool chosen,
                         const std::set<int>& channels, std::optional<int64_t> from,
                         std::optional<int64_t> to, HistoryStore& store,
                         DeviceParameterBlock& params, bool& narrowed) {
    if (const int status = openRecordFileForCli(path, store, params); status != kExitOk)
        return status;
    std::string error;
    if (chosen && !showChannels(store, channels, error))
        return usageError(self, error);
    if (const char* refusal = narrowToQuery(store, from, to, narrowed)) {
        std::fprintf(stderr, "%s\n", refusal);
        return kExitUsage;
    }
    return kExitOk;
}

}  // namespace durarodi
