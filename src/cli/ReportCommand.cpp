// `report`: the "保存图片" PDF report of a record file's view window, with chosen channels.
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/RecordSetInput.h"
#include "cli/RecordSetOutput.h"
#include "history/PdfReport.h"
#include "history/ui/PdfReportRenderer.h"
#include "platform/LocalTime.h"
#include "settings/ProgramSettings.h"
#include "views/ui/OffscreenApplication.h"

namespace durarodi {

// "2,8": channel numbers as the tables show them (通道2, 通道8). False with a usage problem in
// `error` for anything else.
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

// Makes exactly the listed channels visible; false with a usage problem for a channel the
// record set does not have.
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

int runReport(const CliCommand& self, const Arguments& arguments) {
    Arguments rest = withLongOutputOption(arguments);
    std::string input, error, inputError;
    // A bad option is told before a missing record file.
    const bool haveInput = takeInputPath(rest, input, inputError, "report");
    Options options;
    if (!parseOptions(
            rest,
            {{"output", true}, {"from", true}, {"to", true}, {"channels", true}, {"config", true}},
            options, error))
        return usageError(self, error);
    if (!haveInput)
        return usageError(self, inputError);
    std::string output;
    if (!lastOption(options, "output", output) || output.empty())
        return usageError(self, "give the PDF file to write with -o FILE");
    std::optional<int64_t> from, to;
    if (!queryTimes(options, from, to, error))
        return usageError(self, error);
    std::string channelText;
    std::set<int> channels;
    const bool chosen = lastOption(options, "channels", channelText);
    if (chosen && !parseChannelList(channelText, channels, error))
        return usageError(self, error);

    std::string config;
    lastOption(options, "config", config);
    loadConfiguration(config);  // the unit table's texts

    HistoryStore store;
    DeviceParameterBlock params{};
    if (const int status = openRecordFileForCli(input, store, params); status != kExitOk)
        return status;
    if (chosen && !showChannels(store, channels, error))
        return usageError(self, error);
    bool narrowed = false;
    if (const char* refusal = narrowToQuery(store, from, to, narrowed)) {
        std::fprintf(stderr, "%s\n", refusal);
        return kExitUsage;
    }
    const std::vector<ChannelRowTexts> texts = channelTableTexts(
        store, settings().units,
        narrowed ? StatisticsFill::EmptyWhenNoValid : StatisticsFill::ZeroWhenNoValid);

    OffscreenApplication application;
    PdfReportRenderer renderer;
    const ReportOutcome outcome =
        savePdfReport(output, ReportSource{store, params, texts, currentTime()}, renderer);
    if (outcome.status != ReportStatus::Saved) {
        std::fprintf(stderr, "%s\n%s\n", reportOutcomeText(outcome).c_str(), outcome.path.c_str());
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace durarodi
