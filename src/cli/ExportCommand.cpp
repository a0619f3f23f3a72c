// `export`: reads a record file and writes it again as a record file, a CSV or a text export,
// optionally narrowed to a time range as the history window's query narrows it.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/RecordSetOutput.h"
#include "config/DeviceParameterBlock.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"
#include "platform/LocalTime.h"
#include "views/TimeQuery.h"

namespace durarodi {

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// "YYYY-MM-DD hh:mm:ss" as local time (daylight saving decided by the C library, as the query
// dialog's pickers are read). Nothing for any other form or a date that does not exist.
std::optional<int64_t> parseQueryTime(const std::string& text) {
    static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof kPattern - 1)
        return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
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
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const int64_t time = makeLocalTime(year, month, day, hour, minute, second);
    if (time == -1)
        return std::nullopt;
    return time;
}

// The one positional argument (the record file) taken out of the arguments; value-taking options
// keep their values. False when there is none or more than one.
bool takeInputPath(Arguments& arguments, std::string& input, std::string& error) {
    Arguments rest;
    int found = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
            rest.push_back(argument);
            // Every option of `export` takes a value; "--name=VALUE" carries its own.
            if (argument.find('=') == std::string::npos && i + 1 < arguments.size())
                rest.push_back(arguments[++i]);
            continue;
        }
        input = argument;
        ++found;
    }
    if (found != 1) {
        error = found == 0 ? "give the record file to export" : "give one record file to export";
        return false;
    }
    arguments = rest;
    return true;
}

// Why a record file could not be opened, beside the reader's own message.
std::string openFailureReason(const std::string& path, OpenStatus status) {
    if (status == OpenStatus::OpenFailed) {
        std::FILE* probe = std::fopen(path.c_str(), "rb");
        if (probe == nullptr)
            return "cannot read " + path + ": " + std::strerror(errno);
        std::fclose(probe);
        return "cannot read " + path + ": not a regular file";
    }
    return path;
}

// Reads the record file, narrows it to the range, and writes it into the opened writer.
int exportRecordFile(const std::string& input, AtomicFileWriter& writer, ExportFormat format,
                     TextEncoding encoding, std::optional<int64_t> from,
                     std::optional<int64_t> to) {
    HistoryStore store;
    DeviceParameterBlock params{};
    const OpenStatus status = openRecordFile(input, store, params);
    if (status != OpenStatus::Opened) {
        std::fprintf(stderr, "%s\n%s\n", openStatusText(status),
                     openFailureReason(input, status).c_str());
        return status == OpenStatus::WrongExtension ? kExitUsage : kExitFailure;
    }

    // A range narrows the view window as the query does, which needs rows; a missing end is the
    // query dialog's preset, the time of the first or last row of the window.
    StatisticsFill fill = StatisticsFill::ZeroWhenNoValid;
    if ((from || to) && store.sampleCount > 0) {
        const int64_t start =
            from ? *from : store.sampleTimes[static_cast<size_t>(store.viewFirst)];
        const int64_t end = to ? *to : store.sampleTimes[static_cast<size_t>(store.viewLast)];
        if (const char* refusal = checkQueryRange(start, end)) {
            std::fprintf(stderr, "%s\n", refusal);
            return kExitUsage;
        }
        std::lock_guard guard(store.storeLock);
        applyTimeQuery(store, start, end);
        fill = StatisticsFill::EmptyWhenNoValid;
    }
    return writeRecordSetFile(writer, format, store, params, fill, encoding);
}

}  // namespace

int runExport(const CliCommand& self, const Arguments& arguments) {
    Arguments rest = withLongOutputOption(arguments);
    std::string input, error;
    if (!takeInputPath(rest, input, error))
        return usageError(self, error);
    Options options;
    if (!parseOptions(
            rest,
            {{"output", true}, {"from", true}, {"to", true}, {"config", true}, {"encoding", true}},
            options, error))
        return usageError(self, error);
    std::string output;
    ExportFormat format{};
    TextEncoding encoding{};
    if (!outputOption(options, output, format, encoding, error))
        return usageError(self, error);
    std::optional<int64_t> from, to;
    for (const char* name : {"from", "to"}) {
        std::string text;
        if (!lastOption(options, name, text))
            continue;
        const std::optional<int64_t> time = parseQueryTime(text);
        if (!time)
            return usageError(self, "--" + std::string(name) + " takes a time as \"YYYY-MM-DD " +
                                        "hh:mm:ss\", not \"" + text + "\"");
        (name[0] == 'f' ? from : to) = time;
    }

    std::string config;
    lastOption(options, "config", config);
    loadConfiguration(config);  // the unit table's texts

    if (!hasRecordFileExtension(input)) {
        std::fprintf(stderr, "%s\n%s\n", openStatusText(OpenStatus::WrongExtension), input.c_str());
        return kExitUsage;
    }
    // The output is created first (unnamed until complete), so an unwritable target fails before
    // a large record file has been read; a stop signal leaves nothing behind.
    AtomicFileWriter writer(output);
    if (!openOutputFile(writer))
        return kExitFailure;
    std::atomic<bool> stop{false};
    writer.setStopFlag(&stop);
    int result = kExitFailure;
    const int stopSignal = runUntilDoneOrSignalled(
        [&] { result = exportRecordFile(input, writer, format, encoding, from, to); },
        [&] { stop.store(true); });
    return stopSignal != 0 ? kExitSignalBase + stopSignal : result;
}

}  // namespace durarodi
