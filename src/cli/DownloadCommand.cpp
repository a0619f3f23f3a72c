// `download`: connects to a logger, downloads its history as the download button does, and
// writes it to a record file, a CSV or a text export.

#include <atomic>
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliConnection.h"
#include "cli/CliSupport.h"
#include "cli/ObservedLink.h"
#include "cli/RecordSetOutput.h"
#include "config/DeviceCommands.h"
#include "device/Commands.h"
#include "device/Transaction.h"
#include "history/HistoryDownload.h"
#include "history/HistoryStore.h"
#include "history/ProgressLine.h"
#include "platform/Console.h"
#include "session/DeviceJobs.h"
#include "session/DownloadJob.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

constexpr const char* kConnectFailed = "设备联机失败，请检查通信情况";

// The progress dialog's texts on stderr: one line rewritten in place on a terminal, one line
// per text elsewhere. Called on the download thread, except finish().
class ProgressLines : public DownloadObserver {
public:
    explicit ProgressLines(const HistoryStore& store)
        : store_(store), line_(stderr, isTerminal(stderr)) {}

    void started() { line_.started(); }
    void progressTotal(int blockCount) override {
        total_.store(blockCount);
        line_.total(blockCount);
    }
    // The block has been decoded on this thread: the row count is current.
    void blockDone(int done) override {
        done_.store(done);
        line_.blockDone(done, store_.sampleCount);
    }
    // The failure is told once the thread has ended, with its reason.
    void downloadFailed() override {}
    // After the thread has ended: a line left open ends before anything else is printed.
    void finish() { line_.finish(); }

    int total() const { return total_.load(); }
    int done() const { return done_.load(); }

private:
    const HistoryStore& store_;
    ProgressLine line_;
    std::atomic<int> total_{0};
    std::atomic<int> done_{0};
};

enum class Outcome { ConnectFailed, Downloaded, DownloadFailed };

// What the download thread does and leaves behind; read by the main thread after joining it.
struct DownloadRun {
    DownloadRun(DeviceSession& s, ObservedLink& l) : session(s), link(l) {}

    DeviceSession& session;
    ObservedLink& link;
    DownloadFlags flags;
    HistoryStore store;
    ProgressLines progress{store};
    Outcome outcome = Outcome::ConnectFailed;
    DownloadResult result = DownloadResult::Failed;
    int blockCount = 0;

    // The connect job fills the session's parameter block, as the program does before it
    // enables the download button; then the button's steps: a record set of that block (store
    // emptied, channels loaded), and the download job with the configured first wait.
    void operator()() {
        const ConnectResult connect = session.run<ConnectResult>(connectJob);
        if (!connect.connected)
            return;
        const DeviceParameterBlock params = connect.block;
        store.startRecordSet(params);
        progress.started();
        const int firstWaitMs = settings().downloadFirstWaitMs;
        const DownloadOutcome download = session.run<DownloadOutcome>([&](JobContext& job) {
            return downloadJob(job, store, flags, progress, params, firstWaitMs);
        });
        result = download.result;
        blockCount = download.blockCount;
        // Cancelled comes only from a stop signal, which the main thread reports itself.
        const bool complete =
            result == DownloadResult::Succeeded || result == DownloadResult::BlockCountZero;
        outcome = complete ? Outcome::Downloaded : Outcome::DownloadFailed;
    }

    // A stop signal: the progress dialog's cancel, for the download and any job after it.
    void stop() {
        flags.userCancelled.store(1);
        flags.downloadRunning.store(0);
        session.cancelAll();
    }
};

// Why the download failed, for the line after "数据下载失败".
std::string downloadFailureReason(const DownloadRun& run, const DeviceParameterBlock& params,
                                  int attemptLimit) {
    if (run.blockCount == 0)  // the block count was not read
        return connectFailureReason(run.link, attemptLimit);
    if (capacityOf(params) <= 0)
        return "the logger reports a storage capacity of " + std::to_string(capacityOf(params));
    if (run.link.lastCommand() != static_cast<uint8_t>(Command::ReadHistoryBlock))
        return "not enough memory for " + std::to_string(capacityOf(params)) + " rows";
    return "block " + std::to_string(run.progress.done() + 1) + " of " +
           std::to_string(run.blockCount) + ": " + connectFailureReason(run.link, attemptLimit);
}

}  // namespace

int runDownload(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(withLongOutputOption(arguments),
                      {{"port", true},
                       {"device", true},
                       {"config", true},
                       {"output", true},
                       {"encoding", true}},
                      options, error))
        return usageError(self, error);
    int port = chosenPort(options, error);
    if (port == 0)
        return usageError(self, error);
    std::string output;
    ExportFormat format{};
    TextEncoding encoding{};
    if (!outputOption(options, output, format, encoding, error))
        return usageError(self, error);

    std::string config;
    lastOption(options, "config", config);
    loadConfiguration(config);
    port = resolveChosenPort(port, options, kConnectFailed);
    if (port == 0)
        return kExitFailure;
    // The output is created (unnamed, invisible until complete) before the logger is asked, so
    // an unwritable target fails at once, not after the download.
    AtomicFileWriter writer(output);
    if (!openOutputFile(writer))
        return kExitFailure;
    ProgramSettings& s = settings();
    s.portNumber = port;

    // The program's port object and transaction, watched so a failure can be explained.
    CliConnection connection;
    if (!connection.apply(options))
        return kExitFailure;
    ObservedLink& link = connection.link();
    DownloadRun run(connection.session(), link);
    // A signal cancels as the progress dialog's cancel button does, and keeps aborting every
    // transaction started after it until the download has ended. The signals stay blocked
    // afterwards, so writing the file is not interrupted halfway.
    run.flags.downloadRunning.store(1);
    const int stopSignal = runUntilDoneOrSignalled(
        [&run] { run(); }, [&run] { run.stop(); });
    run.progress.finish();
    // A stop signal that came before the thread ended cancels: no file, and no failure message,
    // as the progress dialog's cancel shows none.
    if (stopSignal != 0)
        return kExitSignalBase + stopSignal;

    const int attemptLimit = s.lineSettings().attemptLimit;
    switch (run.outcome) {
        case Outcome::ConnectFailed:
            std::fprintf(stderr, "%s\n%s\n", kConnectFailed,
                         connectFailureReason(link, attemptLimit).c_str());
            return kExitFailure;
        case Outcome::DownloadFailed:
            std::fprintf(stderr, "%s\n%s\n", kDownloadFailedText,
                         downloadFailureReason(run, run.store.params, attemptLimit).c_str());
            return kExitFailure;
        case Outcome::Downloaded:
            break;
    }
    // The end of a download shows all rows (the summary table's reset of the view window).
    run.store.viewFirst = 0;
    run.store.viewLast = run.store.sampleCount > 0 ? run.store.sampleCount - 1 : 0;
    return writeRecordSetFile(writer, format, run.store, run.store.params,
                              StatisticsFill::ZeroWhenNoValid, encoding);
}

}  // namespace durarodi
