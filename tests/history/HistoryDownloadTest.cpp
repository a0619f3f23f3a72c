// Download logic against a scripted logger link: block count, block loop, failures and cancel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "HistoryFixtures.h"
#include "device/FakeLink.h"
#include "device/Frame.h"
#include "history/HistoryDownload.h"
#include "views/MinMaxIndex.h"

namespace durarodi {
namespace {

using testing::blockFrame;
using testing::FakeClock;
using testing::FakeLink;
using testing::makeParams;
using testing::PollScript;
using testing::record;
using testing::Record;
using testing::TimeZoneGuard;

// Records what the worker reports; hooks let a test act inside a report.
class RecordingObserver : public DownloadObserver {
public:
    // Each call appends, so a test can check that the total was reported exactly once and with
    // which count.
    void progressTotal(int blockCount) override { totals.push_back(blockCount); }
    // The value is recorded before the hook runs, so a hook that inspects or cancels already sees
    // this block in blocksDone.
    void blockDone(int done) override {
        blocksDone.push_back(done);
        if (onBlockDone)
            onBlockDone(done);
    }
    // Counts reports rather than flagging them, so a test can prove that a failure is reported
    // exactly once.
    void downloadFailed() override { ++failures; }

    std::vector<int> totals;
    std::vector<int> blocksDone;
    int failures = 0;
    // An empty function means no hook; the cancel and synchronisation tests set it to act inside
    // the worker's report.
    std::function<void(int)> onBlockDone;
};

// A logger that answers the block count and the blocks from a list of frames.
class DownloadTest : public ::testing::Test {
protected:
    // Members are constructed in declaration order, so link and clock, which the transactor is
    // built from here, must stay declared above it. downloadRunning starts at 1 so a download
    // proceeds unless a test clears it.
    DownloadTest() : transactor(link, clock, [] { return LineSettings{}; }) {
        link.responder = [this](const std::vector<uint8_t>& request) { return answer(request); };
        flags.downloadRunning = 1;
    }

    // Stands in for the logger: an empty PollScript means no answer to this request, and a
    // one-frame script is the reply.
    PollScript answer(const std::vector<uint8_t>& request) {
        // Byte 2 of a request is its command; 0x19 asks for the block count and anything else is
        // treated as a block request.
        if (request[2] == 0x19) {
            if (silentBlockCount)
                return {};
            const auto n = static_cast<int>(blocks.size());
            // The count goes out big-endian in two bytes, so 300 blocks are sent as 0x01, 0x2C.
            const uint8_t payload[] = {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
            // With blockCountErrorBit the reply carries 0x99, the count command with its high bit
            // set, which the download must treat as a failure.
            std::vector<uint8_t> frame = buildResponse(blockCountErrorBit ? 0x99 : 0x19, payload);
            return {frame};
        }
        // The block number is big-endian in bytes 5 and 6, matching the two-byte encoding checked
        // by the 300-block test.
        const int n = request[5] * 256 + request[6];
        // The hook runs before the answer is chosen, so a cancel issued here lands while that
        // block's transaction is still open.
        if (onBlockRequest)
            onBlockRequest(n);
        // Block numbers start at 1; number 0, a number past the last block, and silentBlock all
        // get no answer.
        if (n == silentBlock || n < 1 || n > static_cast<int>(blocks.size()))
            return {};
        return {blocks[static_cast<size_t>(n) - 1]};
    }

    // n blocks of `perBlock` one-channel records, one second apart.
    void makeBlocks(int n, int perBlock) {
        // The counter runs across blocks, so timestamps rise by exactly one second from the first
        // record to the last and never produce a gap breakpoint. Each record's raw count equals
        // its second, so record 11 decodes as 1.1.
        int second = 0;
        for (int b = 0; b < n; ++b) {
            std::vector<Record> records;
            for (int i = 0; i < perBlock; ++i, ++second)
                records.push_back(record(2024, 6, 1, 0, second / 60, second % 60, {second}));
            blocks.push_back(blockFrame(records));
        }
    }

    // Each run begins from an emptied store with the channels of params loaded. The block count is
    // read back before the HistoryDownload object goes out of scope.
    DownloadResult run(const DeviceParameterBlock& params, int firstWaitMs = 300) {
        store.clearStore(true);
        store.loadChannels(params);
        HistoryDownload download(transactor, store, flags, observer);
        const DownloadResult result = download.downloadHistory(params, firstWaitMs);
        blockCount = download.blockCount();
        return result;
    }

    // Only block requests (command 0x1A) are counted, so the block-count request never adds to the
    // total.
    size_t blockRequests() const {
        size_t count = 0;
        for (const auto& r : link.requests)
            count += r[2] == 0x1A ? 1 : 0;
        return count;
    }

    TimeZoneGuard zone{"Asia/Shanghai"};
    FakeLink link;
    FakeClock clock;
    Transactor transactor;
    HistoryStore store;
    DownloadFlags flags;
    RecordingObserver observer;
    std::vector<std::vector<uint8_t>> blocks;
    bool silentBlockCount = false;
    bool blockCountErrorBit = false;
    int silentBlock = 0;
    std::function<void(int)> onBlockRequest;
    // Stays at -1 until run stores the downloader's own count.
    int blockCount = -1;
};

TEST_F(DownloadTest, FetchesEveryBlockInOrderAndFinishesTheStatistics) {
    makeBlocks(3, 4);
    // The test expects the download to reset this flag on start (checked below), so a stale cancel
    // must not stop a new download.
    flags.userCancelled = 1;  // left over from an earlier cancel
    ASSERT_EQ(run(makeParams({2}, 1, 100), 450), DownloadResult::Succeeded);
    EXPECT_EQ(blockCount, 3);
    EXPECT_EQ(flags.userCancelled.load(), 0);
    EXPECT_EQ(store.sampleCount, 12);
    EXPECT_EQ(store.viewLast, 11);
    EXPECT_DOUBLE_EQ(store.channels[0].avgValue, 0.55);  // (0 + ... + 11) / 10 / 12
    // The largest raw count is 11, which reads as 1.1.
    EXPECT_DOUBLE_EQ(store.channels[0].maxValue, 1.1);
    EXPECT_EQ(observer.totals, (std::vector<int>{3}));
    EXPECT_EQ(observer.blocksDone, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(observer.failures, 0);

    // One count request plus one request per block, so the test also proves that no block was
    // retried.
    ASSERT_EQ(link.requests.size(), 4u);
    EXPECT_EQ(link.requests[0], buildRequest(0x19));
    EXPECT_EQ(link.requests[0], (std::vector<uint8_t>{0x3C, 0x00, 0x19, 0x00, 0x02, 0x57, 0x3E}));
    for (int n = 1; n <= 3; ++n) {
        const uint8_t number[] = {0x00, static_cast<uint8_t>(n)};
        EXPECT_EQ(link.requests[static_cast<size_t>(n)], buildRequest(0x1A, number)) << n;
    }
    // The ordinary transaction waits 200 ms first, each block the configured first wait.
    const std::vector<int> sleeps = clock.sleeps();
    // One sleep of the configured 450 ms per block, three blocks in all.
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 450), 3);
    EXPECT_EQ(sleeps.front(), kFirstWaitMs);
}

// Block 300 is 256 + 44, so its number goes out as 0x01 and 0x2C, and the checksum in byte 7
// covers bytes 0 to 6.
TEST_F(DownloadTest, BlockNumbersAboveTwoHundredFiftyFiveUseBothBytes) {
    makeBlocks(300, 1);
    ASSERT_EQ(run(makeParams({0}, 1, 1000)), DownloadResult::Succeeded);
    EXPECT_EQ(store.sampleCount, 300);
    const std::vector<uint8_t>& last = link.requests.back();
    EXPECT_EQ(last[5], 0x01);
    EXPECT_EQ(last[6], 0x2C);
    EXPECT_EQ(last[7], frameChecksum(std::span<const uint8_t>(last.data(), 7)));
}

// No blocks are scripted, so the logger answers a count of 0. The channels are still set up, but
// no progress total is reported and no block is asked for.
TEST_F(DownloadTest, BlockCountZeroEndsAtOnceWithChannelsAndNoRows) {
    ASSERT_EQ(run(makeParams({0, 1}, 1, 100)), DownloadResult::BlockCountZero);
    EXPECT_EQ(store.channels.size(), 2u);
    EXPECT_EQ(store.sampleCount, 0);
    EXPECT_TRUE(observer.totals.empty());
    EXPECT_EQ(observer.failures, 0);
    EXPECT_EQ(blockRequests(), 0u);
}

// Both a silent logger and an answer with the error bit set must give exactly one failure report.
// The channels loaded by run stay, and no block is requested.
TEST_F(DownloadTest, BlockCountFailuresAreReportedAndKeepTheChannels) {
    struct Case {
        const char* what;
        bool silent, errorBit;
    };
    for (const Case& c : {Case{"no answer", true, false}, Case{"error bit", false, true}}) {
        SCOPED_TRACE(c.what);
        // The fixture outlives each loop pass, so blocks and the observer are reset here by hand.
        blocks.clear();
        makeBlocks(2, 2);
        silentBlockCount = c.silent;
        blockCountErrorBit = c.errorBit;
        observer = RecordingObserver{};
        ASSERT_EQ(run(makeParams({0, 1}, 1, 100)), DownloadResult::Failed);
        EXPECT_EQ(observer.failures, 1);
        EXPECT_EQ(store.channels.size(), 2u);
        EXPECT_EQ(store.sampleCount, 0);
        EXPECT_EQ(blockRequests(), 0u);
    }
}

// Unlike a count failure, the total is reported first and the store loses its channels as well. No
// block is requested.
TEST_F(DownloadTest, CapacityThatCannotHoldRowsFailsAndEmptiesTheStore) {
    for (int32_t capacity : {0, -1}) {
        SCOPED_TRACE(capacity);
        blocks.clear();
        makeBlocks(2, 2);
        observer = RecordingObserver{};
        ASSERT_EQ(run(makeParams({0}, 1, capacity)), DownloadResult::Failed);
        EXPECT_EQ(observer.failures, 1);
        EXPECT_EQ(observer.totals, (std::vector<int>{2}));
        EXPECT_TRUE(store.channels.empty());
        EXPECT_EQ(blockRequests(), 0u);
    }
}

// Fifteen records arrive in three blocks of five, but only the first 7 are kept; all three blocks
// are still fetched and reported.
TEST_F(DownloadTest, CapacitySmallerThanTheRecordsStoresExactlyCapacityRows) {
    makeBlocks(3, 5);
    ASSERT_EQ(run(makeParams({0}, 1, 7)), DownloadResult::Succeeded);
    EXPECT_EQ(store.sampleCount, 7);
    EXPECT_EQ(store.channels[0].samples.size(), 7u);
    EXPECT_EQ(observer.blocksDone, (std::vector<int>{1, 2, 3}));
}

// The capacity is the logger's claim; the room reserved is what the announced blocks can hold.
TEST_F(DownloadTest, RoomFollowsTheBlocksNotTheClaimedCapacity) {
    makeBlocks(3, 5);
    // A claimed capacity of two billion rows must not drive the reservation; only the 15 records
    // of three blocks are stored.
    ASSERT_EQ(run(makeParams({0}, 1, 2'000'000'000)), DownloadResult::Succeeded);
    EXPECT_EQ(store.sampleCount, 15);
    // One channel: 8-byte records, at most 74 (590 / 8 rounded up) in a 600-byte block.
    EXPECT_EQ(rowsInBlocks(3, 1), 3 * 74);
    EXPECT_LE(store.sampleTimes.capacity(), 3u * 74);
    EXPECT_LE(store.channels[0].samples.capacity(), 3u * 74);
    // With eight channels a record is 6 time bytes plus 8 × 2 value bytes = 22, and 590 / 22 =
    // 26.8, which rounds up to 27 per block.
    EXPECT_EQ(rowsInBlocks(2, 8), 2 * 27);  // 22-byte records
    // With no channels a record is 6 time bytes, and 590 / 6 = 98.3 rounds up to 99.
    EXPECT_EQ(rowsInBlocks(1, 0), 99);      // times only
}

// Resident memory of the process, in bytes.
size_t residentBytes() {
    // Linux only: the second field of /proc/self/statm is the resident size in pages, which is
    // converted to bytes with the page size.
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// What a download of 416 rows and its first chart draw (the chart's index) cost in resident
// memory, with the logger claiming a capacity of 16 000 and of 6 x 10^7 rows.
TEST_F(DownloadTest, ResidentMemoryOfASmallDownloadDoesNotFollowTheClaimedCapacity) {
    // 8 blocks × 52 records gives the 416 rows named in the comment above.
    makeBlocks(8, 52);
    size_t grown[2] = {};
    const int32_t capacities[2] = {16'000, 60'000'000};
    for (int i = 0; i < 2; ++i) {
        const size_t before = residentBytes();
        ASSERT_EQ(run(makeParams({0}, 1, capacities[i])), DownloadResult::Succeeded);
        ASSERT_EQ(store.sampleCount, 416);
        MinMaxIndex index;
        index.update(store);
        // If resident memory shrank during the run, the growth is clamped to 0 instead of wrapping
        // around as an unsigned subtraction.
        grown[i] = residentBytes() - std::min(before, residentBytes());
        store.clearStore(true);
    }
    RecordProperty("resident_growth_capacity_16000", std::to_string(grown[0]));
    RecordProperty("resident_growth_capacity_6e7", std::to_string(grown[1]));
    // The huge claimed capacity may grow resident memory by at most 4 MiB more than the modest
    // claim.
    EXPECT_LT(grown[1], grown[0] + 4 * 1024 * 1024)
        << "capacity 16000: " << grown[0] << " bytes, 6 x 10^7: " << grown[1] << " bytes";
}

TEST_F(DownloadTest, AFailedBlockEmptiesTheStoreAndReportsOnce) {
    makeBlocks(4, 3);
    // Block 2 never gets an answer, so its request fails every time it is retried.
    silentBlock = 2;
    ASSERT_EQ(run(makeParams({0}, 1, 100)), DownloadResult::Failed);
    EXPECT_EQ(observer.failures, 1);
    EXPECT_EQ(observer.blocksDone, (std::vector<int>{1}));
    EXPECT_EQ(store.sampleCount, 0);
    EXPECT_TRUE(store.channels.empty());
    EXPECT_TRUE(store.sampleTimes.empty());
    // Until the block fails, only block 1 has been reported.
    EXPECT_EQ(blockRequests(), 4u);  // block 1 once, block 2 in each of its three attempts
}

TEST_F(DownloadTest, ShortBlocksContributeNoRows) {
    makeBlocks(1, 2);
    // A frame of only 10 bytes, which is too short to hold a record; it still counts as a fetched
    // block.
    blocks.push_back(buildResponse(0x1A, std::vector<uint8_t>{0, 0, 24}));  // 10 bytes
    ASSERT_EQ(blocks.back().size(), 10u);
    ASSERT_EQ(run(makeParams({0}, 1, 100)), DownloadResult::Succeeded);
    EXPECT_EQ(store.sampleCount, 2);
    EXPECT_EQ(observer.blocksDone, (std::vector<int>{1, 2}));
}

// Cancel in flight (the transaction of block 3 is aborted) and between blocks (after block 2 is
// reported): no failure report, an empty store, and no block after the third is asked for.
TEST_F(DownloadTest, CancelDuringBlockThreeOfTenEndsQuietlyWithAnEmptyStore) {
    struct Case {
        const char* what;
        bool inFlight;
        size_t blockRequestsAtMost;
    };
    // In flight, block 3's request may be sent before the abort, so at most 3; between blocks, the
    // cancel after block 2's report must prevent a third request.
    for (const Case& c : {Case{"in flight", true, 3}, Case{"between blocks", false, 2}}) {
        SCOPED_TRACE(c.what);
        blocks.clear();
        makeBlocks(10, 3);
        link.requests.clear();
        observer = RecordingObserver{};
        flags.downloadRunning = 1;
        flags.userCancelled = 0;
        // The lambdas capture c by reference; that is valid because run completes within this loop
        // pass.
        onBlockRequest = [&](int n) {
            if (c.inFlight && n == 3)
                requestCancel(flags, transactor);
        };
        observer.onBlockDone = [&](int n) {
            if (!c.inFlight && n == 2)
                requestCancel(flags, transactor);
        };
        ASSERT_EQ(run(makeParams({0}, 1, 100)), DownloadResult::Cancelled);
        EXPECT_EQ(observer.failures, 0);
        // A user cancel keeps this flag set after the download ends, unlike the reset done at the
        // start of a run.
        EXPECT_EQ(flags.userCancelled.load(), 1);
        EXPECT_EQ(store.sampleCount, 0);
        EXPECT_TRUE(store.channels.empty());
        EXPECT_LE(blockRequests(), c.blockRequestsAtMost);
        EXPECT_GE(blockRequests(), 2u);
        for (int done : observer.blocksDone)
            EXPECT_LE(done, 3);
    }
}

// The window stops its worker (a record file is being opened) without the user's cancel: the
// download ends as for a cancel, but the window is told it failed, so it says so.
TEST_F(DownloadTest, StoppedWithoutTheUsersCancelReportsAFailure) {
    // Clearing downloadRunning without setting userCancelled is what turns the cancelled ending
    // into a failure report.
    makeBlocks(10, 3);
    flags.downloadRunning = 1;
    observer.onBlockDone = [&](int n) {
        if (n == 2)
            flags.downloadRunning = 0;
    };
    EXPECT_EQ(run(makeParams({0}, 1, 100)), DownloadResult::Cancelled);
    EXPECT_EQ(observer.failures, 1);
    EXPECT_EQ(flags.userCancelled.load(), 0);
    EXPECT_EQ(store.sampleCount, 0);
    // The stop lands during block 2's report, so block 3 is never requested.
    EXPECT_EQ(blockRequests(), 2u);
}

TEST_F(DownloadTest, NotRunningAtTheStartSendsNothing) {
    makeBlocks(2, 2);
    flags.downloadRunning = 0;
    // Run must check the running flag before the block-count request.
    EXPECT_EQ(run(makeParams({0}, 1, 100)), DownloadResult::Cancelled);
    EXPECT_TRUE(link.requests.empty());
    EXPECT_EQ(observer.failures, 0);
}

// The progress report of block n comes after block n is in the store and before block n+1 is
// requested.
TEST_F(DownloadTest, BlockReportsAreSynchronous) {
    makeBlocks(4, 2);
    std::vector<int> rowsAtReport;
    std::vector<size_t> requestsAtReport;
    observer.onBlockDone = [&](int) {
        rowsAtReport.push_back(store.sampleCount);
        requestsAtReport.push_back(blockRequests());
    };
    ASSERT_EQ(run(makeParams({0}, 1, 100)), DownloadResult::Succeeded);
    // Each block holds two rows, so block n's report sees 2n rows and n block requests already
    // sent.
    EXPECT_EQ(rowsAtReport, (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(requestsAtReport, (std::vector<size_t>{1, 2, 3, 4}));
}

TEST(ProgressTextTest, PercentWhileBelowTheTotalThenFinished) {
    const std::vector<std::tuple<int, int, std::string>> cases{
        {0, 8, "数据下载进度：0.0%"},       {1, 8, "数据下载进度：12.5%"},
        {1, 3, "数据下载进度：33.3%"},      {2, 3, "数据下载进度：66.7%"},
        {999, 1000, "数据下载进度：99.9%"}, {8, 8, "下载完毕，初始化中"},
        {9, 8, "下载完毕，初始化中"}};
    // The percent is done / total × 100 with one decimal, rounded: 2 / 3 gives 66.7. Any done at
    // or above total gives the finished text instead, as 9 / 8 shows.
    for (const auto& [done, total, text] : cases)
        EXPECT_EQ(progressText(done, total), text) << done << "/" << total;
    EXPECT_STREQ(kProgressInitialText, "数据正在下载：0.0%");
    EXPECT_STREQ(kProgressStartText, "数据开始下载");
}

}  // namespace
}  // namespace durarodi
