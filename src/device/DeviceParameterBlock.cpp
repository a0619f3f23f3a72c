// The parameter block's helpers: code texts, byte order, tenths, GBK text fields, logger time.
#include "device/DeviceParameterBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/LocalTime.h"
#include "platform/TextCodec.h"

namespace durarodi {

std::string_view channelTypeName(int typeCode) {
    if (typeCode < 0 || typeCode >= static_cast<int>(channelTypeNames.size()))
        return {};
    return channelTypeNames[static_cast<size_t>(typeCode)];
}

std::string_view stopReasonText(uint8_t stopReason) {
    switch (stopReason) {
        case 1:
            return "停机原因：手动停止";
        case 2:
            return "停机原因：记满停止";
        case 3:
            return "停机原因：定时停止";
        case 4:
            return "停机原因：PC停机";
        case 5:
            return "停机原因：定时启动，还未启动";
        case 6:
            return "停机原因：达到设定的记录次数停止";
        case 0x88:
            return "停机原因：未启动";
        default:
            return "停机原因：未停止";
    }
}

uint32_t be32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

uint16_t be16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

void putBe32(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

void putBe16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 8);
    bytes[1] = static_cast<uint8_t>(value);
}

int16_t le16s(const uint8_t bytes[2]) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

void putLe16s(uint8_t bytes[2], int16_t value) {
    const auto raw = static_cast<uint16_t>(value);
    bytes[0] = static_cast<uint8_t>(raw);
    bytes[1] = static_cast<uint8_t>(raw >> 8);
}

// Truncation toward zero of value x 10. A product that lies within a hair of a whole number is
// taken as that number: 2.3 x 10 is 22.999999999999996 in binary and must still give 23, not 22.
// Values beyond the 16-bit range are clamped to it (the conversion would otherwise be undefined);
// NaN gives 0.
int16_t tenthsFromValue(double value) {
    if (std::isnan(value))
        return 0;
    const double scaled = value * 10.0;
    const double nearest = std::round(scaled);
    double tenths = std::fabs(scaled - nearest) < 1e-9 * std::max(1.0, std::fabs(scaled))
                        ? nearest
                        : std::trunc(scaled);
    constexpr double lowest = std::numeric_limits<int16_t>::min();
    constexpr double highest = std::numeric_limits<int16_t>::max();
    if (tenths < lowest)
        tenths = lowest;
    if (tenths > highest)
        tenths = highest;
    return static_cast<int16_t>(tenths);
}

std::string userNameText(const DeviceParameterBlock& b) {
    return gbkToUtf8(b.userName, sizeof b.userName);
}

std::string titleText(const DeviceParameterBlock& b) {
    return gbkToUtf8(b.title, sizeof b.title);
}

void setUserName(DeviceParameterBlock& b, std::string_view utf8) {
    writeGbkField(utf8, b.userName, sizeof b.userName);
}

void setTitle(DeviceParameterBlock& b, std::string_view utf8) {
    writeGbkField(utf8, b.title, sizeof b.title);
}

void deriveChannelList(DeviceParameterBlock& b) {
    uint8_t count = 0;
    for (uint8_t k = 0; k < 8; ++k) {
        if (b.enabledChannels & (1u << k))
            b.channelList[count++] = k;
    }
    for (uint8_t i = count; i < 8; ++i)
        b.channelList[i] = 0;
    b.channelCount = count;
}

time_t loggerTimeToTime(const LoggerTime& t) {
    return static_cast<time_t>(
        makeLocalTime(2000 + t.year, t.month, t.day, t.hour, t.minute, t.second));
}

// The year byte is the calendar year - 2000 taken modulo 256 (1999 gives 255). A time the C
// library cannot split gives all-zero bytes.
LoggerTime loggerTimeFromTime(time_t t) {
    std::tm parts{};
    if (!splitLocalTime(static_cast<int64_t>(t), parts))
        return LoggerTime{0, 0, 0, 0, 0, 0};
    const int year = parts.tm_year + 1900 - 2000;
    return LoggerTime{static_cast<uint8_t>(year & 0xFF),   static_cast<uint8_t>(parts.tm_mon + 1),
                      static_cast<uint8_t>(parts.tm_mday), static_cast<uint8_t>(parts.tm_hour),
                      static_cast<uint8_t>(parts.tm_min),  static_cast<uint8_t>(parts.tm_sec)};
}

LoggerTime loggerTimeNow() {
    return loggerTimeFromTime(static_cast<time_t>(currentTime()));
}

}  // namespace durarodi
