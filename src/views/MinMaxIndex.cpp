// The block index of a record set: per-block sample summaries and the sorted breakpoints.
#include "views/MinMaxIndex.h"

#include <algorithm>

namespace durarodi {

// Returns the default empty summary when first > last. Otherwise it makes one pass in row order.
// lowest and highest cover every sample, including kErrValue, while the valid fields skip
// kErrValue, so the chart's extent and the statistics can differ on the same rows.
SampleSummary summariseRows(const double* samples, int first, int last) {
    SampleSummary s;
    if (first > last)
        return s;
    s.empty = false;
    // Seeding from samples[first] means lowest and highest start at a real value of the run, never
    // at the struct's zeros.
    s.lowest = s.highest = samples[first];
    // The valid minimum and maximum are seeded from the first sample that is not kErrValue. A run
    // that starts with the mark therefore does not carry it into validMin or validMax.
    bool seeded = false;
    for (int r = first; r <= last; ++r) {
        const double v = samples[r];
        s.lowest = std::min(s.lowest, v);
        s.highest = std::max(s.highest, v);
        if (v == kErrValue)
            continue;
        s.validSum += v;
        ++s.validCount;
        if (!seeded) {
            s.validMin = s.validMax = v;
            seeded = true;
        } else {
            if (v > s.validMax)
                s.validMax = v;
            if (v < s.validMin)
                s.validMin = v;
        }
    }
    return s;
}

// An empty next changes nothing, and an empty into takes next whole. validMin and validMax are
// merged only from a side with validCount > 0, so the zeros of a run without valid samples never
// count as values.
void appendSummary(SampleSummary& into, const SampleSummary& next) {
    if (next.empty)
        return;
    if (into.empty) {
        into = next;
        return;
    }
    into.lowest = std::min(into.lowest, next.lowest);
    into.highest = std::max(into.highest, next.highest);
    if (next.validCount > 0) {
        if (into.validCount == 0) {
            into.validMin = next.validMin;
            into.validMax = next.validMax;
        } else {
            if (next.validMax > into.validMax)
                into.validMax = next.validMax;
            if (next.validMin < into.validMin)
                into.validMin = next.validMin;
        }
    }
    // The sum is always into's sum plus next's sum. Appending pieces left to right therefore fixes
    // the order of the floating-point additions.
    into.validSum += next.validSum;
    into.validCount += next.validCount;
}

namespace {

// Needs first <= last. Row first is covered by seeding all four lanes with it. Example with first
// = 0, last = 9: lane passes cover rows 1..4 and 5..8, then the tail loop takes row 9.
SampleExtent extentOfRows(const double* samples, int first, int last) {
    // Four running pairs, so the comparisons do not wait on each other.
    double lo[4], hi[4];
    for (int i = 0; i < 4; ++i)
        lo[i] = hi[i] = samples[first];
    int r = first + 1;
    for (; r + 3 <= last; r += 4) {
        for (int i = 0; i < 4; ++i) {
            const double v = samples[r + i];
            lo[i] = v < lo[i] ? v : lo[i];
            hi[i] = v > hi[i] ? v : hi[i];
        }
    }
    for (; r <= last; ++r) {
        lo[0] = samples[r] < lo[0] ? samples[r] : lo[0];
        hi[0] = samples[r] > hi[0] ? samples[r] : hi[0];
    }
    return {std::min({lo[0], lo[1], lo[2], lo[3]}), std::max({hi[0], hi[1], hi[2], hi[3]})};
}

// Rows that every channel and the time array really hold.
int usableRows(const HistoryStore& store) {
    // A negative sampleCount counts as 0. The result is the shortest of that count and each
    // channel's sample array length.
    size_t rows = static_cast<size_t>(std::max(store.sampleCount, 0));
    const int channels = std::min<int>(store.channelCount, static_cast<int>(store.channels.size()));
    for (int j = 0; j < channels; ++j)
        rows = std::min(rows, store.channels[static_cast<size_t>(j)].samples.size());
    return static_cast<int>(rows);
}

}  // namespace

// Records the channel count, each sample array's address, the time array's address, the first time
// and the time of the last indexed row. Comparing two identities detects replaced arrays or a
// rewritten last indexed row. lastIndexedTime stays 0 when no rows are indexed or the time array
// is shorter.
MinMaxIndex::Identity MinMaxIndex::identityOf(const HistoryStore& store, int indexedRows) {
    Identity id;
    id.channelCount = std::min<int>(store.channelCount, static_cast<int>(store.channels.size()));
    for (int j = 0; j < std::min(id.channelCount, kMaxChannels); ++j)
        id.samples[static_cast<size_t>(j)] = store.channels[static_cast<size_t>(j)].samples.data();
    id.times = store.sampleTimes.data();
    const auto times = static_cast<int>(store.sampleTimes.size());
    if (times > 0)
        id.firstTime = store.sampleTimes[0];
    if (indexedRows > 0 && indexedRows <= times)
        id.lastIndexedTime = store.sampleTimes[static_cast<size_t>(indexedRows - 1)];
    return id;
}

// Current only when: the index was built, the channel count fits, every indexed row is still
// present, and the identity recomputed at the same indexed row count matches the stored one.
bool MinMaxIndex::current(const HistoryStore& store) const {
    return valid_ && identity_.channelCount <= kMaxChannels && indexedRows() <= usableRows(store) &&
           identityOf(store, indexedRows()) == identity_;
}

void MinMaxIndex::invalidate() {
    valid_ = false;
    blockCount_ = 0;
    // Clearing the breakpoint source makes the next update() copy the breakpoints again, even from
    // the same array.
    breakpointSource_ = nullptr;
    breakpointSourceCount_ = 0;
    breakpoints_.clear();
}

// Fills blocks [fromBlock, toBlock) of every channel with a full summary plus kBlockRows /
// kFineRows fine extents. Channel j's blocks start at j * blockCapacity_, and its fine extents at
// that offset times the per-block fine count. Example with 64 and 16: block 3 is rows 192..255 and
// fine extents 12..15.
void MinMaxIndex::summariseBlocks(const HistoryStore& store, int fromBlock, int toBlock) {
    constexpr int kFinePerBlock = kBlockRows / kFineRows;
    for (int j = 0; j < identity_.channelCount; ++j) {
        const double* samples = store.channels[static_cast<size_t>(j)].samples.data();
        const size_t base = static_cast<size_t>(j) * static_cast<size_t>(blockCapacity_);
        for (int b = fromBlock; b < toBlock; ++b) {
            blocks_[base + static_cast<size_t>(b)] =
                summariseRows(samples, b * kBlockRows, b * kBlockRows + kBlockRows - 1);
            for (int f = b * kFinePerBlock; f < (b + 1) * kFinePerBlock; ++f)
                fine_[base * kFinePerBlock + static_cast<size_t>(f)] =
                    extentOfRows(samples, f * kFineRows, f * kFineRows + kFineRows - 1);
        }
    }
}

void MinMaxIndex::update(const HistoryStore& store) {
    // Breakpoints are refreshed on every call, even when the index itself is dropped below.
    updateBreakpoints(store);
    const int rows = usableRows(store);
    // Only whole blocks are indexed. Example: 1000 rows give 15 blocks (960 rows), and queries
    // read rows 960..999 directly.
    const int wanted = rows / kBlockRows;
    // Identity holds kMaxChannels sample addresses, so a store with more channels is left
    // unindexed.
    if (std::min<int>(store.channelCount, static_cast<int>(store.channels.size())) > kMaxChannels) {
        valid_ = false;
        blockCount_ = 0;
        return;
    }
    if (!current(store)) {
        valid_ = false;
        blockCount_ = 0;
        const int channels =
            std::min<int>(store.channelCount, static_cast<int>(store.channels.size()));
        // Room for the rows present, with some to spare so a download in progress extends in
        // place; it grows by doubling (below). Never by the arrays' reserved capacity, which
        // follows what the logger claims rather than what arrived.
        blockCapacity_ = std::max({wanted, grownCapacity_, kInitialBlockCapacity});
        grownCapacity_ = 0;
        blocks_.assign(static_cast<size_t>(channels) * static_cast<size_t>(blockCapacity_),
                       SampleSummary{});
        fine_.assign(blocks_.size() * (kBlockRows / kFineRows), SampleExtent{});
        // The identity is taken at zero indexed rows, because no block is summarised yet; the
        // extension step below summarises from block 0.
        identity_ = identityOf(store, 0);
        valid_ = true;
    }
    // The recursive call finds valid_ false and rebuilds with grownCapacity_, which is at least
    // wanted, so it recurses only once. Example: capacity 16, wanted 20 gives a rebuild with room
    // for 32 blocks.
    if (wanted > blockCapacity_) {
        // More rows than the room reserved: rebuild with twice the room, so a growing record
        // set is summarised again only a logarithmic number of times.
        valid_ = false;
        grownCapacity_ = std::max(wanted, 2 * blockCapacity_);
        blockCapacity_ = 0;
        update(store);
        return;
    }
    // Only the new blocks are summarised. The identity is then retaken so that lastIndexedTime
    // follows the new last indexed row.
    if (wanted > blockCount_) {
        summariseBlocks(store, blockCount_, wanted);
        blockCount_ = wanted;
        identity_ = identityOf(store, indexedRows());
    }
}

void MinMaxIndex::updateBreakpoints(const HistoryStore& store) {
    // The cached copy is keyed on the source array's address and size. An unchanged pair skips the
    // sort.
    if (store.breakpoints.data() == breakpointSource_ &&
        store.breakpoints.size() == breakpointSourceCount_)
        return;
    breakpoints_ = store.breakpoints;
    std::sort(breakpoints_.begin(), breakpoints_.end());
    breakpoints_.erase(std::unique(breakpoints_.begin(), breakpoints_.end()), breakpoints_.end());
    breakpointSource_ = store.breakpoints.data();
    breakpointSourceCount_ = store.breakpoints.size();
}

SampleSummary MinMaxIndex::summarise(const HistoryStore& store, int channel, int first,
                                     int last) const {
    SampleSummary total;
    if (first > last)
        return total;
    const double* samples = store.channels[static_cast<size_t>(channel)].samples.data();
    const bool indexed = current(store);
    // Cut at block boundaries; whole indexed blocks come from the index, the rest is read.
    int r = first;
    while (r <= last) {
        const int b = r / kBlockRows;
        const int blockEnd = b * kBlockRows + kBlockRows - 1;
        const int pieceEnd = std::min(last, blockEnd);
        if (indexed && r == b * kBlockRows && pieceEnd == blockEnd && b < blockCount_)
            appendSummary(total, block(channel, b));
        else
            appendSummary(total, summariseRows(samples, r, pieceEnd));
        r = pieceEnd + 1;
    }
    return total;
}

SampleExtent MinMaxIndex::extent(const HistoryStore& store, int channel, int first,
                                 int last) const {
    const double* samples = store.channels[static_cast<size_t>(channel)].samples.data();
    // Ranges shorter than two fine blocks (32 rows) are read outright.
    if (!current(store) || last - first + 1 < 2 * kFineRows)
        return extentOfRows(samples, first, last);
    // Rows outside whole indexed blocks are read; whole blocks of kFineRows rows near the ends
    // and of kBlockRows rows in between come from the index.
    const int indexed = std::min(last + 1, indexedRows());  // rows first..indexed-1 may use it
    // fineStart rounds first up, and fineEnd rounds the indexed end down, to multiples of
    // kFineRows. Example: first 10, last 300, 256 indexed rows: rows 10..15 are read, fine extents
    // cover 16..63, blocks 1..3 cover 64..255, and rows 256..300 are read.
    const int fineStart = (first + kFineRows - 1) / kFineRows * kFineRows;
    const int fineEnd = indexed / kFineRows * kFineRows;  // exclusive
    if (fineStart >= fineEnd)
        return extentOfRows(samples, first, last);
    // The seed is a sample inside the range, so it cannot widen the result.
    SampleExtent e{samples[first], samples[first]};
    auto take = [&](const SampleExtent& part) {
        e.lowest = std::min(e.lowest, part.lowest);
        e.highest = std::max(e.highest, part.highest);
    };
    if (first < fineStart)
        take(extentOfRows(samples, first, fineStart - 1));
    const size_t base = static_cast<size_t>(channel) * static_cast<size_t>(blockCapacity_);
    const SampleExtent* fine = fine_.data() + base * (kBlockRows / kFineRows);
    // Capping coarseStart at fineEnd, and keeping coarseEnd at least coarseStart, stops the three
    // loops from overlapping or running backwards when no whole block lies inside.
    const int coarseStart =
        std::min((fineStart + kBlockRows - 1) / kBlockRows * kBlockRows, fineEnd);
    const int coarseEnd = std::max(fineEnd / kBlockRows * kBlockRows, coarseStart);
    for (int r = fineStart; r < coarseStart; r += kFineRows)
        take(fine[r / kFineRows]);
    for (int r = coarseStart; r < coarseEnd; r += kBlockRows) {
        const SampleSummary& s = block(channel, r / kBlockRows);
        // A block's lowest and highest include the no-value mark, as extentOfRows does, so both
        // paths agree.
        take({s.lowest, s.highest});
    }
    for (int r = coarseEnd; r < fineEnd; r += kFineRows)
        take(fine[r / kFineRows]);
    if (fineEnd <= last)
        take(extentOfRows(samples, fineEnd, last));
    return e;
}

size_t MinMaxIndex::memoryBytes() const {
    // Counts reserved capacity, not used size.
    return blocks_.capacity() * sizeof(SampleSummary) + fine_.capacity() * sizeof(SampleExtent) +
           breakpoints_.capacity() * sizeof(int);
}

}  // namespace durarodi
