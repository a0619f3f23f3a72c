// The download worker's logic: read the block count, then every block, decoding as it comes.
#include "history/HistoryDownload.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "device/Commands.h"
#include "device/LoggerProtocol.h"
#include "device/Frame.h"
#include "device/LoggerProtocol.h"
#include "history/NumberText.h"

namespace durarodi {
namespace {

constexpr size_t kBlockRequestSize = 9;

}  // namespace

int64_t rowsInBlocks(int blockCount, int channelCount) {
    // Records lie between byte 7 and the checksum (L - 3) of a frame of at most
    // kHistoryBlockCapacity bytes; a record whose time fits is stored even when its values are
    // cut short by the end of the block.
    const int64_t area = kHistoryBlockCapacity - 10;
    const int64_t record = 6 + 2 * static_cast<int64_t>(std::clamp(channelCount, 0, kMaxChannels));
    return std::max(blockCount, 0) * ((area + record - 1) / record);
}

std::string progressText(int done, int total) {
    if (done >= total)
        return kProgressFinishedText;
    return "数据下载进度：" + oneDecimalText(static_cast<double>(done) / total * 100.0) + "%";
}

void requestCancel(DownloadFlags& flags, Transactor& transactor) {
    flags.userCancelled.store(1);
    flags.downloadRunning.store(0);
    transactor.abort();
}

HistoryDownload::HistoryDownload(Transactor& transactor, HistoryStore& store, DownloadFlags& flags,
                                 DownloadObserver& observer)
    : transactor_(transactor), store_(store), flags_(flags), observer_(observer) {}

DownloadResult HistoryDownload::giveUp(bool cancelled) {
    // The window may be painting: empty the store under its lock.
    store_.clearStore(true);
    return stopped(cancelled);
}

// A download stopped without the user's cancel (a file opened meanwhile) is a failed download
// for the window, which then says so; the user's own cancel is quiet.
DownloadResult HistoryDownload::stopped(bool cancelled) {
    if (!cancelled || flags_.userCancelled.load() == 0)
        observer_.downloadFailed();
    return cancelled ? DownloadResult::Cancelled : DownloadResult::Failed;
}

DownloadResult HistoryDownload::downloadHistory(const DeviceParameterBlock& params,
                                                int firstWaitMs) {
    flags_.userCancelled.store(0);
    blockCount_ = 0;
    if (flags_.downloadRunning.load() == 0)
        return DownloadResult::Cancelled;

    std::array<uint8_t, kHistoryCountResponseLength> response{};
    const bool answered = sendCommand(transactor_, Command::ReadHistoryBlockCount, {}, response);
    if (flags_.downloadRunning.load() == 0)
        return stopped(true);  // an abort also fails the transaction in flight
    if (!answered)
        return stopped(false);
    blockCount_ = historyBlockCountOf(response);
    if (blockCount_ == 0)
        return DownloadResult::BlockCountZero;

    observer_.progressTotal(blockCount_);
    return runBlockLoop(params, firstWaitMs);
}

DownloadResult HistoryDownload::runBlockLoop(const DeviceParameterBlock& params,
                                             int firstWaitMs) {
    // A capacity with the top bit set reads as negative: nothing sensible to reserve either.
    // The room reserved follows what can arrive: the capacity is only the logger's claim (some
    // claim 2 x 10^9 rows), while blockCount blocks hold at most rowsInBlocks rows.
    const int32_t expected = capacityOf(params);
    if (expected <= 0 || !store_.prepareRows(std::min<int64_t>(
                             expected, rowsInBlocks(blockCount_, store_.channelCount))))
        return giveUp(false);

    // One request and one response buffer for the whole loop.
    std::array<uint8_t, 2> number{};
    std::vector<uint8_t> request =
        buildRequest(static_cast<uint8_t>(Command::ReadHistoryBlock), number);
    std::vector<uint8_t> response(kHistoryBlockCapacity);
    static_assert(kBlockRequestSize == 9);

    for (int n = 1; n <= blockCount_; ++n) {
        if (flags_.downloadRunning.load() == 0)
            return giveUp(true);
        request[5] = static_cast<uint8_t>(n >> 8);
        request[6] = static_cast<uint8_t>(n & 0xFF);
        request[7] = frameChecksum(std::span<const uint8_t>(request.data(), 7));
        // The line rate is always 115200, so the remembered and restored baud rate of the
        // block transaction changes nothing and is not modelled.
        const int length = transactor_.blockTransaction(firstWaitMs, request, response);
        if (length < 0)
            return giveUp(flags_.downloadRunning.load() == 0);
        store_.decodeHistoryBlock(response.data(), length, expected);
        observer_.blockDone(n);
    }
    if (flags_.downloadRunning.load() == 0)
        return giveUp(true);
    {
        std::lock_guard guard(store_.storeLock);
        store_.finishStatistics();
    }
    return DownloadResult::Succeeded;
}

}  // namespace durarodi
