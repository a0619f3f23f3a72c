// The history window's one record set: parameter block, rows, channels, breakpoints, statistics
// and view window.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "device/DeviceParameterBlock.h"

namespace durarodi {

using Colour = uint32_t;  // 0x00BBGGRR

inline constexpr double kErrValue = -1000.0;  // no reading; shown as "ERR"
inline constexpr int kMaxChannels = 8;

// Curve colour of a logger channel index (0-based).
Colour channelColour(int channelNumber);

struct ChannelRecord {
    int channelNumber = 0;  // logger's 0-based index, shown as "通道%d" with +1
    int typeCode = 0;
    int unitCode = 0;
    double alarmUpper = 0, alarmLower = 0, rangeUpper = 0, rangeLower = 0;
    Colour colour = 0xFF0000;
    int visible = 1;
    double maxValue = 0, minValue = 0, avgValue = 0;
    std::vector<double> samples;                // one per row
    double displayUpper = 0, displayLower = 0;  // the chart's current value limits
    int validCount = 0;
    // The statistics of the print range (computePrintStatistics), apart from the window's.
    int printValidCount = 0;
    double printMax = 0, printMin = 0, printAvg = 0;
};

// A record set (its parameter block, rows and channels) and its view window. Everything here is
// guarded by storeLock while a worker may run.
struct HistoryStore {
    // The block the record set belongs to: the logger's as read when its download started, or
    // the one an opened record file carries. clearStore leaves it; the record-set exchanges
    // carry it along with the rows.
    DeviceParameterBlock params{};
    int channelCount = 0;
    std::vector<ChannelRecord> channels;
    std::vector<int64_t> sampleTimes;  // seconds since 1970 UTC, one per row
    int sampleCount = 0;
    int showAxes = 1, showCursorLine = 1, showBreakLines = 1, showAlarmLines = 1;
    Colour chartBackground = 0xFFFFFF;
    int viewFirst = 0, viewLast = 0;  // inclusive
    int chartMode = 0;                // 0 normal, 1 zoom, 2 drag
    int recordInterval = 1;
    std::vector<int> breakpoints;  // row indices, ascending in insertion order
    // True while breakpoints is in ascending order; kept by addBreakpoint and clearStore.
    // isBreakpoint uses a binary search while it holds and a linear scan otherwise (a record
    // file may list its breakpoints in any order).
    bool breakpointsAscending = true;
    mutable std::mutex storeLock;
    double channelSums[kMaxChannels] = {};
    int extremaSeeded[kMaxChannels] = {};

    // Empties rows, channels and breakpoints. holdLock: take storeLock while doing so.
    void clearStore(bool holdLock);
    // A download's start: empties the store (clearStore under storeLock), takes `block` as the
    // record set's parameter block and creates its channels (loadChannels).
    void startRecordSet(const DeviceParameterBlock& block);
    // Creates the channels of a parameter block (its channelList / channelCount), under storeLock.
    void loadChannels(const DeviceParameterBlock& params);
    // Reserves room for expectedRows rows in every array (under storeLock), so decoding does not
    // allocate; sets sampleCount, viewFirst, viewLast and chartMode to 0 and zeroes the working
    // statistics. Returns false when that memory cannot be had (std::bad_alloc, a negative count
    // or one above what an int row index or the address space allows): the store is then left
    // with its channels but no rows and no reserved room.
    bool prepareRows(int64_t expectedRows);
    // Appends the rows of one history block frame (length L, at most the frame buffer's size)
    // under storeLock. Frames of 10 bytes or fewer and rows beyond expectedRows are ignored; a
    // record with an invalid time is skipped whole. A record's six time bytes must lie inside the
    // record area (bytes 7 .. L-3); decoding of the block ends at a time that would not.
    void decodeHistoryBlock(const uint8_t* frame, int length, int expectedRows);
    void finishStatistics();
    bool isBreakpoint(int row) const;
    // Appends a row index to breakpoints; an index below the last one clears breakpointsAscending.
    void addBreakpoint(int row);

    // Appends one decoded row: time check for a breakpoint, samples, statistics, viewLast.
    // values has one entry per channel (fewer when the block ended early: the missing samples
    // are stored as kErrValue and not counted). The caller holds storeLock.
    void appendRow(int64_t time, const double* values, int valueCount);

    // Replaces this store's record set (parameter block, channels, rows, breakpoints,
    // recordInterval, statistics working values) with that of `fresh` under storeLock; the view
    // window becomes all rows. The chart settings (switches, background, chartMode) stay.
    // `fresh` is left without rows and channels (it keeps the previous parameter block).
    void adoptRecordSet(HistoryStore& fresh);
    // Like adoptRecordSet, but `fresh` receives this store's previous record set instead of being
    // left empty, so that freeing the old arrays can happen later and on another thread. Costs
    // no copy and frees nothing; takes both stores' locks.
    void exchangeRecordSet(HistoryStore& fresh);
};

}  // namespace durarodi
