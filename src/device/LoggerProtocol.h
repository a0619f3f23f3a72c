// The logger's payloads and answers as plain values: what a write sends, built from the parameter
// block, and what a read's answer frame holds, decoded. No transaction happens here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/DeviceParameterBlock.h"

namespace durarodi {

// Whole answer frames of the reads.
inline constexpr size_t kParameterResponseLength = 113;
inline constexpr size_t kChannelSettingsResponseLength = 26;
inline constexpr size_t kDeviceInfoResponseLength = 31;
inline constexpr size_t kHistoryCountResponseLength = 9;

// ---- Answers into the parameter block. ----

// Read parameter block (0x01): answer bytes 5..110 become block bytes 0..105, bytes 106..203 are
// zeroed, enabledChannels = channelMask and the channel list is derived. Bytes 204..227 stay.
void storeParameterResponse(DeviceParameterBlock& block,
                            std::span<const uint8_t, kParameterResponseLength> response);

// Read channel settings (0x02, 26 bytes) at channel index k (0..7): type, unit, range, alarm
// switch and limits (limits arrive BE and are kept LE16s). A short answer or a k outside 0..7
// changes nothing.
void storeChannelSettings(DeviceParameterBlock& block, int k, std::span<const uint8_t> response);

// Read device information (0x06): answer bytes 5..28 become block bytes 204..227 (model, serial
// number, two reserved bytes, firmware version, capacity).
void storeDeviceInformation(DeviceParameterBlock& block,
                            std::span<const uint8_t, kDeviceInfoResponseLength> response);

// ---- History block count and block requests (commands 0x19 and 0x1A). ----

// Block count of a read-history-block-count answer: 256 x byte 5 + byte 6; -1 when the answer
// is shorter than its 9 bytes.
int historyBlockCountOf(std::span<const uint8_t> response);
// The 2-byte BE payload a logger answers the count with.
std::vector<uint8_t> historyBlockCountPayload(uint16_t count);
// The 9-byte request for history block `number` (counting from 1).
std::vector<uint8_t> historyBlockRequest(uint16_t number);

// ---- Read real-time values (0x05). ----

inline constexpr int kLiveChannelLimit = 8;

// What one real-time answer carries: a signed count of tenths for each recorded channel it has a
// value for, in channel-list order, and the logger's record count.
struct LiveValues {
    int count = 0;  // pairs carried (at most 8)
    std::array<int16_t, kLiveChannelLimit> tenths{};
    std::array<bool, kLiveChannelLimit> present{};  // false: the pair was 80 01, "no value"
    std::array<uint8_t, 4> recordCount{};           // BE u32 as sent
};

// Whole answer frame for n recorded channels: 2n + 12 bytes.
int realTimeResponseLength(int channelCount);

// Answer layout: '(' 00 05 lenHi lenLo, an unused byte, one signed 16-bit BE count of tenths
// per recorded channel (80 01 = no value), the record count (BE u32), checksum, ')'. L = the
// length field's low byte; value pairs are read from offset 6 while the offset is below L - 1,
// but never more than channelCount and never more than 8 of them, and never past the frame. The
// four bytes after the last pair read are the record count. False when the frame is too short
// to hold the record count after the pairs read (`out` is then unspecified).
bool decodeLiveValues(std::span<const uint8_t> frame, int channelCount, LiveValues& out);

// ---- Write payloads, built from the wizard's copy of the block. ----

std::vector<uint8_t> textFieldsPayload(const DeviceParameterBlock& b);      // 60: bytes 0..59
std::vector<uint8_t> displayRefreshPayload(const DeviceParameterBlock& b);  // 1
std::vector<uint8_t> recordIntervalPayload(const DeviceParameterBlock& b);  // 4, BE
std::vector<uint8_t> recordModePayload(const DeviceParameterBlock& b);      // 1
// 7 bytes (2, timedStartTime) when recordMode is 1 and startMode is 2; else 1 byte startMode.
std::vector<uint8_t> startModePayload(const DeviceParameterBlock& b);
// When recordMode is 1: stopMode 2 gives 7 bytes (2, timedStopTime), stopMode 4 gives 3 bytes
// (4, stopCount BE); every other case 1 byte stopMode.
std::vector<uint8_t> stopModePayload(const DeviceParameterBlock& b);
// Per bit of enabledChannels, ascending: alarm switch (1 when alarmEnabled is 1, else 0), lower
// limit, upper limit, each a signed 16-bit BE count of tenths. No channel numbers are sent.
std::vector<uint8_t> alarmLimitsPayload(const DeviceParameterBlock& b);
std::vector<uint8_t> clockPayload(const LoggerTime& time);  // 6 LoggerTime bytes
std::vector<uint8_t> temperatureTypePayload(int type);      // 1 byte, 17 or 170

}  // namespace durarodi
