// Answers to the command catalogue from the emulated logger's state, and the writes' effects.
#include "emulator/LoggerResponder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "config/AlarmSms.h"
#include "config/DeviceCommands.h"
#include "device/Commands.h"
#include "device/Frame.h"

namespace durarodi {

namespace {

using Payload = std::vector<uint8_t>;
using Answer = std::optional<std::vector<uint8_t>>;

// Stop-reason codes written to params.stopReason by StopRecording and applySettings;
// kStopReasonTimedStartPending is the value LoggerState::advance looks for before it starts a
// timed recording.
constexpr uint8_t kStopReasonNone = 0;
constexpr uint8_t kStopReasonByPc = 4;
constexpr uint8_t kStopReasonTimedStartPending = 5;
constexpr uint8_t kStopReasonNeverStarted = 0x88;
// Channel unit codes; switchTemperatureType converts only channels whose unit is one of these two,
// leaving other channels untouched.
constexpr uint8_t kUnitCelsius = 1;
constexpr uint8_t kUnitFahrenheit = 32;

// Wraps the payload in a response frame under the request's own code; write commands answer with
// the empty default payload as an acknowledgement.
Answer reply(Command command, const Payload& payload = {}) {
    return buildResponse(static_cast<uint8_t>(command), payload);
}

// High byte first: 0x1234 appends 0x12 then 0x34.
void appendBe16(Payload& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

void appendBe32(Payload& out, uint32_t value) {
    appendBe16(out, static_cast<uint16_t>(value >> 16));
    appendBe16(out, static_cast<uint16_t>(value & 0xFFFF));
}

// Reads the two bytes as a signed value, so 0xFFF6 gives -10, that is -1.0 in tenths.
int16_t readBe16s(const uint8_t* bytes) {
    return static_cast<int16_t>(be16(bytes));
}

// The caller must supply at least six bytes; only month, day, hour, minute and second are
// range-checked, and byte 0 may hold any value.
bool validLoggerTime(std::span<const uint8_t> t) {
    return t[1] >= 1 && t[1] <= 12 && t[2] >= 1 && t[2] <= 31 && t[3] <= 23 && t[4] <= 59 &&
           t[5] <= 59;
}

LoggerTime loggerTimeFrom(std::span<const uint8_t> t) {
    return LoggerTime{t[0], t[1], t[2], t[3], t[4], t[5]};
}

// Copies the parameter block's raw memory, so the struct's byte layout is the wire layout of the
// answer.
Payload parameterPayload(const LoggerState& state) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&state.params);
    return Payload(bytes, bytes + kParameterPayloadSize);
}

// The device information answer is the tail of the same parameter block, from kDeviceInfoOffset to
// its end.
Payload deviceInformationPayload(const LoggerState& state) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&state.params) + kDeviceInfoOffset;
    return Payload(bytes, bytes + (kParameterBlockSize - kDeviceInfoOffset));
}

// 19 bytes: number, type, unit, 2 unused, range lower/upper, 4 unused, alarm switch, 1 unused,
// alarm lower/upper; the limits big-endian.
Payload channelPayload(const LoggerState& state, uint8_t number) {
    // Channel numbers are 1-based on the wire; respondToRequest checks the range before calling.
    const EmulatedChannel& c = state.channels[number - 1u];
    Payload p{number, c.type, c.unit, 0, 0};
    appendBe16(p, static_cast<uint16_t>(c.rangeLower));
    appendBe16(p, static_cast<uint16_t>(c.rangeUpper));
    p.insert(p.end(), {0, 0, 0, 0, c.alarmEnabled, 0});
    appendBe16(p, static_cast<uint16_t>(c.alarmLower));
    appendBe16(p, static_cast<uint16_t>(c.alarmUpper));
    return p;
}

// Byte 5 unused, one value per channel on, then the stored record count. Each answer moves the
// live readings on by one step.
Payload realTimePayload(LoggerState& state, int64_t pcNow) {
    Payload p{0};
    // Logger time is taken before the drift step so all channels in one answer share one moment
    // and one drift step.
    const int64_t now = state.loggerNow(pcNow);
    state.advanceLiveDrift();
    for (int k : state.channelsOn())
        appendBe16(p, state.takeLiveReading(k, now));
    // The count is the live history size, which can differ from params.recordCount until the next
    // sync.
    appendBe32(p, static_cast<uint32_t>(state.history.size()));
    return p;
}

Payload historyBlockPayload(const LoggerState& state, uint16_t number) {
    Payload p;
    // The block number is echoed even for a block that does not exist, which then answers with
    // just these two bytes.
    appendBe16(p, number);
    const size_t perBlock = recordsPerHistoryBlock(state);
    if (number == 0 || number > historyBlockCount(state))
        return p;
    const std::vector<int> on = state.channelsOn();
    // Blocks are 1-based and only the last may be short: with 10 records per block and 25 records,
    // block 3 holds records 20 to 24.
    const size_t first = (number - 1u) * perBlock;
    const size_t end = std::min(first + perBlock, state.history.size());
    for (size_t i = first; i < end; ++i) {
        const HistoryRecord& record = state.history[i];
        // The record time goes out as the raw bytes of LoggerTime, followed by one value per
        // channel that is on.
        const auto* time = reinterpret_cast<const uint8_t*>(&record.time);
        p.insert(p.end(), time, time + sizeof(LoggerTime));
        for (int k : on)
            appendBe16(p, record.raw[static_cast<size_t>(k)]);
    }
    return p;
}

// Works in tenths: 250 (25.0 °C) gives 250 × 1.8 + 320 = 770 (77.0 °F); the lower clamp keeps
// results clear of the no-value pair.
int16_t celsiusToFahrenheitTenths(int16_t tenths) {
    double f = std::round(tenths * 9.0 / 5.0 + 320.0);
    return static_cast<int16_t>(std::clamp(f, -32766.0, 32767.0));
}

// The inverse in tenths: 770 gives (770 − 320) × 5 / 9 = 250.
int16_t fahrenheitToCelsiusTenths(int16_t tenths) {
    double c = std::round((tenths - 320.0) * 5.0 / 9.0);
    return static_cast<int16_t>(std::clamp(c, -32766.0, 32767.0));
}

// The logger shows temperature channels in the chosen scale: their unit, limits, range and
// readings follow a change of the temperature type.
void switchTemperatureType(LoggerState& state, uint8_t type) {
    // Returning on an unchanged type keeps a repeated request from converting the channels a
    // second time.
    if (type == state.temperatureType)
        return;
    const bool toFahrenheit = type == TemperatureType::Fahrenheit;
    const bool toCelsius = type == TemperatureType::Celsius;
    // An unknown type is still stored, but no channel is converted for it.
    state.temperatureType = type;
    if (!toFahrenheit && !toCelsius)
        return;
    const uint8_t from = toFahrenheit ? kUnitCelsius : kUnitFahrenheit;
    auto convert = toFahrenheit ? celsiusToFahrenheitTenths : fahrenheitToCelsiusTenths;
    for (EmulatedChannel& c : state.channels) {
        if (c.unit != from)
            continue;
        c.unit = toFahrenheit ? kUnitFahrenheit : kUnitCelsius;
        c.rangeLower = convert(c.rangeLower);
        c.rangeUpper = convert(c.rangeUpper);
        c.alarmLower = convert(c.alarmLower);
        c.alarmUpper = convert(c.alarmUpper);
        const double scale = toFahrenheit ? 9.0 / 5.0 : 5.0 / 9.0;
        // Curve values are in whole units rather than tenths, so the offset here is 32 rather than
        // 320; amplitude and noise are differences and only scale.
        c.curve.base = toFahrenheit ? c.curve.base * scale + 32.0 : (c.curve.base - 32.0) * scale;
        c.curve.amplitude *= scale;
        c.curve.noise *= scale;
        // A fixed live reading is converted too, unless it holds the no-value marker.
        if (c.liveReading && *c.liveReading != kErrReading)
            c.liveReading = static_cast<uint16_t>(convert(static_cast<int16_t>(*c.liveReading)));
    }
}

// A reconfigured logger empties its memory and starts again as its start mode says.
void applySettings(LoggerState& state, int64_t pcNow) {
    DeviceParameterBlock& p = state.params;
    // The record count is synced at once so a parameter read right after reports zero.
    state.history.clear();
    state.syncRecordCount();
    if (p.recordMode == RecordMode::Manual || p.startMode == StartMode::Manual) {
        p.workState = 0;
        p.stopReason = kStopReasonNeverStarted;
    } else if (p.startMode == StartMode::Timed) {
        p.workState = 0;
        p.stopReason = kStopReasonTimedStartPending;
    } else {
        p.workState = 1;
        p.stopReason = kStopReasonNone;
        // Any other start mode begins recording at once, from the logger's current time.
        p.startTime = loggerTimeFromTime(static_cast<time_t>(state.loggerNow(pcNow)));
    }
}

bool smsAvailable(const LoggerState& state) {
    return state.params.smsAlarmAvailable != 0;
}

}  // namespace

size_t recordsPerHistoryBlock(const LoggerState& state) {
    // The record size is 6 time bytes plus 2 per channel that is on, so it is never zero even with
    // no channel on.
    return (kHistoryBlockCapacity - kFrameOverhead - kHistoryBlockLead) / state.recordSize();
}

size_t historyBlockCount(const LoggerState& state) {
    const size_t perBlock = recordsPerHistoryBlock(state);
    // Rounds up: 0 records give 0 blocks, and a partial last block counts as one.
    return (state.history.size() + perBlock - 1) / perBlock;
}

std::optional<std::vector<uint8_t>> respondToRequest(LoggerState& state,
                                                     std::span<const uint8_t> request,
                                                     int64_t pcNow) {
    // A frame too short for the framing is ignored without moving logger time on.
    if (request.size() < kFrameOverhead)
        return std::nullopt;
    // Logger time runs up to pcNow first, so reads see records due by now and writes act on
    // current state.
    state.advance(pcNow);
    const uint8_t code = request[2];
    // The payload lies between the 5-byte head and the checksum and end bytes.
    const std::span<const uint8_t> in = request.subspan(5, request.size() - kFrameOverhead);
    const size_t size = in.size();
    DeviceParameterBlock& p = state.params;

    switch (static_cast<Command>(code)) {
        case Command::ReadParameterBlock:
            if (size != 0)
                return std::nullopt;
            // Brings params.recordCount in line with the history before the block is copied out.
            state.syncRecordCount();
            return reply(Command::ReadParameterBlock, parameterPayload(state));

        case Command::ReadChannelSettings:
            if (size != 1 || in[0] < 1 || in[0] > kLoggerChannels)
                return std::nullopt;
            return reply(Command::ReadChannelSettings, channelPayload(state, in[0]));

        case Command::ReadRealTimeValues:
            // The single payload byte is required but its value is not used.
            if (size != 1)
                return std::nullopt;
            return reply(Command::ReadRealTimeValues, realTimePayload(state, pcNow));

        case Command::ReadDeviceInformation:
            if (size != 0)
                return std::nullopt;
            return reply(Command::ReadDeviceInformation, deviceInformationPayload(state));

        case Command::WriteTextFields:
            // Both fields are copied at their full fixed sizes with no check of their contents.
            if (size != sizeof p.userName + sizeof p.title)
                return std::nullopt;
            std::memcpy(p.userName, in.data(), sizeof p.userName);
            std::memcpy(p.title, in.data() + sizeof p.userName, sizeof p.title);
            return reply(Command::WriteTextFields);

        case Command::SetClock:
            if (size != 6 || !validLoggerTime(in))
                return std::nullopt;
            // Only the offset from the PC clock is kept, so the logger clock keeps running as PC
            // time advances.
            state.clockOffsetSeconds =
                static_cast<int64_t>(loggerTimeToTime(loggerTimeFrom(in))) - pcNow;
            return reply(Command::SetClock);

        case Command::WriteStartMode:
            // Seven bytes carry the mode and a start time; seven bytes with an invalid time fail
            // the size-1 test and are ignored. The mode byte is stored as given.
            if (size == 7 && validLoggerTime(in.subspan(1)))
                p.timedStartTime = loggerTimeFrom(in.subspan(1));
            else if (size != 1)
                return std::nullopt;
            p.startMode = in[0];
            return reply(Command::WriteStartMode);

        case Command::WriteStopMode:
            // Seven bytes carry the mode and a stop time, three the mode and a 2-byte stop count,
            // one the mode alone.
            if (size == 7 && validLoggerTime(in.subspan(1)))
                p.timedStopTime = loggerTimeFrom(in.subspan(1));
            else if (size == 3)
                std::memcpy(p.stopCount, in.data() + 1, 2);
            else if (size != 1)
                return std::nullopt;
            p.stopMode = in[0];
            return reply(Command::WriteStopMode);

        case Command::WriteRecordInterval:
            // A zero interval is refused; LoggerState::advance records nothing while the interval
            // is not positive.
            if (size != 4 || be32(in.data()) == 0)
                return std::nullopt;
            std::memcpy(p.recordInterval, in.data(), 4);
            return reply(Command::WriteRecordInterval);

        case Command::ReadHistoryBlockCount: {
            if (size != 0)
                return std::nullopt;
            // The count field holds 16 bits, so more blocks than 0xFFFF are reported as 0xFFFF.
            const size_t count = std::min<size_t>(historyBlockCount(state), 0xFFFF);
            return reply(Command::ReadHistoryBlockCount,
                         historyBlockCountPayload(static_cast<uint16_t>(count)));
        }

        case Command::ReadHistoryBlock:
            if (size != 2)
                return std::nullopt;
            return reply(Command::ReadHistoryBlock, historyBlockPayload(state, be16(in.data())));

        case Command::StopRecording:
            if (size != 0)
                return std::nullopt;
            // Stopping keeps the history; only applySettings empties it.
            p.workState = 0;
            p.stopReason = kStopReasonByPc;
            return reply(Command::StopRecording);

        case Command::ApplySettings:
            if (size != 0)
                return std::nullopt;
            applySettings(state, pcNow);
            return reply(Command::ApplySettings);

        case Command::WriteAlarmLimits: {
            const std::vector<int> on = state.channelsOn();
            // Five bytes per channel that is on, in channel order: switch, then lower and upper
            // limits as signed big-endian tenths; two channels on need 10 bytes.
            if (size != 5 * on.size())
                return std::nullopt;
            for (size_t i = 0; i < on.size(); ++i) {
                EmulatedChannel& c = state.channels[static_cast<size_t>(on[i])];
                const uint8_t* entry = in.data() + 5 * i;
                c.alarmEnabled = entry[0];
                c.alarmLower = readBe16s(entry + 1);
                c.alarmUpper = readBe16s(entry + 3);
            }
            return reply(Command::WriteAlarmLimits);
        }

        case Command::WriteDisplayRefresh:
            if (size != 1)
                return std::nullopt;
            p.displayRefresh = in[0];
            return reply(Command::WriteDisplayRefresh);

        case Command::WriteRecordMode:
            if (size != 1)
                return std::nullopt;
            p.recordMode = in[0];
            return reply(Command::WriteRecordMode);

        case Command::SetTemperatureType:
            if (size != 1)
                return std::nullopt;
            switchTemperatureType(state, in[0]);
            // The answer echoes the requested type byte.
            return reply(Command::SetTemperatureType, Payload{in[0]});

        case Command::WriteAlarmSmsNumbers:
            // 34 bytes: a count of at most 3, then three 11-byte number slots; all three slots are
            // stored whatever the count.
            if (size != 34 || in[0] > 3 || !smsAvailable(state))
                return std::nullopt;
            state.smsCount = in[0];
            for (size_t i = 0; i < 3; ++i)
                std::memcpy(state.smsNumbers[i].data(), in.data() + 1 + 11 * i, 11);
            return reply(Command::WriteAlarmSmsNumbers);

        case Command::ReadAlarmSmsNumbers: {
            if (size != 0 || !smsAvailable(state))
                return std::nullopt;
            // Read back in the same 34-byte layout as the write.
            Payload numbers{state.smsCount};
            for (const auto& number : state.smsNumbers)
                numbers.insert(numbers.end(), number.begin(), number.end());
            return reply(Command::ReadAlarmSmsNumbers, numbers);
        }

        case Command::WriteAlarmSmsInterval:
            if (size != 4 || !smsAvailable(state))
                return std::nullopt;
            state.smsIntervalSeconds = smsIntervalFromPayload(in);
            return reply(Command::WriteAlarmSmsInterval);

        case Command::ReadAlarmSmsInterval:
            if (size != 0 || !smsAvailable(state))
                return std::nullopt;
            return reply(Command::ReadAlarmSmsInterval,
                         smsIntervalPayload(state.smsIntervalSeconds));
    }
    // Codes outside the catalogue fall through to no answer.
    return std::nullopt;
}

}  // namespace durarodi
