// The wizard's six write steps that send its copy of the parameter block to the logger.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "config/WizardRules.h"
#include "device/DeviceParameterBlock.h"

namespace durarodi {

class Transactor;

// Result codes of the write sequence: 0 when every step succeeded, else the failed step.
namespace ConfigResult {
inline constexpr int Ok = 0;
inline constexpr int BasicProperties = 1;
inline constexpr int MonitoringProperties = 2;
inline constexpr int RecordingProperties = 3;
inline constexpr int AlarmProperties = 4;
inline constexpr int Clock = 5;
inline constexpr int TemperatureType = 6;
}  // namespace ConfigResult

// The message of each result code (none for 0).
inline constexpr std::array<std::string_view, 7> kConfigResultMessages{"",
                                                                       "基本属性配置失败",
                                                                       "监测属性配置失败",
                                                                       "记录属性配置失败",
                                                                       "报警属性配置失败",
                                                                       "时间校准失败",
                                                                       "温度类型配置失败"};

// The message of a result code; empty for 0 and for codes outside the table.
std::string_view configResultMessage(int code);

// After the wizard ends with OK the caller sends apply settings; its failure reads so.
inline constexpr const char* kApplySettingsFailed = "参数配置失败，请检查通信情况";

// Runs the steps in order, each stopping the sequence at its first failed command:
//   1 write text fields (0x11);
//   2 write display refresh (0x20), then write record interval (0x16) with the plan's interval,
//     which is stored into the copy's recordInterval first;
//   3 write record mode (0x21), write start mode (0x14), write stop mode (0x15);
//   4 write alarm limits (0x1F), one entry per channel that is on;
//   5 set clock (0x13) with the time `clock` gives when the step runs;
//   6 set temperature type (0x23) with the program's setting.
// Threading: meant for a worker thread; touches only the copy and the transactor (whose lock
// keeps other transactions out while each command runs).
class ConfigWriteSequence {
public:
    using ClockSource = std::function<LoggerTime()>;

    ConfigWriteSequence(Transactor& transactor, int temperatureType,
                        ClockSource clock = loggerTimeNow);

    // The result code: ConfigResult::Ok or the step that failed.
    int run(DeviceParameterBlock& copy, const WizardPlan& plan);

private:
    Transactor& transactor_;
    int temperatureType_;
    ClockSource clock_;
};

}  // namespace durarodi
