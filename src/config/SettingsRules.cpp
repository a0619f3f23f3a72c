// The port list, the chosen port and the system settings' confirmation.
#include "config/SettingsRules.h"

#include <algorithm>

#include "config/DeviceCommands.h"
#include "device/DeviceParameterBlock.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

std::vector<int> portListNumbers(const std::vector<int>& foundPorts) {
    // Detected ports are handed back as found and in their order; only an empty list falls back to
    // the fixed entries.
    if (!foundPorts.empty())
        return foundPorts;
    std::vector<int> fixed;
    // With no port detected the list is 1..16, so the entry at index i stands for port i + 1.
    for (int number = 1; number <= kFixedPortEntries; ++number)
        fixed.push_back(number);
    return fixed;
}

int chosenPortNumber(const std::vector<int>& foundPorts, int index) {
    const std::vector<int> numbers = portListNumbers(foundPorts);
    // An index of -1 (nothing selected) or one past the end gives 0. For example, with no port
    // detected, index 15 gives 16 and index 16 gives 0.
    if (index < 0 || static_cast<size_t>(index) >= numbers.size())
        return 0;
    return numbers[static_cast<size_t>(index)];
}

int pickerInterval(int storedSeconds) {
    // For example, a hand-edited 90000 shows as 86399 and -5 shows as 0.
    return std::clamp(storedSeconds, 0, kLargestPickerInterval);
}

std::string_view temperatureEntryText(int storedType) {
    // Only the Celsius code selects the Celsius entry; any other stored value, unknown ones
    // included, selects Fahrenheit.
    return storedType == TemperatureType::Celsius ? kCelsiusEntryText : kFahrenheitEntryText;
}

std::string_view systemSettingsMessage(SystemSettingsResult result) {
    switch (result) {
        case SystemSettingsResult::IntervalZero:
            return kIntervalZeroText;
        case SystemSettingsResult::TypeNotSent:
        // Both device failures share one message.
        case SystemSettingsResult::TypeNotApplied:
            return kTemperatureTypeFailedText;
        case SystemSettingsResult::SavedTypeChanged:
            return kTemperatureTypeChangedText;
        case SystemSettingsResult::Saved:
            break;
    }
    // Saved, like any value outside the enum, gives an empty view.
    return {};
}

std::string configSaveFailedText(const std::string& path, const std::string& reason) {
    return "配置文件保存失败：" + path + "\n" + reason;
}

SystemSettingsOutcome applySystemSettings(Transactor& transactor, ProgramSettings& settings,
                                          int intervalSeconds, int temperatureType) {
    // Refused before anything is sent or stored.
    if (intervalSeconds == 0)
        return {SystemSettingsResult::IntervalZero, {}};
    bool changed = false;
    if (temperatureType != settings.temperatureType) {
        if (!setTemperatureType(transactor, temperatureType))
            return {SystemSettingsResult::TypeNotSent, {}};
        // The type is stored between the send and the apply, so an apply failure leaves the new
        // type in memory but unsaved.
        settings.temperatureType = temperatureType;
        if (!applySettings(transactor))
            return {SystemSettingsResult::TypeNotApplied, {}};
        changed = true;
    }
    settings.realTimeInterval = intervalSeconds;
    // The interval key is written first and the type key second; neither write depends on the
    // other's result.
    const ConfigWrite interval = settings.writeConfiguration(ConfigKey::RealInterval);
    const ConfigWrite type = settings.writeConfiguration(ConfigKey::TemperatureType);
    // When the interval write succeeded, the type write's reason is passed on as it is.
    return {changed ? SystemSettingsResult::SavedTypeChanged : SystemSettingsResult::Saved,
            !interval.written ? interval.reason : type.reason};
}

}  // namespace durarodi
