// The serial devices present on a Linux system: /dev/ttyS* with hardware, ttyUSB*, ttyACM*.
#include "platform/PortMap.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace durarodi {

namespace {

// Port numbers run from 1 to this value. devicePath rejects numbers outside it, and scanLocked
// stops numbering past it.
constexpr int kHighestPort = 256;

// The device families in numbering order.
constexpr const char* kFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};

// "ttyUSB12" with prefix "ttyUSB" -> 12; -1 when the rest is not a plain decimal number.
long indexAfterPrefix(const std::string& name, const std::string& prefix) {
    // A name equal to the bare prefix ("ttyS") has no digits and is rejected here.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    long value = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        // The cap stops accumulation well before long could overflow; longer digit strings give
        // -1.
        if (c < '0' || c > '9' || value > 1000000) {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The file a path finally names; the path itself when it cannot be resolved.
std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) == nullptr) {
        return path;
    }
    return buffer;
}

}  // namespace

// A ttyS entry without a device link has no hardware; one whose type file is missing or unreadable
// is assumed to have hardware.
bool PortMap::hasHardware(const std::string& ttySName) const {
    const std::string classDir = sysRoot_ + "/class/tty/" + ttySName;
    if (!exists(classDir + "/device")) {
        return false;
    }
    // The 8250 driver creates a device node for every possible port; `type` 0 (PORT_UNKNOWN)
    // marks the ones without a UART behind them.
    std::ifstream typeFile(classDir + "/type");
    if (!typeFile) {
        return true;
    }
    int type = 0;
    if (!(typeFile >> type)) {
        return true;
    }
    return type != 0;
}

// Appends to `result` without clearing it. Families come in kFamilies order, each sorted by
// numeric index, so ttyS2 precedes ttyS10, which a string sort would reverse. Returns false only
// when the device directory cannot be opened.
bool PortMap::presentDevices(std::vector<std::string>& result) const {
    DIR* dir = opendir(devRoot_.c_str());
    if (dir == nullptr) {
        return false;
    }
    // One list per family; an entry goes to the first family whose prefix matches.
    std::vector<std::pair<long, std::string>> families[std::size(kFamilies)];
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        for (size_t f = 0; f < std::size(kFamilies); ++f) {
            const long index = indexAfterPrefix(name, kFamilies[f]);
            if (index >= 0) {
                families[f].emplace_back(index, name);
                break;
            }
        }
    }
    closedir(dir);
    for (size_t f = 0; f < std::size(kFamilies); ++f) {
        std::sort(families[f].begin(), families[f].end());
        for (const auto& [index, name] : families[f]) {
            if (f == 0 && !hasHardware(name)) {
                continue;
            }
            result.push_back(devRoot_ + "/" + name);
        }
    }
    return true;
}

// Expects lock_ to be held by the caller, as devicePath does. Run pins override config pins. A pin
// is listed only when its path exists. Other devices take the lowest free numbers, skipping any
// that resolve to a pinned file. Example: pin 1 = /dev/ttyUSB0, devices ttyS0 (with hardware),
// ttyUSB0, ttyUSB1 give 1 ttyUSB0, 2 ttyS0, 3 ttyUSB1.
std::vector<PortEntry> PortMap::scanLocked(bool& ok) const {
    std::vector<PortEntry> entries;
    std::vector<std::string> devices;
    ok = presentDevices(devices);
    if (!ok) {
        return entries;
    }
    std::map<int, std::string> pins = configPins_;
    for (const auto& [number, path] : runPins_) {
        pins[number] = path;  // a pin made for this run wins over the file's
    }
    std::set<std::string> pinnedFiles;
    for (const auto& [number, path] : pins) {
        if (exists(path)) {
            entries.push_back({number, path});
            pinnedFiles.insert(resolved(path));
        }
    }
    int next = 1;
    for (const std::string& device : devices) {
        if (pinnedFiles.count(resolved(device)) != 0) {
            continue;
        }
        // A pin whose file is absent still holds its number, so unpinned devices never take it.
        while (next <= kHighestPort && pins.count(next) != 0) {
            ++next;
        }
        if (next > kHighestPort) {
            // Devices left when every number up to kHighestPort is taken are not listed.
            break;
        }
        entries.push_back({next++, device});
    }
    std::sort(entries.begin(), entries.end(),
              [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
    return entries;
}

// A pin answers without a scan and without checking that its path exists; otherwise a full scan
// runs under the lock. An unknown or out-of-range number gives an empty string.
std::string PortMap::devicePath(int portNumber) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (portNumber < 1 || portNumber > kHighestPort) {
        return {};
    }
    if (auto run = runPins_.find(portNumber); run != runPins_.end()) {
        return run->second;
    }
    if (auto pinned = configPins_.find(portNumber); pinned != configPins_.end()) {
        return pinned->second;
    }
    bool ok = false;
    for (const PortEntry& entry : scanLocked(ok)) {
        if (entry.number == portNumber) {
            return entry.path;
        }
    }
    return {};
}

// Looks in serial/by-id for a link that resolves to the same file as the device. Names are sorted
// so the same link wins each time several match. Empty when the path is already under by-id, the
// directory is missing, or nothing matches. The lock covers only reading devRoot_.
std::string PortMap::stableName(const std::string& devicePath) const {
    std::string byIdDir;
    {
        std::lock_guard<std::mutex> guard(lock_);
        byIdDir = devRoot_ + "/serial/by-id";
    }
    if (devicePath.rfind(byIdDir + "/", 0) == 0) {
        return {};
    }
    DIR* dir = opendir(byIdDir.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        // Skips every hidden name, "." and ".." among them.
        if (entry->d_name[0] != '.') {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    const std::string target = resolved(devicePath);
    for (const std::string& name : names) {
        const std::string link = byIdDir + "/" + name;
        if (exists(link) && resolved(link) == target) {
            return link;
        }
    }
    return {};
}

}  // namespace durarodi
