// The wizard's write steps.
#include "config/ConfigWriteSequence.h"

#include "config/DeviceCommands.h"

namespace durarodi {

std::string_view configResultMessage(int code) {
    // Codes outside 0..6 give an empty view rather than indexing past the table.
    if (code < 0 || code >= static_cast<int>(kConfigResultMessages.size()))
        return {};
    return kConfigResultMessages[static_cast<size_t>(code)];
}

ConfigWriteSequence::ConfigWriteSequence(Transactor& transactor, int temperatureType,
                                         ClockSource clock)
    : transactor_(transactor), temperatureType_(temperatureType), clock_(std::move(clock)) {}

int ConfigWriteSequence::run(DeviceParameterBlock& copy, const WizardPlan& plan) {
    // Each failed step returns at once, so no later command is sent after a failure.
    if (!writeTextFields(transactor_, copy))
        return ConfigResult::BasicProperties;
    // Stored before the write because recordIntervalPayload reads the copy; the copy keeps the new
    // interval even if the write fails.
    putBe32(copy.recordInterval, plan.recordInterval);
    if (!writeDisplayRefresh(transactor_, copy) || !writeRecordInterval(transactor_, copy))
        return ConfigResult::MonitoringProperties;
    if (!writeRecordMode(transactor_, copy) || !writeStartMode(transactor_, copy) ||
        !writeStopMode(transactor_, copy))
        return ConfigResult::RecordingProperties;
    if (!writeAlarmLimits(transactor_, copy))
        return ConfigResult::AlarmProperties;
    // clock_ is called only when this step is reached, so the time sent is taken after the five
    // earlier writes.
    if (!setClock(transactor_, clock_()))
        return ConfigResult::Clock;
    if (!setTemperatureType(transactor_, temperatureType_))
        return ConfigResult::TemperatureType;
    return ConfigResult::Ok;
}

}  // namespace durarodi
