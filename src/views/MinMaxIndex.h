// Per-channel summaries of fixed blocks of rows, so large view windows need not visit every row.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "history/HistoryStore.h"

namespace durarodi {

// Summary of a run of one channel's samples.
struct SampleSummary {
    // Over every sample, the no-value mark included (what the chart plots).
    double lowest = 0, highest = 0;
    // Over the samples that are not the no-value mark (what the statistics use); all 0 when
    // validCount is 0. validSum adds the run's values in row order.
    double validMin = 0, validMax = 0, validSum = 0;
    int64_t validCount = 0;
    bool empty = true;  // the run had no rows
};

// The lowest and highest of a run of samples, the no-value mark included.
struct SampleExtent {
    double lowest = 0, highest = 0;
};

// Summarises samples[first..last] (inclusive, first <= last) in row order.
SampleSummary summariseRows(const double* samples, int first, int last);
// Appends `next` (the run that directly follows) to `into`; validSum adds next.validSum.
void appendSummary(SampleSummary& into, const SampleSummary& next);

// Blocks of kBlockRows rows (block i holds rows i*kBlockRows .. (i+1)*kBlockRows-1) with a
// SampleSummary per channel, finer blocks of kFineRows rows with the extent only, and the
// breakpoints sorted and without repeats. Only complete blocks are summarised; a query reads
// the rows of partial blocks at its ends directly.
//
// summarise() gives bit-identical results with or without an index (and whatever the index
// holds): a window is cut at block boundaries and its sum adds the pieces' own sums in order.
// So the chart window and a command-line export show the same averages.
//
// The index belongs to one reader; update() and every query run with storeLock held.
class MinMaxIndex {
public:
    static constexpr int kBlockRows = 64;
    static constexpr int kFineRows = 16;  // extent-only blocks, for the ends of a query

    // Brings the index up to date: rebuilt when the record set changed (other channel count,
    // other sample or time arrays, fewer rows, another first or last indexed time), extended
    // when rows were only appended (a download in progress). A new record set that happens to
    // reuse the same arrays is only caught by those checks; whoever replaces the record set
    // should call invalidate(). The arrays keep their addresses when a record set moves from one
    // store to another (HistoryStore::exchangeRecordSet), so an index built for a store that was
    // filled on a worker stays current once that record set is adopted.
    void update(const HistoryStore& store);
    void invalidate();
    // True when the index may answer for `store` (its blocks belong to this record set). A store
    // with more than kMaxChannels channels is never indexed.
    bool current(const HistoryStore& store) const;

    // Summary of channel j's rows first..last (inclusive; empty summary when first > last).
    // Rows must exist in the channel's samples. Without a current index the rows are read.
    SampleSummary summarise(const HistoryStore& store, int channel, int first, int last) const;
    // Lowest and highest sample of channel j's rows first..last (first <= last).
    SampleExtent extent(const HistoryStore& store, int channel, int first, int last) const;

    // The record set's breakpoints, ascending, each once (as of the last update()).
    const std::vector<int>& sortedBreakpoints() const { return breakpoints_; }

    int indexedRows() const { return blockCount_ * kBlockRows; }
    size_t memoryBytes() const;

private:
    struct Identity {
        int channelCount = 0;
        std::array<const double*, kMaxChannels> samples{};
        const int64_t* times = nullptr;
        int64_t firstTime = 0;
        int64_t lastIndexedTime = 0;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    static Identity identityOf(const HistoryStore& store, int indexedRows);
    const SampleSummary& block(int channel, int b) const {
        return blocks_[static_cast<size_t>(channel) * static_cast<size_t>(blockCapacity_) +
                       static_cast<size_t>(b)];
    }
    void summariseBlocks(const HistoryStore& store, int fromBlock, int toBlock);
    void updateBreakpoints(const HistoryStore& store);

    std::vector<SampleSummary> blocks_;  // [channel * blockCapacity_ + block]
    std::vector<SampleExtent> fine_;  // [channel * blockCapacity_ * (kBlockRows / kFineRows) + f]
    int blockCount_ = 0;
    static constexpr int kInitialBlockCapacity = 16;
    int blockCapacity_ = 0;
    int grownCapacity_ = 0;  // the room the next rebuild makes after outgrowing the last
    Identity identity_;
    bool valid_ = false;
    std::vector<int> breakpoints_;
    const int* breakpointSource_ = nullptr;
    size_t breakpointSourceCount_ = 0;
};

}  // namespace durarodi
