// The logger's command catalogue: codes, names and frame lengths, and the one call every user makes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "device/Transaction.h"

namespace durarodi {

enum class Command : uint8_t {
    ReadParameterBlock = 0x01,
    ReadChannelSettings = 0x02,
    ReadRealTimeValues = 0x05,
    ReadDeviceInformation = 0x06,
    WriteTextFields = 0x11,
    SetClock = 0x13,
    WriteStartMode = 0x14,
    WriteStopMode = 0x15,
    WriteRecordInterval = 0x16,
    ReadHistoryBlockCount = 0x19,
    ReadHistoryBlock = 0x1A,
    StopRecording = 0x1D,
    ApplySettings = 0x1E,
    WriteAlarmLimits = 0x1F,
    WriteDisplayRefresh = 0x20,
    WriteRecordMode = 0x21,
    SetTemperatureType = 0x23,
    WriteAlarmSmsNumbers = 0x25,
    ReadAlarmSmsNumbers = 0x26,
    WriteAlarmSmsInterval = 0x27,
    ReadAlarmSmsInterval = 0x28,
};

// Whole-frame lengths, framing included. kVariable marks lengths that depend on the payload or on
// the logger's channels (see the comments of the table rows).
inline constexpr int kVariable = -1;

struct CommandInfo {
    Command command;
    std::string_view name;
    int requestLength;
    int responseLength;
};

inline constexpr std::array<CommandInfo, 21> kCommandCatalogue{{
    {Command::ReadParameterBlock, "read parameter block", 7, 113},
    {Command::ReadChannelSettings, "read channel settings", 8, 26},
    {Command::ReadRealTimeValues, "read real-time values", 8, kVariable},  // 2k + 12
    {Command::ReadDeviceInformation, "read device information", 7, 31},
    {Command::WriteTextFields, "write text fields", 67, 7},
    {Command::SetClock, "set clock", 13, 7},
    {Command::WriteStartMode, "write start mode", kVariable, 7},            // 8 or 14
    {Command::WriteStopMode, "write stop mode", kVariable, 7},              // 8, 14 or 10
    {Command::WriteRecordInterval, "write record interval", 11, 7},
    {Command::ReadHistoryBlockCount, "read history block count", 7, 9},
    {Command::ReadHistoryBlock, "read history block", 9, kVariable},        // announced, <= 600
    {Command::StopRecording, "stop recording", 7, 7},
    {Command::ApplySettings, "apply settings", 7, 7},
    {Command::WriteAlarmLimits, "write alarm limits", kVariable, 7},        // 5k + 7
    {Command::WriteDisplayRefresh, "write display refresh", 8, 7},
    {Command::WriteRecordMode, "write record mode", 8, 7},
    {Command::SetTemperatureType, "set temperature type", 8, 8},
    {Command::WriteAlarmSmsNumbers, "write alarm SMS numbers", 41, 7},
    {Command::ReadAlarmSmsNumbers, "read alarm SMS numbers", 7, 41},
    {Command::WriteAlarmSmsInterval, "write alarm SMS interval", 11, 7},
    {Command::ReadAlarmSmsInterval, "read alarm SMS interval", 7, 11},
}};

inline constexpr int kHistoryBlockCapacity = 600;  // largest history block frame

// The catalogue row of a command, or nullptr for a code the program never sends.
const CommandInfo* findCommand(uint8_t code);

// Sends one command through the fixed-length transaction and reports success: result 0 and bit 7
// of response byte 2 clear. response.size() is the expected response length.
bool sendCommand(Transactor& transactor, Command command, std::span<const uint8_t> payload,
                 std::span<uint8_t> response);

// Same, for commands answered by the 7-byte acknowledgement (or the 8-byte answer of set
// temperature type); the response bytes are not needed by the caller.
bool sendWrite(Transactor& transactor, Command command, std::span<const uint8_t> payload = {});

}  // namespace durarodi
