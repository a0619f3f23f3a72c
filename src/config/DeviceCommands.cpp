// Reads that fill the parameter block and the write calls.
#include "config/DeviceCommands.h"

#include <array>

#include "device/Commands.h"
#include "device/Frame.h"

namespace durarodi {

bool readParameterBlock(Transactor& transactor, DeviceParameterBlock& block) {
    // The block is changed only after the command succeeds, so a failed read leaves it as it was.
    std::array<uint8_t, kParameterResponseLength> response{};
    if (!sendCommand(transactor, Command::ReadParameterBlock, {}, response))
        return false;
    storeParameterResponse(block, response);
    return true;
}

bool readChannelSettings(Transactor& transactor, DeviceParameterBlock& block) {
    // Bit k selects channel k + 1, so a mask of 0x05 sends channel 1, then channel 3.
    const uint8_t mask = block.enabledChannels;
    for (int k = 0; k < 8; ++k) {
        if ((mask & (1u << k)) == 0)
            continue;
        const uint8_t number = static_cast<uint8_t>(k + 1);
        std::array<uint8_t, kChannelSettingsResponseLength> response{};
        // The payload is a one-byte span over `number`, the 1-based channel number.
        if (!sendCommand(transactor, Command::ReadChannelSettings, {&number, 1}, response))
            return false;
        // Stored at the 0-based index k; channels whose bit is clear are left unchanged.
        storeChannelSettings(block, k, response);
    }
    return true;
}

bool readDeviceInformation(Transactor& transactor, DeviceParameterBlock& block) {
    std::array<uint8_t, kDeviceInfoResponseLength> response{};
    if (!sendCommand(transactor, Command::ReadDeviceInformation, {}, response))
        return false;
    storeDeviceInformation(block, response);
    return true;
}

bool connectSequence(Transactor& transactor, DeviceParameterBlock& block) {
    // The order matters: readChannelSettings uses the enabledChannels that readParameterBlock
    // stores, and && skips the later reads after a failure.
    return readParameterBlock(transactor, block) && readChannelSettings(transactor, block) &&
           readDeviceInformation(transactor, block);
}

bool writeTextFields(Transactor& transactor, const DeviceParameterBlock& b) {
    // Each write below builds its payload from the block with its matching builder and returns
    // sendWrite's result; the block itself is never changed.
    return sendWrite(transactor, Command::WriteTextFields, textFieldsPayload(b));
}

bool writeDisplayRefresh(Transactor& transactor, const DeviceParameterBlock& b) {
    return sendWrite(transactor, Command::WriteDisplayRefresh, displayRefreshPayload(b));
}

bool writeRecordInterval(Transactor& transactor, const DeviceParameterBlock& b) {
    return sendWrite(transactor, Command::WriteRecordInterval, recordIntervalPayload(b));
}

bool writeRecordMode(Transactor& transactor, const DeviceParameterBlock& b) {
    return sendWrite(transactor, Command::WriteRecordMode, recordModePayload(b));
}

bool writeStartMode(Transactor& transactor, const DeviceParameterBlock& b) {
    return sendWrite(transactor, Command::WriteStartMode, startModePayload(b));
}

bool writeStopMode(Transactor& transactor, const DeviceParameterBlock& b) {
    return sendWrite(transactor, Command::WriteStopMode, stopModePayload(b));
}

bool writeAlarmLimits(Transactor& transactor, const DeviceParameterBlock& b) {
    return sendWrite(transactor, Command::WriteAlarmLimits, alarmLimitsPayload(b));
}

bool setClock(Transactor& transactor) {
    // The time is read from the PC clock at the moment of the call.
    return setClock(transactor, loggerTimeNow());
}

bool setClock(Transactor& transactor, const LoggerTime& time) {
    return sendWrite(transactor, Command::SetClock, clockPayload(time));
}

bool setTemperatureType(Transactor& transactor, int type) {
    return sendWrite(transactor, Command::SetTemperatureType, temperatureTypePayload(type));
}

bool stopRecording(Transactor& transactor) {
    // Sends the command with no payload, as does applySettings.
    return sendWrite(transactor, Command::StopRecording);
}

bool applySettings(Transactor& transactor) {
    return sendWrite(transactor, Command::ApplySettings);
}

bool readHistoryBlockCount(Transactor& transactor, int& count) {
    std::array<uint8_t, kHistoryCountResponseLength> response{};
    // `count` is set only on success; the 9-byte buffer is full length, so historyBlockCountOf
    // never gives -1 here.
    if (!sendCommand(transactor, Command::ReadHistoryBlockCount, {}, response))
        return false;
    // 256 x byte 5 + byte 6: bytes 0x01, 0x2C give 300.
    count = historyBlockCountOf(response);
    return true;
}

}  // namespace durarodi
