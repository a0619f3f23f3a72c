// The one process-wide settings object: configuration values, line settings, both parameter blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/DeviceParameterBlock.h"
#include "device/Transaction.h"
#include "settings/UnitTable.h"

namespace durarodi {

class PortMap;

// Colours are 0x00BBGGRR: red in the low byte.
using Colour = uint32_t;

// Parses "r,g,b": no comma gives 0; one comma only the red part; two commas all three, each cut
// to its low byte. Numbers are read like atoi (leading digits, else 0).
Colour parseColourText(const std::string& text);

// Which key `writeConfiguration` writes back.
enum class ConfigKey { ComPort = 1, RealInterval = 2, TemperatureType = 3 };

inline constexpr const char* kConfigFileName = "DURarodi_Conifg.ini";

// Where the configuration file lives: beside the executable when the file exists there or that
// directory is writable; otherwise $XDG_CONFIG_HOME/DURarodi/ (default ~/.config/DURarodi/).
// `executableDir` may end in '/' or not. Nothing is created here.
std::string configurationPath(const std::string& executableDir);

struct ProgramSettings {
    std::string programDirectory;  // ends in '/'
    std::string skinPath;
    int portNumber = 0;
    int baudRate = 0;
    char parity = 0;
    int dataBits = 0;
    int stopBits = 0;
    int attemptLimit = 0;
    Colour mainBackground = 0x808080;
    Colour dialogBackground = 0;
    DeviceParameterBlock deviceParams{};
    DeviceParameterBlock historyParams{};
    int realTimeInterval = 60;
    int temperatureType = 0;
    int downloadFirstWaitMs = 0;
    UnitTable units;
    std::vector<int> foundPorts;
    int autoPortSearch = 0;

    std::string configPath;  // the file read by readConfiguration, written by writeConfiguration
    // Why the configuration file was not read although it exists ("PATH: not a regular file"),
    // so the defaults apply; "" when it was read or is missing.
    std::string configProblem;

    // Reads every key (missing file or key gives the defaults), then the fixed line settings;
    // enumerates the ports when System_Auto_Search is 1.
    void readConfiguration(const std::string& path);
    // Writes one key back in place, keeping every other line of the file. Failures are ignored.
    void writeConfiguration(ConfigKey which);
    // Rebuilds foundPorts from the serial devices present (PortMap order), after loading the
    // [Com_Devices] pins of the configuration file. A /dev that cannot be read leaves the list.
    void enumeratePorts();
    // Hands the [Com_Devices] pins of the configuration file (COM7=/dev/serial/by-id/...) to
    // portMap(). readConfiguration does this too, so a pinned Com_Port works without a search.
    void loadPortPins();

    LineSettings lineSettings() const;
};

// The settings object, created on first access under the settings lock.
ProgramSettings& settings();
// Exit path: destroys the object under the same lock.
void destroySettings();

}  // namespace durarodi
