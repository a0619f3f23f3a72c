// The commands that read the parameter block from the logger and write parts of it back; the
// payloads and answers themselves are encoded and decoded by the logger protocol.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "device/LoggerProtocol.h"

namespace durarodi {

class Transactor;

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

// ---- History block count (command 0x19). ----

// Sends command 0x19; on success `count` holds the logger's number of history blocks.
bool readHistoryBlockCount(Transactor& transactor, int& count);

}  // namespace durarodi
