// `report`: the "保存图片" PDF report of a record file's view window, with chosen channels and,
// when asked, a page of excursion statistics after the channel pages.
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/RecordSetInput.h"
#include "cli/RecordSetOutput.h"
#include "history/ExcursionReportPage.h"
#include "history/ExcursionStatistics.h"
#include "history/PdfReport.h"
#include "history/ui/PdfReportRenderer.h"
#include "platform/LocalTime.h"
#include "settings/ProgramSettings.h"
#include "views/ui/OffscreenApplication.h"

namespace durarodi {

// Checks run in this order: the options, then the record file, output, times, channels and energy.
// The configuration is loaded next, then the record set is opened, chosen and narrowed. Last, the
// optional excursion page is built and the PDF is written.
int runReport(const CliCommand& self, const Arguments& arguments) {
    // The rewrite comes first so that takeInputPath sees "--output FILE" and does not take FILE as
    // a second positional argument.
    Arguments rest = withLongOutputOption(arguments);
    std::string input, error, inputError;
    // A bad option is told before a missing record file.
    const bool haveInput = takeInputPath(rest, input, inputError, "report", {"excursions"});
    Options options;
    if (!parseOptions(rest,
                      {{"output", true},
                       {"from", true},
                       {"to", true},
                       {"channels", true},
                       {"excursions", false},
                       {"activation-energy", true},
                       {"config", true}},
                      options, error))
        return usageError(self, error);
    if (!haveInput)
        return usageError(self, inputError);
    std::string output;
    // "--output=" gives an empty value, and that is refused like a missing option.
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

    std::string ignored;
    const bool excursions = lastOption(options, "excursions", ignored);
    double energy = kDefaultActivationEnergy;
    // A malformed energy is reported as such even without --excursions; only a valid one then
    // meets the check below.
    if (!activationEnergyOption(options, energy, error))
        return usageError(self, error);
    if (!excursions && lastOption(options, "activation-energy", ignored))
        return usageError(self, "--activation-energy goes with --excursions");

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
    // After a query ran, a channel without a valid value in the window shows empty statistics;
    // otherwise it shows zeros.
    const std::vector<ChannelRowTexts> texts = channelTableTexts(
        store, settings().units,
        narrowed ? StatisticsFill::EmptyWhenNoValid : StatisticsFill::ZeroWhenNoValid);

    // The excursion page covers the channels the report shows, over the same window.
    std::vector<ReportOp> excursionPage;
    if (excursions) {
        const RowWindow window = viewRowWindow(store);
        std::vector<ChannelExcursions> table;
        // The loop is bounded by both the channel array and channelCount, and takes only the
        // visible channels, which are the ones the report pages show.
        for (size_t j = 0; j < store.channels.size() && static_cast<int>(j) < store.channelCount;
             ++j) {
            if (store.channels[j].visible)
                table.push_back(
                    channelExcursions(store, params, settings().units, j, window, energy));
        }
        // The page is left empty when --excursions is not given, and savePdfReport receives it
        // either way.
        excursionPage = buildExcursionPage(ExcursionPageSource{store, window, table, energy});
    }

    // The application lives until the function returns, so it exists during the whole render.
    OffscreenApplication application;
    PdfReportRenderer renderer;
    const ReportOutcome outcome =
        savePdfReport(output, ReportSource{store, params, texts, currentTime()}, renderer,
                      ReportCurveRows::Reduced, excursionPage);
    if (outcome.status != ReportStatus::Saved) {
        // The outcome text and the path it concerns go to stderr.
        std::fprintf(stderr, "%s\n%s\n", reportOutcomeText(outcome).c_str(), outcome.path.c_str());
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace durarodi
