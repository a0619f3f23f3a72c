// The one process-wide settings object: the configuration values and the line settings they give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// What writing one key back came to.
struct ConfigWrite {
    bool written = false;
    // Why the key is not in the file when not written: the system's reason ("Read-only file
    // system", "Not a directory"), why the file was refused ("not a regular file"), or that no
    // configuration file was read. "" when written.
    std::string reason;
};

inline constexpr const char* kConfigFileName = "DURarodi_Conifg.ini";

// Where the configuration file lives: beside the executable when the file there can be written,
// or when there is none and that directory is writable (a build tree, a portable copy);
// otherwise $XDG_CONFIG_HOME/DURarodi/ (default ~/.config/DURarodi/). A file beside the program
// that cannot be written (an installed program's shipped defaults) is not used directly, since
// the keys written back (port, interval, folder) would be lost: it seeds the user's file instead
// (seedConfiguration). `executableDir` may end in '/' or not. Nothing is created here.
std::string configurationPath(const std::string& executableDir);

// When `path` does not exist yet and the shipped defaults "DURarodi_Conifg.ini" beside the
// executable do, copies them to `path` (creating its directory). True when `path` exists
// afterwards. Failures leave nothing half-written; the program then starts on the defaults.
bool seedConfiguration(const std::string& path, const std::string& executableDir);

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
    int realTimeInterval = 60;
    int temperatureType = 0;
    int downloadFirstWaitMs = 0;
    UnitTable units;
    std::vector<int> foundPorts;
    int autoPortSearch = 0;
    // "System_Fast_Link" = 1: transactions poll instead of sleeping their waits (off by default).
    int fastLink = 0;
    // "System_Last_Folder": where the file dialogs start; the folder of the last file chosen.
    std::string lastFolder;

    std::string configPath;  // the file read by readConfiguration, written by writeConfiguration
    // Why the configuration file was not read although it exists ("PATH: not a regular file"),
    // so the defaults apply; "" when it was read or is missing.
    std::string configProblem;

    // Reads every key (missing file or key gives the defaults), then the fixed line settings;
    // enumerates the ports when System_Auto_Search is 1.
    void readConfiguration(const std::string& path);
    // Writes one key back in place, keeping every other line of the file; a failure leaves the
    // file as it was and says why. The value in memory stays either way.
    [[nodiscard]] ConfigWrite writeConfiguration(ConfigKey which);
    // Rebuilds foundPorts from the serial devices present (PortMap order), after loading the
    // [Com_Devices] pins of the configuration file. A /dev that cannot be read leaves the list.
    void enumeratePorts();
    // Hands the [Com_Devices] pins of the configuration file (COM7=/dev/serial/by-id/...) to
    // portMap(). readConfiguration does this too, so a pinned Com_Port works without a search.
    void loadPortPins();
    // Keeps `folder` as lastFolder and writes "System_Last_Folder" back in place. A failure is
    // not reported: the folder is only a convenience, and it is kept for this run anyway.
    void rememberFolder(const std::string& folder);

    LineSettings lineSettings() const;
};

// The settings object, created on first access under the settings lock.
ProgramSettings& settings();
// Exit path: destroys the object under the same lock.
void destroySettings();

}  // namespace durarodi
