// Builders for history tests: parameter blocks, logger records, history block frames, stores.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

#include "device/DeviceParameterBlock.h"
#include "device/Frame.h"
#include "history/HistoryStore.h"

namespace durarodi::testing {

// Sets the process time zone for the lifetime of the guard (tests run in Asia/Shanghai unless
// they say otherwise) and restores the previous one.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_)
            old_ = old;
        setZone(zone);
    }
    ~TimeZoneGuard() { setZone(hadOld_ ? old_.c_str() : nullptr); }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    static void setZone(const char* zone) {
#ifdef _WIN32
        // The Windows C runtime knows only the "CST-8" form of a zone without summer time.
        const std::string value = zone == nullptr                           ? ""
                                  : std::string(zone) == "Asia/Shanghai" ? "CST-8"
                                                                          : zone;
        _putenv_s("TZ", value.c_str());
        _tzset();
#else
        if (zone != nullptr)
            ::setenv("TZ", zone, 1);
        else
            ::unsetenv("TZ");
        ::tzset();
#endif
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// A parameter block with the given channels on (0-based indices), record interval, capacity
// and serial number; channel c gets type c+1, unit c+1 and limits derived from c.
inline DeviceParameterBlock makeParams(std::initializer_list<int> channelsOn, uint32_t interval,
                                       int32_t capacity, const char* serial = "SN123456") {
    DeviceParameterBlock b{};
    uint8_t mask = 0;
    for (int c : channelsOn)
        mask = static_cast<uint8_t>(mask | (1u << c));
    b.channelMask = mask;
    b.enabledChannels = mask;
    for (int c = 0; c < 8; ++c) {
        b.channelType[c] = static_cast<uint8_t>(c + 1);
        b.channelUnit[c] = static_cast<uint8_t>(c + 1);
        putLe16s(b.alarmUpper[c], static_cast<int16_t>(800 + c));
        putLe16s(b.alarmLower[c], static_cast<int16_t>(-105 - c));
        putLe16s(b.rangeUpper[c], static_cast<int16_t>(1000 + 10 * c));
        putLe16s(b.rangeLower[c], static_cast<int16_t>(-200 - 10 * c));
    }
    deriveChannelList(b);
    putBe32(b.recordInterval, interval);
    putBe32(b.capacity, static_cast<uint32_t>(capacity));
    for (size_t i = 0; i < sizeof b.serialNumber && serial[i] != 0; ++i)
        b.serialNumber[i] = serial[i];
    return b;
}

// One logger record: six time bytes, then the raw value bytes (two per channel).
struct Record {
    uint8_t time[6];
    std::vector<uint8_t> values;
};

inline Record record(int year, int month, int day, int hour, int minute, int second,
                     std::initializer_list<int> counts) {
    Record r{
        {static_cast<uint8_t>(year - 2000), static_cast<uint8_t>(month), static_cast<uint8_t>(day),
         static_cast<uint8_t>(hour), static_cast<uint8_t>(minute), static_cast<uint8_t>(second)},
        {}};
    for (int count : counts) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(count));
        r.values.push_back(static_cast<uint8_t>(v >> 8));
        r.values.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    return r;
}

// The no-reading value pair.
inline constexpr int kErrCount = static_cast<int16_t>(0x8001);

// A history block frame as the logger sends it: header, two uninterpreted bytes, the records,
// checksum and end byte.
inline std::vector<uint8_t> blockFrame(const std::vector<Record>& records) {
    std::vector<uint8_t> payload{0x00, 0x00};
    for (const Record& r : records) {
        payload.insert(payload.end(), r.time, r.time + 6);
        payload.insert(payload.end(), r.values.begin(), r.values.end());
    }
    return buildResponse(0x1A, payload);
}

// A store with the channels of params, room for `rows` rows, and nothing decoded yet.
inline void prepareStore(HistoryStore& store, const DeviceParameterBlock& params, int64_t rows) {
    store.clearStore(true);
    store.loadChannels(params);
    store.prepareRows(rows);
}

inline void decode(HistoryStore& store, const std::vector<uint8_t>& frame, int expected) {
    store.decodeHistoryBlock(frame.data(), static_cast<int>(frame.size()), expected);
}

}  // namespace durarodi::testing
