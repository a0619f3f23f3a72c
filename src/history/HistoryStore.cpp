// The history record set: channel setup, row reservation, block decoding, statistics, breakpoints.
#include "history/HistoryStore.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <utility>

#include "history/DebugSink.h"
#include "platform/LocalTime.h"

namespace durarodi {
namespace {

// Bytes before this offset are frame header; rows are read from here up to length - 3.
constexpr int kRecordAreaStart = 7;  // first record byte of a history block frame
constexpr int kTimeBytes = 6;

// Frees a vector's memory, not only its elements.
template <typename T>
void release(std::vector<T>& v) {
    // Swapping with an empty temporary gives up the capacity, which clear() would keep.
    // prepareRows then reserves from nothing.
    std::vector<T>().swap(v);
}

// Checks each field separately: byte 0 is added to 2000 as the year, followed by month, day, hour,
// minute and second. A time that passes here can still be rejected when makeLocalTime returns -1,
// which the caller checks.
bool validLoggerTime(const uint8_t* t) {
    return t[0] >= 1 && t[0] <= 33 && t[1] >= 1 && t[1] <= 12 && t[2] >= 1 && t[2] <= 31 &&
           t[3] <= 23 && t[4] <= 59 && t[5] <= 59;
}

// A channel value: big-endian signed tenths; the pair 80 01 is the no-reading mark.
double decodeValue(const uint8_t* bytes) {
    if (bytes[0] == 0x80 && bytes[1] == 0x01)
        return kErrValue;
    // Big-endian bytes read as a signed 16-bit count of tenths. For example, FF 38 is -200, giving
    // -20.0.
    const auto count = static_cast<int16_t>(static_cast<uint16_t>((bytes[0] << 8) | bytes[1]));
    return count / 10.0;
}

}  // namespace

// Channel numbers 1 to 7 each have their own colour. Any other number, including 0, falls to the
// default, which matches ChannelRecord's default colour.
Colour channelColour(int channelNumber) {
    switch (channelNumber) {
        case 1:
            return 0x0000FF;
        case 2:
            return 0x00FF00;
        case 3:
            return 0x008080;
        case 4:
            return 0x808000;
        case 5:
            return 0x800080;
        case 6:
            return 0xC1B6FF;
        case 7:
            return 0xA09E5F;
        default:
            return 0xFF0000;
    }
}

// Pass false only when the caller already holds storeLock or no worker can run. The unique_lock
// unlocks on return only if it locked. params, the view window, recordInterval and the chart
// settings are left as they were.
void HistoryStore::clearStore(bool holdLock) {
    std::unique_lock guard(storeLock, std::defer_lock);
    if (holdLock)
        guard.lock();
    for (ChannelRecord& channel : channels)
        release(channel.samples);
    release(sampleTimes);
    sampleCount = 0;
    release(channels);
    channelCount = 0;
    release(breakpoints);
    breakpointsAscending = true;
}

// The three steps each take storeLock separately because std::mutex is not recursive. clearStore
// and loadChannels lock it themselves, so they cannot run inside one guard.
void HistoryStore::startRecordSet(const DeviceParameterBlock& block) {
    clearStore(true);
    {
        std::lock_guard guard(storeLock);
        params = block;
    }
    loadChannels(block);
}

void HistoryStore::loadChannels(const DeviceParameterBlock& params) {
    std::lock_guard guard(storeLock);
    // channelList has room for eight entries; a larger count cannot be honoured.
    const int count = std::min<int>(params.channelCount, kMaxChannels);
    channels.clear();
    channels.reserve(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        ChannelRecord channel;
        takeListedChannel(channel, params, j);
        // The chart's value limits start at the channel's range and can be changed later without
        // touching the range.
        channel.displayUpper = channel.rangeUpper;
        channel.displayLower = channel.rangeLower;
        channel.colour = channelColour(channel.channelNumber);
        channels.push_back(std::move(channel));
    }
    channelCount = count;
    recordInterval = static_cast<int>(recordIntervalOf(params));
}

// The resets run before the size checks, so even a false return leaves the counters, view window
// and statistics zeroed.
bool HistoryStore::prepareRows(int64_t expectedRows) {
    std::lock_guard guard(storeLock);
    sampleCount = 0;
    viewFirst = 0;
    viewLast = 0;
    chartMode = 0;
    std::fill(std::begin(channelSums), std::end(channelSums), 0.0);
    std::fill(std::begin(extremaSeeded), std::end(extremaSeeded), 0);
    release(sampleTimes);
    for (ChannelRecord& channel : channels) {
        release(channel.samples);
        channel.validCount = 0;
        channel.maxValue = channel.minValue = channel.avgValue = 0;
    }
    release(breakpoints);
    breakpointsAscending = true;

    // The cast happens before the test, but the expectedRows < 0 test short-circuits first. The
    // INT_MAX bound keeps every row index within the int sampleCount.
    const auto rows = static_cast<uint64_t>(expectedRows);
    if (expectedRows < 0 || expectedRows > INT_MAX || rows > sampleTimes.max_size() ||
        rows > std::vector<double>().max_size()) {
        return false;
    }
    // Either exception frees every array, so a failure never leaves some channels reserved and
    // others not.
    try {
        sampleTimes.reserve(rows);
        for (ChannelRecord& channel : channels)
            channel.samples.reserve(rows);
    } catch (const std::bad_alloc&) {
        release(sampleTimes);
        for (ChannelRecord& channel : channels)
            release(channel.samples);
        return false;
    } catch (const std::length_error&) {
        release(sampleTimes);
        for (ChannelRecord& channel : channels)
            release(channel.samples);
        return false;
    }
    return true;
}

// For example, with two channels each record is 10 bytes. With L = 30, areaEnd is 27: records
// start at 7 and 17, and at 27 the loop stops, so two rows are added. The expectedRows limit also
// stops decoding partway through a block.
void HistoryStore::decodeHistoryBlock(const uint8_t* frame, int length, int expectedRows) {
    std::lock_guard guard(storeLock);
    if (frame == nullptr || sampleCount >= expectedRows || length <= 10)
        return;
    const int areaEnd = length - 3;  // last record byte; positions must stay below it
    const int channelsInRow = std::min<int>(static_cast<int>(channels.size()), kMaxChannels);
    double values[kMaxChannels];
    int pos = kRecordAreaStart;
    while (sampleCount < expectedRows && pos < areaEnd) {
        if (pos + kTimeBytes - 1 > areaEnd)
            break;  // the time would run into the checksum and end bytes
        const uint8_t* t = frame + pos;
        bool valid = validLoggerTime(t);
        int64_t time = 0;
        // A record with an invalid time still advances pos by its full size, so the records after
        // it stay aligned.
        if (valid) {
            time = makeLocalTime(2000 + t[0], t[1], t[2], t[3], t[4], t[5]);
            valid = time != -1;
        }
        pos += kTimeBytes;
        int valueCount = 0;
        // The area may end partway through a record. valueCount is then below channelsInRow, and
        // appendRow fills the rest with kErrValue.
        for (int j = 0; j < channelsInRow && pos < areaEnd; ++j) {
            if (valid)
                values[valueCount++] = decodeValue(frame + pos);
            pos += 2;
        }
        if (valid)
            appendRow(time, values, valueCount);
    }
}

// A row starts a new stretch when its time differs from the previous row's by more than
// recordInterval. With an interval of 60, 1000 → 1060 continues the stretch, 1000 → 1200 is a
// breakpoint, and 1000 → 990 wraps and is a breakpoint too.
void HistoryStore::appendRow(int64_t time, const double* values, int valueCount) {
    const int row = sampleCount;
    sampleTimes.push_back(time);
    if (row > 0) {
        // Unsigned comparison on purpose: a time earlier than its predecessor wraps to a huge
        // difference and so also starts a new stretch.
        const auto d = static_cast<uint64_t>(time - sampleTimes[static_cast<size_t>(row) - 1]);
        if (d > static_cast<uint64_t>(static_cast<int64_t>(recordInterval))) {
            addBreakpoint(row);
            char text[40];
            std::snprintf(text, sizeof text, "断点：%d\r\n", row);
            writeDebugText(text);
        }
    }
    const int count = std::min<int>(static_cast<int>(channels.size()), kMaxChannels);
    // Sums and extremes are kept by position j. Each channel's extremes are seeded by its first
    // valid reading since prepareRows cleared extremaSeeded.
    for (int j = 0; j < count; ++j) {
        ChannelRecord& channel = channels[static_cast<size_t>(j)];
        const double value = j < valueCount ? values[j] : kErrValue;
        channel.samples.push_back(value);
        // The no-value mark is still stored, so each channel keeps one sample per row, but it
        // stays out of the sum, validCount and extremes.
        if (value == kErrValue)
            continue;
        channelSums[j] += value;
        ++channel.validCount;
        if (extremaSeeded[j]) {
            if (value > channel.maxValue)
                channel.maxValue = value;
            if (value < channel.minValue)
                channel.minValue = value;
        } else {
            channel.maxValue = channel.minValue = value;
            extremaSeeded[j] = 1;
        }
    }
    // viewLast follows the newest row, so during a download the view always spans all rows decoded
    // so far.
    viewLast = row;
    sampleCount = row + 1;
}

// The mean is the sum divided by validCount. Readings 20.0, ERR, 22.0 give 42 / 2 = 21.0, and no
// valid reading gives 0. This function does not take storeLock; the download wraps it in one.
void HistoryStore::finishStatistics() {
    const int count = std::min<int>(static_cast<int>(channels.size()), kMaxChannels);
    for (int j = 0; j < count; ++j) {
        ChannelRecord& channel = channels[static_cast<size_t>(j)];
        channel.avgValue = channel.validCount > 0 ? channelSums[j] / channel.validCount : 0.0;
    }
}

// The binary search is valid only while breakpointsAscending holds; otherwise the search scans
// linearly.
bool HistoryStore::isBreakpoint(int row) const {
    if (breakpointsAscending)
        return std::binary_search(breakpoints.begin(), breakpoints.end(), row);
    return std::find(breakpoints.begin(), breakpoints.end(), row) != breakpoints.end();
}

// An index equal to the last one keeps the order ascending; binary_search still works with
// duplicates.
void HistoryStore::addBreakpoint(int row) {
    if (!breakpoints.empty() && row < breakpoints.back())
        breakpointsAscending = false;
    breakpoints.push_back(row);
}

// After the exchange, fresh holds this store's old record set. clearStore then frees it under
// fresh's own lock, while the old parameter block stays in fresh.
void HistoryStore::adoptRecordSet(HistoryStore& fresh) {
    exchangeRecordSet(fresh);
    fresh.clearStore(true);
}

void HistoryStore::exchangeRecordSet(HistoryStore& fresh) {
    // std::scoped_lock takes both mutexes with a deadlock-avoiding algorithm, whatever order other
    // threads lock them in.
    std::scoped_lock guard(storeLock, fresh.storeLock);
    std::swap(params, fresh.params);
    std::swap(channelCount, fresh.channelCount);
    channels.swap(fresh.channels);
    sampleTimes.swap(fresh.sampleTimes);
    std::swap(sampleCount, fresh.sampleCount);
    breakpoints.swap(fresh.breakpoints);
    std::swap(breakpointsAscending, fresh.breakpointsAscending);
    std::swap(recordInterval, fresh.recordInterval);
    std::swap(channelSums, fresh.channelSums);
    std::swap(extremaSeeded, fresh.extremaSeeded);
    // Both stores get a view over all their rows; an empty set gets 0..0.
    fresh.viewFirst = 0;
    fresh.viewLast = fresh.sampleCount > 0 ? fresh.sampleCount - 1 : 0;
    viewFirst = 0;
    viewLast = sampleCount > 0 ? sampleCount - 1 : 0;
}

}  // namespace durarodi
