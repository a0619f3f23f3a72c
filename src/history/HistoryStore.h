// The history window's one record set: rows, channels, breakpoints, statistics and view window.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "config/DeviceParameterBlock.h"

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
    std::vector<double> samples;  // one per row
    double displayUpper = 0, displayLower = 0;  // the chart's current value limits
    int validCount = 0;
};

// Rows, channels and view window. Everything here is guarded by storeLock while a worker may run.
struct HistoryStore {
    int channelCount = 0;
    std::vector<ChannelRecord> channels;
    std::vector<int64_t> sampleTimes;  // seconds since 1970 UTC, one per row
    int sampleCount = 0;
    int showAxes = 1, showCursorLine = 1, showBreakLines = 1, showAlarmLines = 1;
    Colour chartBackground = 0xFFFFFF;
    int viewFirst = 0, viewLast = 0;  // inclusive
    int chartMode = 0;                // 0 normal, 1 zoom, 2 drag
    int recordInterval = 1;
    std::vector<int> breakpoints;     // row indices, ascending in insertion order
    mutable std::mutex storeLock;
    double channelSums[kMaxChannels] = {};
    int extremaSeeded[kMaxChannels] = {};

    // Empties rows, channels and breakpoints. holdLock: take storeLock while doing so.
    void clearStore(bool holdLock);
    // Creates the channels of a parameter block (its channelList / channelCount), under storeLock.
    void loadChannels(const DeviceParameterBlock& params);
    // Reserves room for expectedRows rows in every array. Returns false when that memory cannot
    // be had (the store is then left empty of rows).
    bool prepareRows(int64_t expectedRows);
    // Appends the rows of one history block frame (length L) under storeLock.
    void decodeHistoryBlock(const uint8_t* frame, int length, int expectedRows);
    void finishStatistics();
    bool isBreakpoint(int row) const;

    // Appends one decoded row: time check for a breakpoint, samples, statistics, viewLast.
    // values has one entry per channel (fewer when the block ended early).
    void appendRow(int64_t time, const double* values, int valueCount);
};

}  // namespace durarodi
