// `stats`: the excursion statistics and mean kinetic temperature of a record file's window, as
// CSV or as readable lines on stdout.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/RecordSetInput.h"
#include "device/DeviceParameterBlock.h"
#include "history/ExcursionStatistics.h"
#include "history/ExcursionTable.h"
#include "history/HistoryStore.h"
#include "platform/LocalTime.h"
#include "settings/ProgramSettings.h"

namespace durarodi {
namespace {

// The lines above the channel blocks of the readable form.
std::string windowHeading(const HistoryStore& store, RowWindow window, double energy) {
    char text[256];
    std::string heading;
    // The time range line appears only when the window has rows. It is taken from the window's
    // first and last sample times.
    if (window.rows() > 0) {
        heading = "时间范围：" +
                  formatDateTime(store.sampleTimes[static_cast<size_t>(window.first)]) + " 至 " +
                  formatDateTime(store.sampleTimes[static_cast<size_t>(window.last)]) + "\n";
    }
    // %g prints the energy without trailing zeros. The record interval is printed as an unsigned
    // count of seconds.
    std::snprintf(text, sizeof text, "记录数：%d  记录间隔：%u秒  活化能：%g kJ/mol\n",
                  window.rows(), static_cast<unsigned>(store.recordInterval), energy);
    return heading + text + "\n";
}

// Writes the whole text to stdout; false (after saying why on stderr) when it could not.
bool writeStdout(const std::string& text) {
    // errno is cleared first, so a failure that sets no errno is reported as EIO and not with a
    // stale value.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush result counts because buffered output can fail only when it is flushed.
    if (written && std::fflush(stdout) == 0)
        return true;
    std::fprintf(stderr, "cannot write to standard output: %s\n",
                 std::strerror(errno != 0 ? errno : EIO));
    return false;
}

}  // namespace

int runStats(const CliCommand& self, const Arguments& arguments) {
    Arguments rest = arguments;
    std::string input, error, inputError;
    // A bad option is told before a missing record file, as export does.
    const bool haveInput = takeInputPath(rest, input, inputError, "stats", {"csv"});
    Options options;
    if (!parseOptions(rest,
                      {{"from", true},
                       {"to", true},
                       {"channels", true},
                       {"activation-energy", true},
                       {"csv", false},
                       {"config", true}},
                      options, error))
        return usageError(self, error);
    if (!haveInput)
        return usageError(self, inputError);
    std::optional<int64_t> from, to;
    if (!queryTimes(options, from, to, error))
        return usageError(self, error);
    std::string channelText;
    std::set<int> channels;
    const bool chosen = lastOption(options, "channels", channelText);
    if (chosen && !parseChannelList(channelText, channels, error))
        return usageError(self, error);
    // The energy feeds both the readable heading and every channel's kinetic temperature.
    double energy = kDefaultActivationEnergy;
    if (!activationEnergyOption(options, energy, error))
        return usageError(self, error);
    std::string ignored;
    const bool csv = lastOption(options, "csv", ignored);

    std::string config;
    lastOption(options, "config", config);
    loadConfiguration(config);  // the unit table's texts

    HistoryStore store;
    DeviceParameterBlock params{};
    bool narrowed = false;
    if (const int status =
            openQueriedRecordSet(self, input, chosen, channels, from, to, store, params, narrowed);
        status != kExitOk)
        return status;

    const RowWindow window = viewRowWindow(store);
    std::vector<ChannelExcursions> table;
    // Without --channels every channel up to channelCount is listed, whatever its visibility. With
    // --channels only the visible ones are listed, which are exactly the chosen ones.
    for (size_t j = 0; j < store.channels.size() && static_cast<int>(j) < store.channelCount; ++j) {
        if (!chosen || store.channels[j].visible)
            table.push_back(channelExcursions(store, params, settings().units, j, window, energy));
    }
    // The CSV form has no heading lines; the readable form puts the window heading before the
    // channel blocks.
    const std::string text =
        csv ? excursionCsv(table)
            : windowHeading(store, window, energy) + excursionReadableText(table);
    // A failed write to stdout, for example into a closed pipe, gives kExitFailure.
    return writeStdout(text) ? kExitOk : kExitFailure;
}

}  // namespace durarodi
