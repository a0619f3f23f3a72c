// Control, menu and window-message identifiers of the main window, command bar and property panel.
#pragma once

#include <array>

namespace durarodi {

// Command bar buttons, in creation order. Each button's objectName is its number ("1134").
namespace ButtonId {
inline constexpr int Close = 1134;
inline constexpr int Minimize = 1135;
inline constexpr int Maximize = 1136;
inline constexpr int FileHandle = 1137;
inline constexpr int StartRealRecord = 1138;
inline constexpr int StopRealRecord = 1139;
inline constexpr int HisdataDownload = 1140;
inline constexpr int DeviceConnect = 1141;
inline constexpr int DeviceReset = 1142;
inline constexpr int DeviceStartRecord = 1143;
inline constexpr int DeviceStopRecord = 1144;
inline constexpr int ParameterConfig = 1145;
inline constexpr int SystemInfo = 1146;
inline constexpr int AlarmSMS = 1147;
}  // namespace ButtonId

inline constexpr std::array<int, 14> kCommandBarButtons{ButtonId::Close,
                                                        ButtonId::Minimize,
                                                        ButtonId::Maximize,
                                                        ButtonId::FileHandle,
                                                        ButtonId::StartRealRecord,
                                                        ButtonId::StopRealRecord,
                                                        ButtonId::HisdataDownload,
                                                        ButtonId::DeviceConnect,
                                                        ButtonId::DeviceReset,
                                                        ButtonId::DeviceStartRecord,
                                                        ButtonId::DeviceStopRecord,
                                                        ButtonId::ParameterConfig,
                                                        ButtonId::SystemInfo,
                                                        ButtonId::AlarmSMS};

// Menu items; a chosen item's identifier goes to the main window's command dispatcher.
namespace MenuId {
inline constexpr int CommSettings = 1003;      // "通信配置"
inline constexpr int SystemSettings = 1005;    // "系统配置"
inline constexpr int ClockCalibration = 1006;  // "时钟校准"
inline constexpr int PropertyWindow = 1008;    // "属性窗口"
inline constexpr int RealTimeWindow = 1009;    // "实时窗口"
inline constexpr int HistoryWindow = 1010;     // "历史窗口"
inline constexpr int DeviceInfo = 1011;        // "设备信息"
inline constexpr int SystemAbout = 1012;       // "系统说明"
inline constexpr int SaveText = 1013;          // from the history window's save menu
inline constexpr int SavePdf = 1014;           // from the history window's save menu
}  // namespace MenuId

// "关于 DURarodi(&A)..." of the main window's system menu.
inline constexpr int kAboutCommand = 16;

// The property panel title strip's close button.
inline constexpr int kPropertyCloseButton = 1248;

}  // namespace durarodi
