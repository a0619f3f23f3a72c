// The emulated logger's derived values, curves and the passing of its recording time.
#include "emulator/LoggerState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace durarodi {

namespace {

// Stop reasons the logger reports (the panel's "停机原因" codes).
constexpr uint8_t kStopReasonNone = 0;
constexpr uint8_t kStopReasonMemoryFull = 2;
constexpr uint8_t kStopReasonTimed = 3;
constexpr uint8_t kStopReasonTimedStartPending = 5;
constexpr uint8_t kStopReasonCountReached = 6;

// A deterministic value in [-1, 1] for (seed, time, channel): the same moment always reads the
// same, whether it is produced for the history or as a live reading.
double jitter(uint64_t seed, int64_t t, int k) {
    uint64_t x = seed ^ (static_cast<uint64_t>(t) * 0x9E3779B97F4A7C15ull) ^
                 (static_cast<uint64_t>(k + 1) * 0xC2B2AE3D27D4EB4Full);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return static_cast<double>(x >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// Drift of live readings: the share kept from one reading to the next, the step size against
// the channel's curve and range, and how often a reading has no value (1 in kLiveDropout).
constexpr double kDriftKept = 0.9;
constexpr double kDriftOfAmplitude = 0.05;
constexpr double kDriftOfRange = 0.002;
constexpr uint64_t kLiveDropout = 150;

// Tenths of a value, kept inside 16 bits and clear of the no-value pair.
uint16_t tenthsOf(double value) {
    const double tenths = std::clamp(std::trunc(value * 10.0), -32766.0, 32767.0);
    return static_cast<uint16_t>(static_cast<int16_t>(tenths));
}

}  // namespace

std::vector<int> LoggerState::channelsOn() const {
    std::vector<int> on;
    for (int k = 0; k < kLoggerChannels; ++k) {
        if (params.channelMask & (1u << k))
            on.push_back(k);
    }
    return on;
}

size_t LoggerState::recordSize() const {
    return 6 + 2 * channelsOn().size();
}

void LoggerState::syncRecordCount() {
    putBe32(params.recordCount, static_cast<uint32_t>(history.size()));
}

uint16_t LoggerState::curveReading(int k, int64_t t) const {
    const EmulatedChannel& channel = channels[static_cast<size_t>(k)];
    const ChannelCurve& curve = channel.curve;
    LoggerTime local = loggerTimeFromTime(static_cast<time_t>(t));
    double hour = local.hour + local.minute / 60.0 + local.second / 3600.0;
    double value =
        curve.base +
        curve.amplitude * std::cos(2.0 * std::numbers::pi * (hour - curve.peakHour) / 24.0) +
        curve.noise * jitter(noiseSeed, t, k);
    double tenths = std::trunc(value * 10.0);
    // Keep clear of the no-value pair and inside what 16 bits carry.
    tenths = std::clamp(tenths, -32766.0, 32767.0);
    return static_cast<uint16_t>(static_cast<int16_t>(tenths));
}

uint16_t LoggerState::liveReading(int k, int64_t t) const {
    const EmulatedChannel& channel = channels[static_cast<size_t>(k)];
    if (channel.liveReading)
        return *channel.liveReading;
    return curveReading(k, t);
}

void LoggerState::advanceLiveDrift() {
    ++liveSteps;
    for (int k = 0; k < kLoggerChannels; ++k) {
        const EmulatedChannel& c = channels[static_cast<size_t>(k)];
        const double range = std::abs(c.rangeUpper - c.rangeLower) / 10.0;
        const double step =
            std::max({c.curve.noise, kDriftOfAmplitude * std::abs(c.curve.amplitude),
                      kDriftOfRange * range});
        const int64_t moment = static_cast<int64_t>(liveSteps);
        double& drift = liveDrift[static_cast<size_t>(k)];
        drift = kDriftKept * drift + step * jitter(noiseSeed ^ 0x5EED, moment, k);
    }
}

uint16_t LoggerState::takeLiveReading(int k, int64_t t) const {
    const EmulatedChannel& channel = channels[static_cast<size_t>(k)];
    if (channel.liveReading)
        return *channel.liveReading;
    const int64_t moment = static_cast<int64_t>(liveSteps);
    const double chance = (jitter(noiseSeed ^ 0xD209, moment, k) + 1.0) / 2.0;
    if (chance * static_cast<double>(kLiveDropout) < 1.0)
        return kErrReading;
    uint16_t anchor = curveReading(k, t);
    if (!history.empty() && history.back().raw[static_cast<size_t>(k)] != kErrReading)
        anchor = history.back().raw[static_cast<size_t>(k)];
    const double value = static_cast<int16_t>(anchor) / 10.0 + liveDrift[static_cast<size_t>(k)];
    return tenthsOf(value);
}

HistoryRecord LoggerState::curveRecord(int64_t t) const {
    HistoryRecord record;
    record.time = loggerTimeFromTime(static_cast<time_t>(t));
    for (int k = 0; k < kLoggerChannels; ++k)
        record.raw[static_cast<size_t>(k)] = curveReading(k, t);
    return record;
}

void LoggerState::advance(int64_t pcNow) {
    if (!accumulate)
        return;
    const int64_t now = loggerNow(pcNow);

    if (params.workState != 1 && params.startMode == StartMode::Timed &&
        params.stopReason == kStopReasonTimedStartPending) {
        if (loggerTimeToTime(params.timedStartTime) <= now) {
            params.workState = 1;
            params.stopReason = kStopReasonNone;
            params.startTime = params.timedStartTime;
        }
    }
    if (params.workState != 1)
        return;
    const int64_t interval = recordIntervalOf(params);
    if (interval <= 0)
        return;

    const size_t capacity = static_cast<size_t>(std::max<int32_t>(capacityOf(params), 0));
    int64_t next = history.empty()
                       ? static_cast<int64_t>(loggerTimeToTime(params.startTime))
                       : static_cast<int64_t>(loggerTimeToTime(history.back().time)) + interval;
    // A clock moved far ahead would otherwise be filled record by record; a memory holds at
    // most `capacity` of them anyway.
    const int64_t span = static_cast<int64_t>(capacity + 1) * interval;
    if (now - next > span)
        next = now - span;

    while (next <= now) {
        if (params.stopMode == StopMode::Timed && next >= loggerTimeToTime(params.timedStopTime)) {
            params.workState = 0;
            params.stopReason = kStopReasonTimed;
            break;
        }
        if (params.stopMode == StopMode::ByCount && history.size() >= stopCountOf(params)) {
            params.workState = 0;
            params.stopReason = kStopReasonCountReached;
            break;
        }
        if (history.size() >= capacity) {
            if (params.stopMode != StopMode::FirstInFirstOut || capacity == 0) {
                params.workState = 0;
                params.stopReason = kStopReasonMemoryFull;
                break;
            }
            history.pop_front();
        }
        history.push_back(curveRecord(next));
        next += interval;
    }
    syncRecordCount();
}

}  // namespace durarodi
