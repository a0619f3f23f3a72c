// The program settings object: the configuration file's keys, line settings, found ports.
#include "settings/ProgramSettings.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/PortMap.h"
#include "settings/IniFile.h"

namespace durarodi {

namespace {

// The C library's decimal conversion as atoi does it (blanks, sign, leading digits, else 0),
// but wrapping instead of overflowing on absurdly long numbers.
int leadingInteger(const char* text) {
    // The blanks here include '\n', unlike IniFile's. "  -12abc" gives -12, and "abc" gives 0.
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' ||
           *text == '\f') {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    uint32_t value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10u + static_cast<uint32_t>(*text - '0');
        ++text;
    }
    return static_cast<int>(negative ? 0u - value : value);
}

std::string decimal(int value) {
    char text[16];
    // Sixteen bytes hold the longest int, "-2147483648", with its terminator.
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// An empty directory means the current one, and trailing slashes are dropped while "/" itself is
// kept: "/opt/x//" becomes "/opt/x".
std::string directoryWithoutSlash(const std::string& directory) {
    std::string dir = directory.empty() ? "." : directory;
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir;
}

std::string besidePath(const std::string& executableDir) {
    const std::string dir = directoryWithoutSlash(executableDir);
    // The root gives "/DURarodi_Conifg.ini" rather than a doubled slash.
    return (dir == "/" ? "" : dir) + "/" + kConfigFileName;
}

std::atomic<ProgramSettings*> gSettings{nullptr};
std::mutex gSettingsLock;

}  // namespace

Colour parseColourText(const std::string& text) {
    const size_t first = text.find(',');
    if (first == std::string::npos) {
        return 0;
    }
    // leadingInteger stops at the comma, so each part reads only its own digits. "255,128,0" gives
    // 0x0080FF, and "300,0,0" keeps 300 & 0xFF = 44, giving 0x00002C.
    const auto red = static_cast<Colour>(leadingInteger(text.c_str())) & 0xFFu;
    const size_t second = text.find(',', first + 1);
    if (second == std::string::npos) {
        return red;
    }
    const auto green = static_cast<Colour>(leadingInteger(text.c_str() + first + 1)) & 0xFFu;
    const auto blue = static_cast<Colour>(leadingInteger(text.c_str() + second + 1)) & 0xFFu;
    return red | green << 8 | blue << 16;
}

std::string configurationPath(const std::string& executableDir) {
    const std::string dir = directoryWithoutSlash(executableDir);
    const std::string beside = besidePath(executableDir);
    // An existing file is judged by its own writability, and a missing one by whether its
    // directory can be written.
    if (pathExists(beside) ? pathWritable(beside) : pathWritable(dir)) {
        return beside;
    }
    return userConfigurationBase() + "/DURarodi/" + kConfigFileName;
}

bool seedConfiguration(const std::string& path, const std::string& executableDir) {
    if (pathExists(path)) {
        return true;
    }
    const std::string defaults = besidePath(executableDir);
    PathInfo info;
    // When the seed would be the path itself there is nothing to copy from. A shipped file over
    // the size limit IniFile reads is not copied either.
    if (defaults == path || inspectPath(defaults, info) != 0 || info.kind != PathKind::Regular ||
        info.size > IniFile::kSizeLimit) {
        return false;
    }
    std::string data(static_cast<size_t>(info.size), '\0');
    InputFile source;
    if (source.open(defaults) != 0 || !source.readAt(0, data.data(), data.size())) {
        return false;
    }
    // Its result is not checked here; a directory that could not be made shows up as a failing
    // target.open().
    makeDirectories(directoryOf(path));
    // Written whole or not at all, so a half-copied file never passes for the user's
    // configuration; the new file is the user's and writable even when the shipped one is not.
    AtomicFile target(path);
    return target.open() == 0 && target.write(data.data(), data.size()) == 0 &&
           target.commit() == AtomicFile::Failure::None;
}

void ProgramSettings::readConfiguration(const std::string& path) {
    // configPath is set first, because loadPortPins() reads it and loads the file again on its
    // own.
    configPath = path;
    IniFile file(path);
    // A file that was not read parses as empty, so every read below falls back to its default.
    file.load();
    configProblem = file.problem().empty() ? std::string() : path + ": " + file.problem();
    skinPath = file.readString("Skin_Info", "Skin_Path", "SkinConfig");
    mainBackground = parseColourText(file.readString("Main_Info", "Main_Bk_Color", ""));
    dialogBackground = parseColourText(file.readString("Main_Info", "Dialog_Bk_Color", ""));
    portNumber = file.readInt("Com_Parameter", "Com_Port", 0);
    loadPortPins();
    autoPortSearch = file.readInt("System", "System_Auto_Search", 0);
    if (autoPortSearch == 1) {
        enumeratePorts();
    }
    // The line parameters are fixed values and are not read from the file.
    baudRate = 115200;
    parity = 'n';
    dataBits = 8;
    stopBits = 1;
    attemptLimit = 3;
    realTimeInterval = file.readInt("Real_time", "Real_Interval", 60);
    temperatureType = file.readInt("Config", "Temperature_Type", 17);
    downloadFirstWaitMs = file.readInt("System", "System_Download_Timeout", 300);
    fastLink = file.readInt("System", "System_Fast_Link", 0);
    lastFolder = file.readString("System", "System_Last_Folder", "");
}

void ProgramSettings::rememberFolder(const std::string& folder) {
    lastFolder = folder;
    // The value in memory is set first, and the result of the write is ignored.
    if (!configPath.empty())
        IniFile(configPath).writeString("System", "System_Last_Folder", folder);
}

ConfigWrite ProgramSettings::writeConfiguration(ConfigKey which) {
    if (configPath.empty()) {
        return {false, "no configuration file was read"};
    }
    // writeString re-reads the file itself, so this object starts from the path alone.
    IniFile file(configPath);
    bool written = false;
    switch (which) {
        case ConfigKey::ComPort:
            written = file.writeString("Com_Parameter", "Com_Port", decimal(portNumber));
            break;
        case ConfigKey::RealInterval:
            written = file.writeString("Real_time", "Real_Interval", decimal(realTimeInterval));
            break;
        case ConfigKey::TemperatureType:
            written = file.writeString("Config", "Temperature_Type", decimal(temperatureType));
            break;
        default:  // any other value writes nothing
            return {false, "no such configuration key"};
    }
    // On success the reason stays "", as ConfigWrite promises.
    return {written, written ? std::string() : file.writeProblem()};
}

void ProgramSettings::loadPortPins() {
    // A map keyed by port number keeps one path per number, and emplace leaves the first in place.
    // Keys for which parsePinKey gives 0, and empty paths, are skipped.
    std::map<int, std::string> pins;
    if (!configPath.empty()) {
        IniFile file(configPath);
        file.load();
        for (const auto& [key, path] : file.sectionEntries("Com_Devices")) {
            const int number = PortMap::parsePinKey(key);
            if (number != 0 && !path.empty()) {
                pins.emplace(number, path);  // the first line for a number counts
            }
        }
    }
    // The pins are handed over even when the map is empty, as when no configuration path is set.
    portMap().setConfigurationPins(pins);
}

void ProgramSettings::enumeratePorts() {
    loadPortPins();
    std::vector<PortEntry> entries;
    // foundPorts is cleared only after a successful scan, so a failed scan leaves the previous
    // list.
    if (!portMap().scan(entries)) {
        return;
    }
    foundPorts.clear();
    for (const PortEntry& entry : entries) {
        foundPorts.push_back(entry.number);
    }
}

LineSettings ProgramSettings::lineSettings() const {
    LineSettings line;
    line.portNumber = portNumber;
    line.baudRate = baudRate;
    line.parity = parity;
    line.dataBits = dataBits;
    line.stopBits = stopBits;
    line.attemptLimit = attemptLimit;
    // Only the exact value 1 turns fast linking on; a value of 2 leaves it off.
    line.fastLink = fastLink == 1;
    return line;
}

ProgramSettings& settings() {
    // This is the same double-checked creation as deviceTransactor: the acquire load pairs with
    // the release store, and the second load under the lock keeps a single instance.
    ProgramSettings* current = gSettings.load(std::memory_order_acquire);
    if (current == nullptr) {
        std::lock_guard<std::mutex> guard(gSettingsLock);
        current = gSettings.load(std::memory_order_relaxed);
        if (current == nullptr) {
            current = new ProgramSettings();
            gSettings.store(current, std::memory_order_release);
        }
    }
    return *current;
}

void destroySettings() {
    std::lock_guard<std::mutex> guard(gSettingsLock);
    // The object is deleted under the lock, and a later settings() call then builds a fresh one.
    delete gSettings.load(std::memory_order_relaxed);
    gSettings.store(nullptr, std::memory_order_release);
}

}  // namespace durarodi
