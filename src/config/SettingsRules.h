// What the program settings dialogs show, check and store: the port list, the line lists, and
// the system settings' interval and temperature type.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace durarodi {

class Transactor;
struct ProgramSettings;
struct ConfigWrite;

// Port numbers the communication settings list, entry by entry ("COM%d"): the detected ports in
// the list's order, or the sixteen numbers 1..16 when none was detected.
inline constexpr int kFixedPortEntries = 16;
std::vector<int> portListNumbers(const std::vector<int>& foundPorts);

// The port "确定" stores for the entry at `index` (-1: none selected): the detected list's entry
// at that position, or, with the sixteen fixed entries, the entry's own number (index + 1).
// 0 when there is nothing to store.
int chosenPortNumber(const std::vector<int>& foundPorts, int index);

// The line lists the communication settings fill and preselect but never show.
inline constexpr std::array<std::string_view, 15> kBaudRateEntries{
    "110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
    "19200", "38400", "56000", "57600", "115200", "230400", "460800"};
inline constexpr std::array<std::string_view, 4> kDataBitsEntries{"5", "6", "7", "8"};
inline constexpr std::array<std::string_view, 2> kStopBitsEntries{"1", "2"};
inline constexpr std::array<std::string_view, 5> kParityEntries{"n", "o", "e", "s", "m"};
inline constexpr std::array<std::string_view, 5> kAttemptEntries{"1", "2", "3", "4", "5"};

// The largest interval the system settings' time-of-day picker can show: 23:59:59.
inline constexpr int kLargestPickerInterval = 86399;

// The interval the picker shows for a stored one: beyond 23:59:59 (a hand-edited file) it shows
// 23:59:59, below 0 as 00:00:00.
int pickerInterval(int storedSeconds);

// The system settings' temperature list, entry by entry.
inline constexpr std::string_view kCelsiusEntryText = "摄氏温度";
inline constexpr std::string_view kFahrenheitEntryText = "华氏温度";
// The entry the dialog selects for a stored type: Celsius for 17, Fahrenheit for anything else.
std::string_view temperatureEntryText(int storedType);

inline constexpr const char* kIntervalZeroText = "记录间隔应大于0";
inline constexpr const char* kTemperatureTypeFailedText = "温度类型配置失败，请检查通信情况";
inline constexpr const char* kTemperatureTypeChangedText = "温度类型配置成功，请重新进行设备联机";

// What the settings dialogs and `system` show when a key did not reach the configuration file:
// "配置文件保存失败：PATH" and, on the next line, the reason. The settings stay in force for this
// run.
std::string configSaveFailedText(const std::string& path, const std::string& reason);

enum class SystemSettingsResult {
    IntervalZero,      // "记录间隔应大于0": nothing changed
    TypeNotSent,       // set temperature type failed: nothing changed
    TypeNotApplied,    // apply settings failed: the new type stays in memory, nothing saved
    Saved,             // interval stored and both keys saved; the type was unchanged
    SavedTypeChanged,  // the logger took the new type, then as Saved
};

// The message the dialog shows for a result; empty for Saved (the dialog closes silently).
std::string_view systemSettingsMessage(SystemSettingsResult result);

struct SystemSettingsOutcome {
    SystemSettingsResult result;
    // For Saved and SavedTypeChanged: "" when both keys reached the file, else the reason of the
    // first that did not (configSaveFailedText shows it). "" for the other results, which write
    // nothing.
    std::string saveProblem;
};

// The device part of the system settings' "确　定": a type that differs from `currentType` is
// sent (0x23) and applied (0x1E); an unchanged one sends nothing.
enum class TemperatureTypeChange {
    Unchanged,   // nothing sent
    NotSent,     // set temperature type failed
    NotApplied,  // the logger took the type, apply settings failed
    Applied,     // the logger took and applied the type
};
TemperatureTypeChange sendTemperatureTypeChange(Transactor& transactor, int currentType,
                                                int newType);

// The rest of "确　定" once the device part is done (nothing changes for an interval of 0, or a
// type the logger did not take; a type sent but not applied stays in memory), as
// applySystemSettings describes.
SystemSettingsOutcome storeSystemSettings(ProgramSettings& settings, int intervalSeconds,
                                          int temperatureType, TemperatureTypeChange change);

// The system settings' "确　定" with the picker's interval in seconds and the chosen type (17 or
// 170). An interval of 0 is refused. A type that differs from the stored one is sent (0x23),
// stored, and applied (0x1E); an unchanged type sends nothing. Then the interval is stored and
// "Real_Interval" and "Temperature_Type" are written, in that order; the second is tried even
// when the first failed.
SystemSettingsOutcome applySystemSettings(Transactor& transactor, ProgramSettings& settings,
                                          int intervalSeconds, int temperatureType);

}  // namespace durarodi
