// The program settings object: the configuration file's keys, line settings, found ports.
#include "settings/ProgramSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/PortMap.h"
#include "settings/IniFile.h"

namespace durarodi {

namespace {

// The C library's decimal conversion as atoi does it (blanks, sign, leading digits, else 0),
// but wrapping instead of overflowing on absurdly long numbers.
int leadingInteger(const char* text) {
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
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string directoryWithoutSlash(const std::string& directory) {
    std::string dir = directory.empty() ? "." : directory;
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir;
}

std::string besidePath(const std::string& executableDir) {
    const std::string dir = directoryWithoutSlash(executableDir);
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
    const bool present = access(beside.c_str(), F_OK) == 0;
    if (present ? access(beside.c_str(), W_OK) == 0 : access(dir.c_str(), W_OK) == 0) {
        return beside;
    }
    std::string base;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {  // relative values are to be ignored
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home != nullptr && home[0] != '\0') {
            base = home;
        } else {
            passwd entry{};
            passwd* found = nullptr;
            char buffer[4096];
            if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 &&
                found != nullptr) {
                base = found->pw_dir;
            }
        }
        base += "/.config";
    }
    return base + "/DURarodi/" + kConfigFileName;
}

bool seedConfiguration(const std::string& path, const std::string& executableDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(path, error)) {
        return true;
    }
    const std::string defaults = besidePath(executableDir);
    if (defaults == path || !fs::is_regular_file(defaults, error)) {
        return false;
    }
    const fs::path target(path);
    fs::create_directories(target.parent_path(), error);
    // Copied under a temporary name and renamed, so a half-copied file never passes for the
    // user's configuration.
    const fs::path temporary = target.string() + ".new";
    if (!fs::copy_file(defaults, temporary, fs::copy_options::overwrite_existing, error)) {
        fs::remove(temporary, error);
        return false;
    }
    // The user's own copy must be writable even when the shipped file is read-only.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, error);
    std::error_code renameError;
    fs::rename(temporary, target, renameError);
    if (renameError) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

void ProgramSettings::readConfiguration(const std::string& path) {
    configPath = path;
    IniFile file(path);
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
    if (!configPath.empty())
        IniFile(configPath).writeString("System", "System_Last_Folder", folder);
}

ConfigWrite ProgramSettings::writeConfiguration(ConfigKey which) {
    if (configPath.empty()) {
        return {false, "no configuration file was read"};
    }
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
    return {written, written ? std::string() : file.writeProblem()};
}

void ProgramSettings::loadPortPins() {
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
    portMap().setConfigurationPins(pins);
}

void ProgramSettings::enumeratePorts() {
    loadPortPins();
    std::vector<PortEntry> entries;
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
    line.fastLink = fastLink == 1;
    return line;
}

ProgramSettings& settings() {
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
    delete gSettings.load(std::memory_order_relaxed);
    gSettings.store(nullptr, std::memory_order_release);
}

}  // namespace durarodi
