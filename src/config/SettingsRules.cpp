// The port list, the chosen port and the system settings' confirmation.
#include "config/SettingsRules.h"

#include <algorithm>

#include "config/DeviceCommands.h"
#include "device/DeviceParameterBlock.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

std::vector<int> portListNumbers(const std::vector<int>& foundPorts) {
    if (!foundPorts.empty())
        return foundPorts;
    std::vector<int> fixed;
    for (int number = 1; number <= kFixedPortEntries; ++number)
        fixed.push_back(number);
    return fixed;
}

int chosenPortNumber(const std::vector<int>& foundPorts, int index) {
    const std::vector<int> numbers = portListNumbers(foundPorts);
    if (index < 0 || static_cast<size_t>(index) >= numbers.size())
        return 0;
    return numbers[static_cast<size_t>(index)];
}

int pickerInterval(int storedSeconds) {
    return std::clamp(storedSeconds, 0, kLargestPickerInterval);
}

std::string_view temperatureEntryText(int storedType) {
    return storedType == TemperatureType::Celsius ? kCelsiusEntryText : kFahrenheitEntryText;
}

std::string_view systemSettingsMessage(SystemSettingsResult result) {
    switch (result) {
        case SystemSettingsResult::IntervalZero:
            return kIntervalZeroText;
        case SystemSettingsResult::TypeNotSent:
        case SystemSettingsResult::TypeNotApplied:
            return kTemperatureTypeFailedText;
        case SystemSettingsResult::SavedTypeChanged:
            return kTemperatureTypeChangedText;
        case SystemSettingsResult::Saved:
            break;
    }
    return {};
}

std::string configSaveFailedText(const std::string& path, const std::string& reason) {
    return "配置文件保存失败：" + path + "\n" + reason;
}

TemperatureTypeChange sendTemperatureTypeChange(Transactor& transactor, int currentType,
                                                int newType) {
    if (newType == currentType)
        return TemperatureTypeChange::Unchanged;
    if (!setTemperatureType(transactor, newType))
        return TemperatureTypeChange::NotSent;
    if (!applySettings(transactor))
        return TemperatureTypeChange::NotApplied;
    return TemperatureTypeChange::Applied;
}

SystemSettingsOutcome storeSystemSettings(ProgramSettings& settings, int intervalSeconds,
                                          int temperatureType, TemperatureTypeChange change) {
    if (intervalSeconds == 0)
        return {SystemSettingsResult::IntervalZero, {}};
    switch (change) {
        case TemperatureTypeChange::NotSent:
            return {SystemSettingsResult::TypeNotSent, {}};
        case TemperatureTypeChange::NotApplied:
            settings.temperatureType = temperatureType;
            return {SystemSettingsResult::TypeNotApplied, {}};
        case TemperatureTypeChange::Applied:
            settings.temperatureType = temperatureType;
            break;
        case TemperatureTypeChange::Unchanged:
            break;
    }
    settings.realTimeInterval = intervalSeconds;
    const ConfigWrite interval = settings.writeConfiguration(ConfigKey::RealInterval);
    const ConfigWrite type = settings.writeConfiguration(ConfigKey::TemperatureType);
    const bool changed = change == TemperatureTypeChange::Applied;
    return {changed ? SystemSettingsResult::SavedTypeChanged : SystemSettingsResult::Saved,
            !interval.written ? interval.reason : type.reason};
}

SystemSettingsOutcome applySystemSettings(Transactor& transactor, ProgramSettings& settings,
                                          int intervalSeconds, int temperatureType) {
    if (intervalSeconds == 0)
        return {SystemSettingsResult::IntervalZero, {}};
    const TemperatureTypeChange change =
        sendTemperatureTypeChange(transactor, settings.temperatureType, temperatureType);
    return storeSystemSettings(settings, intervalSeconds, temperatureType, change);
}

}  // namespace durarodi
