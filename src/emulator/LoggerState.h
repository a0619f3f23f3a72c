// Everything an emulated logger knows: its parameter block, channels, stored records, SMS numbers.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"

namespace durarodi {

inline constexpr int kLoggerChannels = 8;
inline constexpr uint16_t kErrReading = 0x8001;  // the wire pair 0x80 0x01: no value

// How a channel's readings move over the day, in the channel's unit (not tenths). The same curve
// produces the generated history and the live readings, so both agree.
struct ChannelCurve {
    double base = 0.0;       // daily mean
    double amplitude = 0.0;  // half the daily swing
    double peakHour = 14.0;  // local hour of the daily maximum
    double noise = 0.0;      // largest deterministic jitter added to each reading
};

// One channel as the read-channel-settings response carries it; limits in signed tenths.
struct EmulatedChannel {
    uint8_t type = 0;  // index into channelTypeNames
    uint8_t unit = 0;  // unit table code
    int16_t rangeLower = 0;
    int16_t rangeUpper = 0;
    uint8_t alarmEnabled = 0;  // 1 = on
    int16_t alarmLower = 0;
    int16_t alarmUpper = 0;
    ChannelCurve curve;
    // A fixed live reading in tenths (kErrReading for "no value"); unset = follow the curve.
    std::optional<uint16_t> liveReading;
};

// One stored record: the logger's local time and one raw big-endian count per logger channel
// (index 0..7 = channel 1..8). Only the channels on are sent, in channel order, so a record keeps
// all eight and the channel mask decides what goes on the wire.
struct HistoryRecord {
    LoggerTime time{};
    std::array<uint16_t, kLoggerChannels> raw{};
};

struct LoggerState {
    // Bytes 0..105 are what read parameter block reports; bytes 204..227 what read device
    // information reports. recordCount is kept equal to history.size() by syncRecordCount().
    DeviceParameterBlock params{};
    std::array<EmulatedChannel, kLoggerChannels> channels{};
    std::deque<HistoryRecord> history;

    uint8_t smsCount = 0;                              // numbers stored, 0..3
    std::array<std::array<char, 11>, 3> smsNumbers{};  // ASCII digits, unused bytes zero
    uint32_t smsIntervalSeconds = 0;

    int64_t clockOffsetSeconds = 0;  // logger clock = PC clock + offset
    uint8_t temperatureType = 17;    // 17 Celsius, 170 Fahrenheit
    // While recording, append a record every recordInterval seconds of logger time as it passes.
    bool accumulate = true;
    uint64_t noiseSeed = 20240501;
    // Live readings of the channels that follow their curve: each channel wanders around its
    // newest stored value (the curve's value when there is none or it is ERR) by a drift that
    // moves a little with every reading and is pulled back towards 0; now and then a reading
    // has no value. One step per read-real-time-values answer, deterministic from noiseSeed.
    std::array<double, kLoggerChannels> liveDrift{};
    uint64_t liveSteps = 0;

    // Channels on, as the channel mask reports them: 0-based indices, ascending.
    std::vector<int> channelsOn() const;
    // Bytes of one record on the wire: 6 time bytes and 2 per channel on.
    size_t recordSize() const;
    void syncRecordCount();
    // The logger's clock for a PC time.
    int64_t loggerNow(int64_t pcNow) const { return pcNow + clockOffsetSeconds; }

    // The reading of channel k at logger time t from its curve, in tenths (never kErrReading).
    uint16_t curveReading(int k, int64_t t) const;
    // The live reading of channel k without drift: the fixed one when set, otherwise the curve at
    // time t.
    uint16_t liveReading(int k, int64_t t) const;
    // The next live reading of channel k at logger time t for an answer: the fixed one when set,
    // otherwise the drifting one. Call advanceLiveDrift() once per answer first.
    uint16_t takeLiveReading(int k, int64_t t) const;
    void advanceLiveDrift();
    // A record at time t with every channel read from its curve.
    HistoryRecord curveRecord(int64_t t) const;

    // Lets logger time run up to pcNow: a pending timed start begins, a recording logger appends
    // the records that fell due and stops (or drops its oldest records) as its stop mode says.
    // Does nothing unless `accumulate` is set.
    void advance(int64_t pcNow);
};

}  // namespace durarodi
