// The logger's 228-byte configuration and status record; its byte layout is also a file format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace durarodi {

// The logger's 6-byte time: year - 2000, month 1..12, day, hour, minute, second.
struct LoggerTime {
    uint8_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
};
static_assert(sizeof(LoggerTime) == 6);

// Packed record, every byte position binding. Multi-byte fields are kept as bytes so the layout
// does not depend on the host: BE fields big-endian (as the logger sends them), the per-channel
// limits LE16s (signed little-endian tenths), as the record file keeps them.
#pragma pack(push, 1)
struct DeviceParameterBlock {
    char userName[30];  // ANSI (GBK) text, zero-padded, no terminator when full
    char title[30];     // same form
    uint8_t reserved60;
    uint8_t reserved61[2];
    uint8_t recordMode;         // RecordMode
    uint8_t workState;          // 1 = recording, other = stopped
    uint8_t startMode;          // StartMode
    uint8_t stopMode;           // StopMode
    uint8_t stopReason;         // StopReason
    uint8_t displayRefresh;     // DisplayRefresh
    uint8_t recordInterval[4];  // BE u32, seconds
    uint8_t reserved73;
    uint8_t channelMask;  // bit k = channel k+1 on, as reported
    LoggerTime startTime;
    LoggerTime timedStartTime;
    LoggerTime timedStopTime;
    uint8_t reserved93[2];
    uint8_t reserved95[2];
    uint8_t stopCount[2];       // BE u16
    uint8_t recordCount[4];     // BE 32
    uint8_t smsAlarmAvailable;  // non-zero = SMS alarm function present
    uint8_t reserved104;
    uint8_t reserved105;
    uint8_t enabledChannels;   // copy of channelMask made after each read
    uint8_t alarmEnabled[8];   // 1 = alarm on
    uint8_t channelType[8];    // index into channelTypeNames
    uint8_t channelUnit[8];    // unit table code
    uint8_t alarmUpper[8][2];  // LE16s tenths
    uint8_t alarmLower[8][2];  // LE16s tenths
    uint8_t rangeUpper[8][2];  // LE16s tenths
    uint8_t rangeLower[8][2];  // LE16s tenths
    uint8_t channelList[8];    // derived: 0-based indices of the channels on, ascending
    uint8_t channelCount;      // derived: valid entries of channelList
    char model[9];             // no terminator
    char serialNumber[8];      // no terminator
    uint8_t reserved221[2];
    uint8_t firmwareVersion;  // tenths: 12 = 1.2
    uint8_t capacity[4];      // BE 32, records the memory holds
};
#pragma pack(pop)

static_assert(sizeof(DeviceParameterBlock) == 228);
static_assert(offsetof(DeviceParameterBlock, title) == 30);
static_assert(offsetof(DeviceParameterBlock, recordMode) == 63);
static_assert(offsetof(DeviceParameterBlock, workState) == 64);
static_assert(offsetof(DeviceParameterBlock, displayRefresh) == 68);
static_assert(offsetof(DeviceParameterBlock, recordInterval) == 69);
static_assert(offsetof(DeviceParameterBlock, channelMask) == 74);
static_assert(offsetof(DeviceParameterBlock, startTime) == 75);
static_assert(offsetof(DeviceParameterBlock, timedStartTime) == 81);
static_assert(offsetof(DeviceParameterBlock, timedStopTime) == 87);
static_assert(offsetof(DeviceParameterBlock, stopCount) == 97);
static_assert(offsetof(DeviceParameterBlock, recordCount) == 99);
static_assert(offsetof(DeviceParameterBlock, smsAlarmAvailable) == 103);
static_assert(offsetof(DeviceParameterBlock, enabledChannels) == 106);
static_assert(offsetof(DeviceParameterBlock, alarmEnabled) == 107);
static_assert(offsetof(DeviceParameterBlock, channelType) == 115);
static_assert(offsetof(DeviceParameterBlock, channelUnit) == 123);
static_assert(offsetof(DeviceParameterBlock, alarmUpper) == 131);
static_assert(offsetof(DeviceParameterBlock, alarmLower) == 147);
static_assert(offsetof(DeviceParameterBlock, rangeUpper) == 163);
static_assert(offsetof(DeviceParameterBlock, rangeLower) == 179);
static_assert(offsetof(DeviceParameterBlock, channelList) == 195);
static_assert(offsetof(DeviceParameterBlock, channelCount) == 203);
static_assert(offsetof(DeviceParameterBlock, model) == 204);
static_assert(offsetof(DeviceParameterBlock, serialNumber) == 213);
static_assert(offsetof(DeviceParameterBlock, firmwareVersion) == 223);
static_assert(offsetof(DeviceParameterBlock, capacity) == 224);

inline constexpr size_t kParameterBlockSize = sizeof(DeviceParameterBlock);
inline constexpr size_t kParameterPayloadSize = 106;  // bytes 0..105 from read parameter block
inline constexpr size_t kDeviceInfoOffset = 204;      // bytes 204..227 from read device information

// Code tables.
namespace RecordMode {
inline constexpr uint8_t Manual = 0, Automatic = 1;
}
namespace StartMode {
inline constexpr uint8_t Immediate = 1, Timed = 2, Manual = 3;
}
namespace StopMode {
inline constexpr uint8_t MemoryFull = 1, Timed = 2, FirstInFirstOut = 3, ByCount = 4, Manual = 5;
}
namespace DisplayRefresh {
inline constexpr uint8_t RecordSynchronous = 0x80, Fast = 1;
}
namespace TemperatureType {
inline constexpr int Celsius = 17, Fahrenheit = 170;
}

// The 28 channel type names, indexed by channelType.
inline constexpr std::array<std::string_view, 28> channelTypeNames{
    "无",   "温度", "湿度",   "PH值", "光照",     "压力", "电压DC",   "电压AC", "电流DC", "电流AC",
    "脉冲", "计数", "开关量", "Co2",  "雨量",     "风速", "风向",     "噪音",   "氨",     "EC",
    "PPB",  "功率", "CO",     "O2",   "土壤水分", "水分", "土壤温度", "电导率"};

// Type name of a code; codes outside the table have an empty name.
std::string_view channelTypeName(int typeCode);

// "停机原因：..." text of a stop reason code.
std::string_view stopReasonText(uint8_t stopReason);

// Byte order helpers.
uint32_t be32(const uint8_t* bytes);
uint16_t be16(const uint8_t* bytes);
void putBe32(uint8_t* bytes, uint32_t value);
void putBe16(uint8_t* bytes, uint16_t value);
int16_t le16s(const uint8_t bytes[2]);
void putLe16s(uint8_t bytes[2], int16_t value);

// A limit entered as a real number goes to the logger as value x 10 truncated toward zero.
int16_t tenthsFromValue(double value);
// Tenths to the engineering value (count / 10.0).
inline double valueFromTenths(int16_t tenths) {
    return tenths / 10.0;
}

// Copies the settings of the channel at `listIndex` of the channel list into any channel record
// with the fields channelNumber, typeCode, unitCode, alarmUpper, alarmLower, rangeUpper and
// rangeLower (limits as real values). A number outside the logger's eight channels (only a
// damaged block lists one) keeps type, unit and limits as they are instead of reading past the
// tables.
template <typename Channel>
void takeListedChannel(Channel& channel, const DeviceParameterBlock& params, int listIndex) {
    const int c = params.channelList[listIndex];
    channel.channelNumber = c;
    if (c < 0 || c >= static_cast<int>(sizeof params.channelType))
        return;
    channel.typeCode = params.channelType[c];
    channel.unitCode = params.channelUnit[c];
    channel.alarmUpper = valueFromTenths(le16s(params.alarmUpper[c]));
    channel.alarmLower = valueFromTenths(le16s(params.alarmLower[c]));
    channel.rangeUpper = valueFromTenths(le16s(params.rangeUpper[c]));
    channel.rangeLower = valueFromTenths(le16s(params.rangeLower[c]));
}

// Field accessors.
inline uint32_t recordIntervalOf(const DeviceParameterBlock& b) {
    return be32(b.recordInterval);
}
inline int32_t recordCountOf(const DeviceParameterBlock& b) {
    return static_cast<int32_t>(be32(b.recordCount));
}
inline int32_t capacityOf(const DeviceParameterBlock& b) {
    return static_cast<int32_t>(be32(b.capacity));
}
inline uint16_t stopCountOf(const DeviceParameterBlock& b) {
    return be16(b.stopCount);
}

// userName and title as UTF-8 (GBK on the wire; reading stops at the first zero or after 30 bytes).
std::string userNameText(const DeviceParameterBlock& b);
std::string titleText(const DeviceParameterBlock& b);
// Stores UTF-8 text as GBK, zero-padded; text longer than 30 bytes is cut at a character boundary.
void setUserName(DeviceParameterBlock& b, std::string_view utf8);
void setTitle(DeviceParameterBlock& b, std::string_view utf8);

// Fills channelList and channelCount from enabledChannels.
void deriveChannelList(DeviceParameterBlock& b);

// LoggerTime <-> seconds since 1970 UTC, the calendar fields read as PC local time (DST decided by
// the C library: mktime with tm_isdst = -1).
time_t loggerTimeToTime(const LoggerTime& t);
LoggerTime loggerTimeFromTime(time_t t);
// The PC's local time now.
LoggerTime loggerTimeNow();

}  // namespace durarodi
