// The commands that read the parameter block from the logger and write parts of it back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/DeviceParameterBlock.h"

namespace durarodi {

class Transactor;

// Whole response frames of the three reads.
inline constexpr size_t kParameterResponseLength = 113;
inline constexpr size_t kChannelSettingsResponseLength = 26;
inline constexpr size_t kDeviceInfoResponseLength = 31;
inline constexpr size_t kHistoryCountResponseLength = 9;

// ---- Reads. Each returns false on any failure (transaction or error bit). ----

// Command 0x01: response bytes 5..110 become block bytes 0..105, bytes 106..203 are zeroed,
// enabledChannels = channelMask and the channel list is derived. A failure leaves the block
// untouched; bytes 204..227 are never touched.
bool readParameterBlock(Transactor& transactor, DeviceParameterBlock& block);

// One command 0x02 per bit of enabledChannels, ascending (payload: channel number 1..8); each
// answer fills that channel's type, unit, limits and alarm switch (limits arrive BE and are kept
// LE16s). Stops at the first failure; channels read before keep their values. No bit set: true,
// nothing sent.
bool readChannelSettings(Transactor& transactor, DeviceParameterBlock& block);

// Command 0x06: response bytes 5..28 become block bytes 204..227 (model, serial number, two
// reserved bytes, firmware version, capacity).
bool readDeviceInformation(Transactor& transactor, DeviceParameterBlock& block);

// The connect sequence: the three reads above in order, stopping at the first failure (what the
// successful steps wrote stays).
bool connectSequence(Transactor& transactor, DeviceParameterBlock& block);

// Stores one read-channel-settings response (26 bytes) at channel index k (0..7).
void storeChannelSettings(DeviceParameterBlock& block, int k, std::span<const uint8_t> response);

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

// ---- Writes. Each sends one command and returns its success. ----

bool writeTextFields(Transactor& transactor, const DeviceParameterBlock& b);
bool writeDisplayRefresh(Transactor& transactor, const DeviceParameterBlock& b);
bool writeRecordInterval(Transactor& transactor, const DeviceParameterBlock& b);
bool writeRecordMode(Transactor& transactor, const DeviceParameterBlock& b);
bool writeStartMode(Transactor& transactor, const DeviceParameterBlock& b);
bool writeStopMode(Transactor& transactor, const DeviceParameterBlock& b);
bool writeAlarmLimits(Transactor& transactor, const DeviceParameterBlock& b);
// The PC's local time read now.
bool setClock(Transactor& transactor);
bool setClock(Transactor& transactor, const LoggerTime& time);
bool setTemperatureType(Transactor& transactor, int type);
bool stopRecording(Transactor& transactor);
bool applySettings(Transactor& transactor);

// ---- History block count and block requests (command 0x19 and 0x1A). ----

// Block count of a read-history-block-count response: 256 x byte 5 + byte 6; -1 when the
// response is shorter than its 9 bytes.
int historyBlockCountOf(std::span<const uint8_t> response);
// The 2-byte BE payload a logger answers the count with.
std::vector<uint8_t> historyBlockCountPayload(uint16_t count);
// Sends command 0x19; on success `count` holds the logger's number of history blocks.
bool readHistoryBlockCount(Transactor& transactor, int& count);
// The 9-byte request for history block `number` (counting from 1).
std::vector<uint8_t> historyBlockRequest(uint16_t number);

}  // namespace durarodi
