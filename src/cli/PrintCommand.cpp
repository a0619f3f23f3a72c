// `print`: prints a record file as the "打印" button does: curves, data pages or both, to a
// print queue or into a PDF file.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/RecordSetInput.h"
#include "cli/RecordSetOutput.h"
#include "history/RecordFile.h"
#include "platform/LocalTime.h"
#include "settings/ProgramSettings.h"
#include "views/PrintLayout.h"
#include "views/TimeQuery.h"
#include "views/ui/CommandLinePrinter.h"
#include "views/ui/OffscreenApplication.h"

namespace durarodi {
namespace {

// "A-B" with 1 <= A <= B; "A" alone is A-A.
bool parsePages(const std::string& text, int& from, int& to) {
    // Without a dash, substr(0, npos) takes the whole text, and b becomes a copy of a.
    const size_t dash = text.find('-');
    const std::string a = text.substr(0, dash);
    const std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    const auto number = [](const std::string& s, int& out) {
        // At most six digits and nothing else, so std::stoi cannot overflow and signs or spaces
        // are refused; an empty side such as in "3-" fails.
        if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(s);
        return out >= 1;
    };
    // "3-7" gives 3 and 7, "5" gives 5 and 5; "7-3" and "0-2" are refused.
    return number(a, from) && number(b, to) && from <= to;
}

}  // namespace

// Checks options, destination and content choice, loads the record file, fixes the time range and
// rows, then prints through an offscreen application; each failure returns before printing.
int runPrint(const CliCommand& self, const Arguments& arguments) {
    Arguments rest = withLongOutputOption(arguments);
    std::string input, error, inputError;
    // A bad option is told before a missing record file.
    const bool haveInput =
        takeInputPath(rest, input, inputError, "print", {"curve", "data", "merged"});
    // takeInputPath above was told curve, data and merged are flags, so the word after them stays
    // a positional argument; its error is kept until the options have parsed.
    Options options;
    if (!parseOptions(rest,
                      {{"output", true},
                       {"printer", true},
                       {"curve", false},
                       {"data", false},
                       {"merged", false},
                       {"from", true},
                       {"to", true},
                       {"pages", true},
                       {"config", true}},
                      options, error))
        return usageError(self, error);
    if (!haveInput)
        return usageError(self, inputError);
    PrintDestination destination;
    const bool toFile = lastOption(options, "output", destination.pdfPath);
    const bool toQueue = lastOption(options, "printer", destination.printerName);
    // Exactly one of --output and --printer must be given and non-empty; both, neither or an empty
    // value are refused alike.
    if (toFile == toQueue || (toFile && destination.pdfPath.empty()) ||
        (toQueue && destination.printerName.empty()))
        return usageError(self, "give either --printer NAME or -o FILE");
    std::string ignored;
    PrintOptions print;
    print.printCurve = lastOption(options, "curve", ignored) ? 1 : 0;
    print.printData = lastOption(options, "data", ignored) ? 1 : 0;
    // The setting is inverted: --merged gives 0, its absence gives 1 (separate).
    print.printSeparate = lastOption(options, "merged", ignored) ? 0 : 1;
    const PrintJobKind kind = printJobKind(print);
    // With neither --curve nor --data the job kind is Nothing and the command stops here.
    if (kind == PrintJobKind::Nothing)
        return usageError(self, "give --curve, --data or both");
    std::optional<int64_t> from, to;
    if (!queryTimes(options, from, to, error))
        return usageError(self, error);
    int fromPage = 0, toPage = 0;
    std::string pages;
    // The range is parsed only when --pages is given; otherwise 0 and 0 are passed on.
    if (lastOption(options, "pages", pages) && !parsePages(pages, fromPage, toPage))
        return usageError(self, "--pages takes a page range A-B (from 1), not \"" + pages + "\"");

    std::string config;
    lastOption(options, "config", config);
    loadConfiguration(config);  // the unit table's texts

    HistoryStore store;
    DeviceParameterBlock params{};
    if (const int status = openRecordFileForCli(input, store, params); status != kExitOk)
        return status;
    // This check comes before the defaults below read the first and last sample times.
    if (!hasDataToPrint(store)) {
        std::fprintf(stderr, "%s\n", kNothingToPrintText);
        return kExitFailure;
    }
    // The dialog's preset is the whole record set.
    print.printStart = from ? *from : store.sampleTimes.front();
    // A missing --to takes the last sample's time, as a missing --from takes the first's.
    print.printEnd = to ? *to : store.sampleTimes[static_cast<size_t>(store.sampleCount) - 1];
    // checkQueryRange returns a refusal text or null; a refusal is a usage exit.
    if (const char* refusal = checkQueryRange(print.printStart, print.printEnd)) {
        std::fprintf(stderr, "%s\n", refusal);
        return kExitUsage;
    }
    // The rows from first to last bound both the statistics computed next and the data pages.
    const PrintRows rows = printRows(store, print.printStart, print.printEnd);
    computePrintStatistics(store, rows.first, rows.last);
    // A curve-only job needs no data rows; data or combined jobs fail when the range yields no
    // page.
    if (kind != PrintJobKind::Curve && dataPageCount(rows) == 0) {
        std::fprintf(stderr, "%s\n", kNoRowsToPrintText);
        return kExitFailure;
    }
    const std::vector<ChannelRowTexts> texts =
        channelTableTexts(store, settings().units, StatisticsFill::ZeroWhenNoValid);

    OffscreenApplication application;
    const PrintJobResult result =
        printWithoutDialog(destination, PrintContent{store, params, texts, rows, currentTime()},
                           kind, print.printSeparate != 0, fromPage, toPage);
    // Any result other than Done is a failure reported on stderr; Done's text goes to stdout.
    if (result != PrintJobResult::Done) {
        std::fprintf(stderr, "%s\n", printJobResultText(result));
        return kExitFailure;
    }
    std::printf("%s\n", printJobResultText(result));
    return kExitOk;
}

}  // namespace durarodi
