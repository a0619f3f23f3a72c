// The real-time window's readings: one record per recorded channel and the ring of 500 readings.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "history/HistoryStore.h"
#include "settings/UnitTable.h"

namespace durarodi {

inline constexpr int kRingSize = 500;
inline constexpr double kNoValue = -1000.0;

// Curve colour of a logger channel in the real-time chart (0x00BBGGRR): 1 red, 2 green,
// 3 0x008080, 4 0x808000, 5 0x800080; 0 and every other number (6 and 7 too) blue.
Colour realTimeColour(int channelNumber);

struct RealTimeChannel {
    int channelNumber = 0;  // logger's 0-based channel index
    int typeCode = 0;       // index into channelTypeNames
    int unitCode = 0;       // unit table code
    double alarmUpper = 0, alarmLower = 0, rangeUpper = 0, rangeLower = 0;
    std::array<double, kRingSize> values{};  // kNoValue = no value
    Colour colour = 0xFF0000;
    int visible = 1;
};

// One reading as the transaction left it: the values of the recorded channels in channel order
// (kNoValue where none came) and the logger's record count in wire order.
struct RealTimeReading {
    int64_t time = 0;  // PC clock when the reading began, seconds since 1970
    bool ok = false;   // the transaction succeeded
    std::array<double, kMaxChannels> values{kNoValue, kNoValue, kNoValue, kNoValue,
                                            kNoValue, kNoValue, kNoValue, kNoValue};
    std::array<uint8_t, 4> recordCount{};  // big-endian, valid when ok
    uint32_t recordCountValue() const;
};

// The ring and the display state of the real-time window. Every field is guarded by
// realTimeLock while the window exists: the UI thread stores readings, draws, and changes the
// options and colours under it.
struct RealTimeRing {
    std::vector<RealTimeChannel> channels;
    std::array<double, kMaxChannels> currentValues{kNoValue, kNoValue, kNoValue, kNoValue,
                                                   kNoValue, kNoValue, kNoValue, kNoValue};
    int64_t currentTime = 0;
    std::array<int64_t, kRingSize> readingTimes{};
    int realSampleCount = 0;  // readings held, 0..500
    int writeSlot = 0;        // the next reading's slot; the oldest one's once the ring is full
    int oldestSlot = 0;
    int cursorSlot = -1;     // the readout's slot
    double cursorX = -1.0;   // -1: follow the newest reading
    double readoutY = -1.0;  // <= 0: centred vertically
    int showRealAxes = 1;
    int showRealValues = 1;
    Colour realBackground = 0xFFFFFF;
    int labelInterval = 60;  // seconds between readings, taken at start
    mutable std::mutex realTimeLock;

    // Forgets every reading and channel (the caller holds the lock).
    void clear();
    // One channel per entry of the block's channel list (at most 8), values cleared, visible,
    // coloured by number; limits from the block's signed tenths (the caller holds the lock).
    void loadChannels(const DeviceParameterBlock& params);
    // Puts a reading into the ring at writeSlot: counts, oldest slot, values, time; the cursor
    // goes to the new reading and writeSlot moves on (the caller holds the lock).
    void storeReading(const RealTimeReading& reading);

    bool full() const { return realSampleCount >= kRingSize; }
    // Slot of the k-th reading held, oldest first (k in 0..realSampleCount-1).
    int slotOf(int k) const { return full() ? (k + writeSlot) % kRingSize : k; }
};

// True for the no-value mark as the texts test it: value x 10, truncated, is -10000. (The chart
// breaks its curves at every value of -1000 or less.)
bool isNoValue(double value);
// "%.1f" of a value, or "ERR" for the no-value mark.
std::string realValueText(double value);

// The six time labels under the chart, "%02d:%02d:%02d", in the order of the controls 1042
// (left end), 1046, 1048, 1050, 1052, 1044 (right end): T0 = the oldest reading's time and
// D = 100 x labelInterval, label i = T0 + i D, so the axis always spans 500 intervals. Empty
// texts while no reading is held. The caller holds the lock.
std::array<std::string, 6> realTimeLabels(const RealTimeRing& ring);

// The seven cells of a channel table row: "通道%d", type name, value (empty here), unit text,
// time (empty here), range upper and lower "%.1f".
std::array<std::string, 7> realChannelRowTexts(const RealTimeChannel& channel, UnitTable& units);

// The interval the timer and the labels use for a configured "Real_Interval": below 1 s counts
// as 1 s (a zero or negative value would poll without pause), above kMaxRealInterval as that.
inline constexpr int kMaxRealInterval = 2147483;  // the largest whole-second timer period
int effectiveRealInterval(int configuredSeconds);

}  // namespace durarodi
