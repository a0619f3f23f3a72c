// The real-time ring: channels from the parameter block, storing readings, label and row texts.
#include "realtime/RealTimeRing.h"

#include <algorithm>
#include <cmath>

#include "history/ChannelTexts.h"
#include "history/NumberText.h"
#include "platform/LocalTime.h"
#include "settings/UnitTable.h"

namespace durarodi {

// Only numbers 1 to 5 have their own colour. The default branch covers 0, 6, 7 and any other
// number.
Colour realTimeColour(int channelNumber) {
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
        default:
            return 0xFF0000;
    }
}

uint32_t RealTimeReading::recordCountValue() const {
    // Combines the four stored bytes in the order they came off the wire.
    return be32(recordCount.data());
}

// Resets readings, channels and cursor only. showRealAxes, showRealValues, realBackground,
// labelInterval and readoutY keep their values across a restart.
void RealTimeRing::clear() {
    channels.clear();
    currentValues.fill(kNoValue);
    currentTime = 0;
    readingTimes.fill(0);
    realSampleCount = 0;
    writeSlot = 0;
    oldestSlot = 0;
    cursorSlot = -1;
    cursorX = -1.0;
}

void RealTimeRing::loadChannels(const DeviceParameterBlock& params) {
    channels.clear();
    // A negative channel count gives no channels; reserve is kept at zero or more.
    const int count = std::min<int>(params.channelCount, kMaxChannels);
    channels.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int j = 0; j < count; ++j) {
        RealTimeChannel channel;
        takeListedChannel(channel, params, j);
        channel.values.fill(kNoValue);
        channel.colour = realTimeColour(channel.channelNumber);
        channel.visible = 1;
        channels.push_back(channel);
    }
}

void RealTimeRing::storeReading(const RealTimeReading& reading) {
    currentValues = reading.values;
    currentTime = reading.time;
    realSampleCount += 1;
    // Trace: readings 1 to 500 keep oldestSlot 0. At the 501st, the count is capped at 500 and
    // oldestSlot moves to 1. That is the same slot writeSlot will have after this call, since slot
    // 0 is being overwritten now.
    if (realSampleCount <= kRingSize) {
        oldestSlot = 0;
    } else {
        realSampleCount = kRingSize;
        oldestSlot = (oldestSlot + 1) % kRingSize;
    }
    // Only values for loaded channels enter the ring; the rest of currentValues is kept but has no
    // curve.
    for (size_t k = 0; k < channels.size(); ++k)
        channels[k].values[static_cast<size_t>(writeSlot)] = currentValues[k];
    readingTimes[static_cast<size_t>(writeSlot)] = currentTime;
    cursorSlot = writeSlot;
    // A new reading moves the readout back to the newest sample.
    cursorX = -1.0;
    writeSlot = (writeSlot + 1) % kRingSize;
}

bool isNoValue(double value) {
    // kNoValue x 10 is exactly -10000. Because of truncation toward zero, anything from -1000.0
    // down to just above -1000.1 also counts as no value.
    return std::trunc(value * 10.0) == -10000.0;
}

std::string realValueText(double value) {
    return isNoValue(value) ? "ERR" : oneDecimalText(value);
}

std::array<std::string, 6> realTimeLabels(const RealTimeRing& ring) {
    std::array<std::string, 6> texts;
    // With no reading held, all six labels are empty strings.
    if (ring.realSampleCount <= 0)
        return texts;
    const int64_t t0 = ring.readingTimes[static_cast<size_t>(ring.oldestSlot)];
    // With labelInterval 60, d is 6000 s, so the labels run from T0 to T0 + 30000 s, which is 500
    // readings of 60 s.
    const int64_t d = 100 * static_cast<int64_t>(ring.labelInterval);
    for (int i = 0; i < 6; ++i)
        texts[static_cast<size_t>(i)] = formatTimeOfDay(t0 + i * d);
    return texts;
}

std::array<std::string, 7> realChannelRowTexts(const RealTimeChannel& channel, UnitTable& units) {
    // The value and time cells stay empty here; setValueCells fills them as readings arrive or the
    // pointer moves.
    return {channelNameText(channel.channelNumber),
            channelTypeText(channel.typeCode),
            std::string(),
            units.unitText(channel.unitCode),
            std::string(),
            oneDecimalText(channel.rangeUpper),
            oneDecimalText(channel.rangeLower)};
}

int effectiveRealInterval(int configuredSeconds) {
    // 0 becomes 1 and 3000000 becomes 2147483. The upper bound keeps interval x 1000 (2147483000
    // ms) within int for the timer.
    return std::clamp(configuredSeconds, 1, kMaxRealInterval);
}

}  // namespace durarodi
