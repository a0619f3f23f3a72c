// The names of the skin files, sections, keys and elements, and the title bar's button table.
#pragma once

#include <array>

namespace durarodi::SkinCatalogue {

// One skin file per panel, in the skin directory.
inline constexpr const char* kTitleBarFile = "TitleBar_config.ini";
inline constexpr const char* kBottomBarFile = "Bottom_config.ini";
inline constexpr const char* kLeftBarFile = "LeftBar_config.ini";
inline constexpr const char* kRightBarFile = "RightBar_config.ini";
inline constexpr const char* kPropertyTitleFile = "Property_TitleBar_config.ini";

inline constexpr const char* kMainSettings = "MainSettings";
inline constexpr const char* kMainButtons = "MainButtons";
inline constexpr const char* kInfoBox = "InfoBox";
inline constexpr const char* kExpandPoint = "ExpandPoint";

// Keys of "MainSettings".
inline constexpr const char* kSizeKey = "MainWindow_Size";
inline constexpr const char* kBackgroundKey = "Background";
inline constexpr const char* kButtonImageKey = "ButtonImage";
inline constexpr const char* kExpandPointKey = "ExpandPoint_Pos";

// The four states of a button, in the order of the full-panel pictures.
enum State { Up = 0, Over = 1, Down = 2, Disable = 3 };
inline constexpr std::array<const char*, 4> kStateWords{"Up", "Over", "Down", "Disable"};
// The required full-panel pictures of "MainSettings", loaded in this order.
inline constexpr std::array<const char*, 4> kFullPictureKeys{"BackImage_Up", "BackImage_Over",
                                                             "BackImage_Down", "BackImage_Disable"};

struct NamedButton {
    const char* name;
    int id;
};

// The title bar's buttons, created in this order with these command identifiers.
inline constexpr std::array<NamedButton, 14> kTitleBarButtons{{
    {"Close", 1134},
    {"Minimize", 1135},
    {"Maximize", 1136},
    {"FileHandle", 1137},
    {"StartRealRecord", 1138},
    {"StopRealRecord", 1139},
    {"HisdataDownload", 1140},
    {"DeviceConnect", 1141},
    {"DeviceReset", 1142},
    {"DeviceStartRecord", 1143},
    {"DeviceStopRecord", 1144},
    {"ParameterConfig", 1145},
    {"SystemInfo", 1146},
    {"AlarmSMS", 1147},
}};

// The property panel's title strip: one button.
inline constexpr NamedButton kPropertyClose{"Close", 1248};

// The bottom bar's text fields (section "InfoBox").
inline constexpr const char* kSysInfo = "SysInfo";
inline constexpr const char* kTimeInfo = "TimeInfo";

}  // namespace durarodi::SkinCatalogue
