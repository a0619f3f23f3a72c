// Encoding the logger's write payloads and decoding its answers.
#include "device/LoggerProtocol.h"

#include <algorithm>
#include <cstring>

#include "device/Commands.h"
#include "device/Frame.h"

namespace durarodi {

namespace {

// Byte views of the block, used where answer payload offsets map directly onto block offsets and
// where payloads are cut from the block's leading bytes.
uint8_t* bytesOf(DeviceParameterBlock& b) {
    return reinterpret_cast<uint8_t*>(&b);
}
const uint8_t* bytesOf(const DeviceParameterBlock& b) {
    return reinterpret_cast<const uint8_t*>(&b);
}

// A 16-bit BE value from the wire kept as LE16s in the block: the same value, bytes swapped.
void storeSwapped(uint8_t field[2], const uint8_t* wire) {
    // Example: wire bytes 01 F4 (500) are stored as F4 01, which le16s reads back as 500.
    field[0] = wire[1];
    field[1] = wire[0];
}

void appendBe16(std::vector<uint8_t>& out, int16_t value) {
    // Goes through uint16_t so a negative value keeps its two's-complement bits: -5 goes out as FF
    // FB.
    const auto raw = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(raw >> 8));
    out.push_back(static_cast<uint8_t>(raw));
}

void appendTime(std::vector<uint8_t>& out, const LoggerTime& t) {
    out.insert(out.end(), {t.year, t.month, t.day, t.hour, t.minute, t.second});
}

constexpr size_t kChannelLimitsEnd = 204;  // bytes 106..203: per-channel data and channel list
constexpr size_t kFirstLiveValue = 6;
// The pair 80 01 marks a channel without a value; its bits are still stored in tenths, and only
// present is cleared.
constexpr uint8_t kNoValueHigh = 0x80;
constexpr uint8_t kNoValueLow = 0x01;

}  // namespace

void storeParameterResponse(DeviceParameterBlock& block,
                            std::span<const uint8_t, kParameterResponseLength> response) {
    uint8_t* bytes = bytesOf(block);
    std::memcpy(bytes, response.data() + 5, kParameterPayloadSize);
    std::memset(bytes + kParameterPayloadSize, 0, kChannelLimitsEnd - kParameterPayloadSize);
    // Runs after the copy so the channel list is derived from the mask just received.
    block.enabledChannels = block.channelMask;
    deriveChannelList(block);
}

void storeChannelSettings(DeviceParameterBlock& block, int k, std::span<const uint8_t> response) {
    // A bad index or short answer returns before any field is written, so that channel keeps its
    // previous settings.
    if (k < 0 || k >= 8 || response.size() < kChannelSettingsResponseLength)
        return;
    const uint8_t* r = response.data();
    block.channelType[k] = r[6];
    block.channelUnit[k] = r[7];
    storeSwapped(block.rangeLower[k], r + 10);
    storeSwapped(block.rangeUpper[k], r + 12);
    block.alarmEnabled[k] = r[18];
    storeSwapped(block.alarmLower[k], r + 20);
    storeSwapped(block.alarmUpper[k], r + 22);
}

void storeDeviceInformation(DeviceParameterBlock& block,
                            std::span<const uint8_t, kDeviceInfoResponseLength> response) {
    std::memcpy(bytesOf(block) + kDeviceInfoOffset, response.data() + 5,
                kParameterBlockSize - kDeviceInfoOffset);
}

int historyBlockCountOf(std::span<const uint8_t> response) {
    if (response.size() < kHistoryCountResponseLength)
        return -1;
    // Example: bytes 01 2C give 300; a valid answer can never yield -1, so -1 only marks a short
    // answer.
    return response[5] * 256 + response[6];
}

std::vector<uint8_t> historyBlockCountPayload(uint16_t count) {
    return {static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
}

std::vector<uint8_t> historyBlockRequest(uint16_t number) {
    // Big-endian block number: 258 goes out as 01 02, giving a 2-byte payload and a 9-byte frame.
    const uint8_t payload[2] = {static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
    return buildRequest(static_cast<uint8_t>(Command::ReadHistoryBlock), payload);
}

int realTimeResponseLength(int channelCount) {
    // Channel counts are clamped to 0..8 first: 3 gives 18 bytes, 12 gives 28, and a negative
    // count gives 12.
    return 2 * std::clamp(channelCount, 0, kLiveChannelLimit) + 12;
}

bool decodeLiveValues(std::span<const uint8_t> frame, int channelCount, LiveValues& out) {
    if (frame.size() < 5)
        return false;
    // Only the length field's low byte bounds the pairs: with two channels L = 11, so pairs at
    // offsets 6 and 8 pass and offset 10 (11 < 11 fails) is left for the record count.
    const size_t announced = frame[4];
    const size_t limit = static_cast<size_t>(std::clamp(channelCount, 0, kLiveChannelLimit));
    size_t offset = kFirstLiveValue;
    size_t taken = 0;
    // A pair must lie wholly inside the frame, before the checksum and end byte.
    while (offset + 1 < announced && taken < limit && offset + 2 + 2 <= frame.size()) {
        const uint8_t high = frame[offset];
        const uint8_t low = frame[offset + 1];
        out.present[taken] = !(high == kNoValueHigh && low == kNoValueLow);
        out.tenths[taken] = static_cast<int16_t>(high << 8 | low);
        ++taken;
        offset += 2;
    }
    out.count = static_cast<int>(taken);
    // The record count needs four bytes after the last pair plus the checksum and end byte: a
    // 16-byte frame with two pairs gives 10 + 6 = 16, which fits.
    if (offset + 4 + 2 > frame.size())
        return false;
    std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(offset), 4, out.recordCount.begin());
    return true;
}

std::vector<uint8_t> textFieldsPayload(const DeviceParameterBlock& b) {
    const uint8_t* bytes = bytesOf(b);
    // The two text fields, taken as they lie at the start of the block and sent unchanged.
    return std::vector<uint8_t>(bytes, bytes + sizeof b.userName + sizeof b.title);
}

std::vector<uint8_t> displayRefreshPayload(const DeviceParameterBlock& b) {
    return {b.displayRefresh};
}

std::vector<uint8_t> recordIntervalPayload(const DeviceParameterBlock& b) {
    // Range construction from the field's four bytes, copied in stored order.
    return {b.recordInterval, b.recordInterval + 4};
}

std::vector<uint8_t> recordModePayload(const DeviceParameterBlock& b) {
    return {b.recordMode};
}

std::vector<uint8_t> startModePayload(const DeviceParameterBlock& b) {
    // A timed start carries its time only in automatic mode; a manual block sends the bare mode
    // byte even when startMode is Timed.
    if (b.recordMode == RecordMode::Automatic && b.startMode == StartMode::Timed) {
        std::vector<uint8_t> out{StartMode::Timed};
        appendTime(out, b.timedStartTime);
        return out;
    }
    return {b.startMode};
}

std::vector<uint8_t> stopModePayload(const DeviceParameterBlock& b) {
    // Same rule as the start mode, plus a count stop that sends stopCount's two bytes as stored
    // after the mode byte.
    if (b.recordMode == RecordMode::Automatic && b.stopMode == StopMode::Timed) {
        std::vector<uint8_t> out{StopMode::Timed};
        appendTime(out, b.timedStopTime);
        return out;
    }
    if (b.recordMode == RecordMode::Automatic && b.stopMode == StopMode::ByCount)
        return {StopMode::ByCount, b.stopCount[0], b.stopCount[1]};
    return {b.stopMode};
}

std::vector<uint8_t> alarmLimitsPayload(const DeviceParameterBlock& b) {
    std::vector<uint8_t> out;
    // Example: enabledChannels 0b101 selects channels 0 and 2, giving 2 x 5 = 10 bytes; entries
    // are matched to channels only by this ascending order.
    for (int k = 0; k < 8; ++k) {
        if ((b.enabledChannels & (1u << k)) == 0)
            continue;
        // Any alarmEnabled value other than 1 is sent as 0.
        out.push_back(b.alarmEnabled[k] == 1 ? 1 : 0);
        appendBe16(out, le16s(b.alarmLower[k]));
        appendBe16(out, le16s(b.alarmUpper[k]));
    }
    return out;
}

std::vector<uint8_t> clockPayload(const LoggerTime& time) {
    std::vector<uint8_t> out;
    appendTime(out, time);
    return out;
}

std::vector<uint8_t> temperatureTypePayload(int type) {
    // Only the low byte of type is sent.
    return {static_cast<uint8_t>(type)};
}

}  // namespace durarodi
