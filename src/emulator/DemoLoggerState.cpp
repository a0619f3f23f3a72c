// The demo logger: a cold store's five channels, three days of records, one gap, a few ERRs.
#include "emulator/DemoLoggerState.h"

#include <cstring>

#include "platform/TextCodec.h"

namespace durarodi {

namespace {

// Channel number is 1-based: its settings go to state.channels[number - 1] and it sets bit number
// - 1 of the channel mask.
struct DemoChannel {
    int number;  // 1..8
    EmulatedChannel settings;
};

// Types and units are codes of the channel type and unit tables; limits in tenths.
const DemoChannel kDemoChannels[] = {
    {1, {1, 1, -400, 850, 1, 20, 80, {5.6, 2.3, 15.0, 0.3}, {}}},          // 温度, ℃
    {2, {2, 4, 0, 1000, 1, 350, 750, {62.0, 8.0, 5.0, 1.5}, {}}},          // 湿度, %RH
    {3, {5, 8, 0, 2000, 0, 950, 1080, {101.3, 0.6, 10.0, 0.1}, {}}},       // 压力, KPa
    {4, {6, 11, 0, 300, 1, 115, 145, {13.2, 0.4, 13.0, 0.05}, {}}},        // 电压DC, V
    {6, {13, 16, 0, 30000, 1, 0, 15000, {620.0, 180.0, 11.0, 25.0}, {}}},  // Co2, PPM
};

// With these values generateHistory makes 4200 records 60 s apart, with 95 intervals (5700 s)
// skipped after record index 1700.
constexpr int kDemoRecords = 4200;
constexpr int kDemoInterval = 60;
constexpr int kDemoGapAfter = 1700;
constexpr int kDemoGapIntervals = 95;

}  // namespace

// Records run from `first` at `interval` spacing, and every index above gapAfter is shifted by the
// gap so that the last one lands on `last`. For example, with 4200 records, 60 s and a gap of 5700
// s, first = last - 4199*60 - 5700. Index 4199 then falls exactly on last, and indices 1700 and
// 1701 are 5760 s apart.
void generateHistory(LoggerState& state, int64_t last, int64_t interval, int count, int gapAfter,
                     int gapIntervals) {
    state.history.clear();
    // A count of zero or less leaves the history empty.
    if (count <= 0)
        return;
    // The gap in seconds; gapIntervals of zero or less means no gap.
    const int64_t gap = gapIntervals > 0 ? static_cast<int64_t>(gapIntervals) * interval : 0;
    const int64_t first = last - static_cast<int64_t>(count - 1) * interval - gap;
    for (int i = 0; i < count; ++i) {
        int64_t t = first + static_cast<int64_t>(i) * interval + (i > gapAfter ? gap : 0);
        state.history.push_back(state.curveRecord(t));
    }
    state.syncRecordCount();
}

LoggerState demoLoggerState(int64_t pcNow) {
    LoggerState state;
    DeviceParameterBlock& p = state.params;
    writeGbkField("冷链仓库一号", p.userName, sizeof p.userName);
    writeGbkField("温湿度监测", p.title, sizeof p.title);
    p.recordMode = RecordMode::Automatic;
    p.workState = 1;
    p.startMode = StartMode::Immediate;
    p.stopMode = StopMode::FirstInFirstOut;
    p.stopReason = 0;
    p.displayRefresh = DisplayRefresh::RecordSynchronous;
    putBe32(p.recordInterval, kDemoInterval);
    p.smsAlarmAvailable = 1;

    // Channels 1, 2, 3, 4 and 6 set bits 0, 1, 2, 3 and 5, so the mask is 0x2F.
    uint8_t mask = 0;
    for (const DemoChannel& c : kDemoChannels) {
        state.channels[static_cast<size_t>(c.number - 1)] = c.settings;
        mask = static_cast<uint8_t>(mask | (1u << (c.number - 1)));
    }
    p.channelMask = mask;

    std::memcpy(p.model, "DRL-806TH", sizeof p.model);
    std::memcpy(p.serialNumber, "20240517", sizeof p.serialNumber);
    p.firmwareVersion = 12;
    putBe32(p.capacity, 16000);

    // Rounds down to a whole interval: a pcNow that is 5 s past a multiple of 60 gives last =
    // pcNow - 5.
    const int64_t last = pcNow - pcNow % kDemoInterval;
    generateHistory(state, last, kDemoInterval, kDemoRecords, kDemoGapAfter, kDemoGapIntervals);
    // A probe that came loose for three minutes, and two single dropped readings.
    for (int i = 2950; i < 2953; ++i)
        state.history[static_cast<size_t>(i)].raw[0] = kErrReading;
    state.history[317].raw[1] = kErrReading;
    state.history[3811].raw[5] = kErrReading;

    // The history is never empty here (4200 records), so front() exists.
    p.startTime = state.history.front().time;
    p.timedStartTime = state.history.front().time;
    // The timed stop is 30 days (30 * 86400 s) after the last record.
    p.timedStopTime = loggerTimeFromTime(static_cast<time_t>(last + 30 * 86400));

    state.smsCount = 1;
    std::memcpy(state.smsNumbers[0].data(), "13800138000", 11);
    state.smsIntervalSeconds = 600;
    state.temperatureType = TemperatureType::Celsius;
    return state;
}

}  // namespace durarodi
