// Downloading the logger's history into the record store: block count, block loop, progress,
// cancel. No threads here: the window (or the command line) runs downloadHistory on a worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "device/DeviceParameterBlock.h"
#include "device/Transaction.h"
#include "history/HistoryStore.h"

namespace durarodi {

inline constexpr const char* kProgressDialogCaption = "下载进度";
inline constexpr const char* kProgressInitialText = "数据正在下载：0.0%";
inline constexpr const char* kProgressStartText = "数据开始下载";
inline constexpr const char* kProgressFinishedText = "下载完毕，初始化中";
inline constexpr const char* kDownloadFailedText = "数据下载失败";
inline constexpr int kProgressHideDelayMs = 2000;  // after the last block

// The progress dialog's text after `done` of `total` blocks: "数据下载进度：%.1f%%" of
// done / total x 100 while done is below total, else "下载完毕，初始化中".
std::string progressText(int done, int total);

// The most rows `blockCount` history blocks can hold for `channelCount` channels: what a download
// reserves room for (at most the logger's capacity).
int64_t rowsInBlocks(int blockCount, int channelCount);

// Flags shared by the window and the worker. downloadRunning is 1 while a worker may run;
// clearing it asks the worker to stop (checked before each block). userCancelled is set by the
// window's cancel and suppresses the failure message; the worker clears it when it starts.
struct DownloadFlags {
    std::atomic<int> downloadRunning{0};
    std::atomic<int> userCancelled{0};
};

// What the worker reports while it runs; called on the worker's thread.
class DownloadObserver {
public:
    virtual ~DownloadObserver() = default;
    // Posted once the block count is known.
    virtual void progressTotal(int blockCount) = 0;
    // Sent after each decoded block; the next block is not
    // requested before this returns.
    virtual void blockDone(int done) = 0;
    // The download failed (never called for a cancel).
    virtual void downloadFailed() = 0;
};

enum class DownloadResult {
    Succeeded,       // all blocks decoded, statistics finished: the list may be filled
    BlockCountZero,  // the logger holds no block: channels and no rows, no message
    Failed,          // reported through downloadFailed(); the store is emptied when the block
                     // loop had started (capacity 0, memory, a failed block)
    Cancelled,       // downloadRunning was cleared: store emptied; reported through
                     // downloadFailed() unless userCancelled is set (the user's cancel is
                     // quiet, a download stopped by opening a file is not)
};

// The cancel of the progress dialog: userCancelled = 1,
// downloadRunning = 0, and the transaction in flight gives up at its next check.
void requestCancel(DownloadFlags& flags, Transactor& transactor);

class HistoryDownload {
public:
    HistoryDownload(Transactor& transactor, HistoryStore& store, DownloadFlags& flags,
                    DownloadObserver& observer);

    // The whole download for params (its capacity is the number of rows expected).
    // firstWaitMs is the block transaction's first wait ("System_Download_Timeout").
    // The store has been cleared and loaded with the block's channels by the caller.
    DownloadResult downloadHistory(const DeviceParameterBlock& params, int firstWaitMs);

    // The logger's number of history blocks, as last read (0 before).
    int blockCount() const { return blockCount_; }

private:
    DownloadResult runBlockLoop(const DeviceParameterBlock& params, int firstWaitMs);
    DownloadResult giveUp(bool cancelled);
    DownloadResult stopped(bool cancelled);

    Transactor& transactor_;
    HistoryStore& store_;
    DownloadFlags& flags_;
    DownloadObserver& observer_;
    int blockCount_ = 0;
};

}  // namespace durarodi
