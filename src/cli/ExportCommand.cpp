// `export`: reads a record file and writes it again as a record file, a CSV or a text export,
// optionally narrowed to a time range as the history window's query narrows it.
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/RecordSetInput.h"
#include "cli/RecordSetOutput.h"
#include "device/DeviceParameterBlock.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"

namespace durarodi {

namespace {

// Reads the record file, narrows it to the range, and writes it into the opened writer.
int exportRecordFile(const std::string& input, AtomicFileWriter& writer, ExportFormat format,
                     TextEncoding encoding, std::optional<int64_t> from,
                     std::optional<int64_t> to) {
    HistoryStore store;
    DeviceParameterBlock params{};
    if (const int status = openRecordFileForCli(input, store, params); status != kExitOk)
        return status;

    // A range narrows the view window as the query does, which needs rows; a missing end is the
    // query dialog's preset, the time of the first or last row of the window.
    bool narrowed = false;
    if (const char* refusal = narrowToQuery(store, from, to, narrowed)) {
        std::fprintf(stderr, "%s\n", refusal);
        return kExitUsage;
    }
    const StatisticsFill fill =
        narrowed ? StatisticsFill::EmptyWhenNoValid : StatisticsFill::ZeroWhenNoValid;
    return writeRecordSetFile(writer, format, store, params, fill, encoding);
}

}  // namespace

int runExport(const CliCommand& self, const Arguments& arguments) {
    Arguments rest = withLongOutputOption(arguments);
    std::string input, error;
    if (!takeInputPath(rest, input, error, "export"))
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
    if (!queryTimes(options, from, to, error))
        return usageError(self, error);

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
