// The history download as a session job.
#include "session/DownloadJob.h"

namespace durarodi {

DownloadOutcome downloadJob(JobContext& context, HistoryStore& store, DownloadFlags& flags,
                            DownloadObserver& observer, const DeviceParameterBlock& params,
                            int firstWaitMs) {
    // A job cancelled while it was queued never starts its download.
    if (context.cancelled())
        flags.downloadRunning.store(0);
    HistoryDownload download(context.transactor(), store, flags, observer);
    DownloadOutcome outcome;
    outcome.result = download.downloadHistory(params, firstWaitMs);
    outcome.blockCount = download.blockCount();
    return outcome;
}

void cancelDownload(DeviceSession& session, DeviceSession::JobId id, DownloadFlags& flags) {
    flags.userCancelled.store(1);
    flags.downloadRunning.store(0);
    session.cancel(id);
}

void stopDownload(DeviceSession& session, DeviceSession::JobId id, DownloadFlags& flags) {
    flags.downloadRunning.store(0);
    session.cancel(id);
}

}  // namespace durarodi
