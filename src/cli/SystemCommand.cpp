// `system`: shows, or changes, the real-time interval and the temperature type as the system
// settings dialog ("系统配置") does: the same checks, the same logger commands, the same keys
// saved.
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliSupport.h"
#include "cli/DeviceSession.h"
#include "config/SettingsRules.h"
#include "device/DeviceParameterBlock.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

namespace {

bool given(const Options& options, std::string_view name) {
    std::string value;
    return lastOption(options, name, value);
}

std::string clockText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// What the dialog shows when it opens.
void printStoredSettings() {
    const ProgramSettings& s = settings();
    const std::string_view type = temperatureEntryText(s.temperatureType);
    std::printf("在线监测间隔：%s\n设备温度类型：%.*s\n",
                clockText(pickerInterval(s.realTimeInterval)).c_str(),
                static_cast<int>(type.size()), type.data());
}

}  // namespace

int runSystem(const CliCommand& self, const Arguments& arguments) {
    Options options;
    std::string error;
    if (!parseOptions(arguments,
                      {{"port", true},
                       {"device", true},
                       {"config", true},
                       {"interval", true},
                       {"temperature", true}},
                      options, error))
        return usageError(self, error);
    std::string text;
    int interval = -1;  // -1: as stored
    if (lastOption(options, "interval", text)) {
        TimeOfDay picked;
        if (!parseTimeOfDay(text, picked))
            return usageError(self, "--interval takes hh:mm:ss from 00:00:00 to 23:59:59");
        interval = picked.seconds();
    }
    int type = 0;  // 0: as stored
    if (lastOption(options, "temperature", text)) {
        if (text != "celsius" && text != "fahrenheit")
            return usageError(self, "--temperature takes celsius or fahrenheit");
        type = text == "celsius" ? TemperatureType::Celsius : TemperatureType::Fahrenheit;
    }
    // The logger is needed only for the temperature type; a port named without it is opened
    // (and traced) all the same, and nothing is sent unless the type changes.
    const bool namesLogger = given(options, "port") || given(options, "device");
    int chosen = 0;
    if (namesLogger) {
        chosen = chosenPort(options, error);
        if (chosen == 0)
            return usageError(self, error);
    } else if (type != 0) {
        return usageError(self, "--temperature needs --port N or --device PATH");
    } else if (given(options, "trace") || given(options, "fast")) {
        return usageError(self, "--trace and --fast need --port N or --device PATH");
    }

    DeviceSession session;
    if (chosen != 0) {
        if (session.open(chosen, options, kTemperatureTypeFailedText) != kExitOk)
            return kExitFailure;
    } else {
        std::string config;
        lastOption(options, "config", config);
        loadConfiguration(config);
    }
    ProgramSettings& s = settings();
    if (interval < 0 && type == 0) {
        printStoredSettings();
        return kExitOk;
    }
    // What the dialog's "确　定" takes: the picker (showing the stored interval unless changed)
    // and the chosen type; a type not named stays as stored, so nothing is sent for it.
    if (interval < 0)
        interval = pickerInterval(s.realTimeInterval);
    if (type == 0)
        type = s.temperatureType;
    const SystemSettingsOutcome outcome =
        applySystemSettings(session.transactor(), s, interval, type);
    const std::string_view message = systemSettingsMessage(outcome.result);
    switch (outcome.result) {
        case SystemSettingsResult::IntervalZero:
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
            return kExitUsage;
        case SystemSettingsResult::TypeNotSent:
        case SystemSettingsResult::TypeNotApplied:
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
            session.printFailureReason();
            return kExitFailure;
        case SystemSettingsResult::SavedTypeChanged:
            std::printf("%.*s\n", static_cast<int>(message.size()), message.data());
            break;
        case SystemSettingsResult::Saved:
            break;
    }
    if (!outcome.saveProblem.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n",
                     configSaveFailedText(s.configPath, outcome.saveProblem).c_str());
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace durarodi
