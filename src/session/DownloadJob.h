// The history download as a session job: the one path of the history window and the command line.
#pragma once

#include "device/DeviceParameterBlock.h"
#include "history/HistoryDownload.h"
#include "history/HistoryStore.h"
#include "session/DeviceSession.h"

namespace durarodi {

struct DownloadOutcome {
    DownloadResult result = DownloadResult::Failed;
    int blockCount = 0;  // the logger's number of history blocks, 0 when not read
};

// Downloads the history for `params` into `store` (cleared and loaded with the block's channels
// by the caller). `observer` hears the block total and every decoded block on the session's
// thread; the next block is not requested before blockDone returns. `store`, `flags` and
// `observer` must outlive the job: a window that goes away cancels the job and waits for its
// result first.
DownloadOutcome downloadJob(JobContext& context, HistoryStore& store, DownloadFlags& flags,
                            DownloadObserver& observer, const DeviceParameterBlock& params,
                            int firstWaitMs);

// The progress dialog's cancel: the user's (quiet) cancel of download job `id`, which ends at the
// transaction in flight.
void cancelDownload(DeviceSession& session, DeviceSession::JobId id, DownloadFlags& flags);

// A stop of download job `id` that is not the user's (opening a file, closing the window): the
// download ends as failed, and says so.
void stopDownload(DeviceSession& session, DeviceSession::JobId id, DownloadFlags& flags);

}  // namespace durarodi
