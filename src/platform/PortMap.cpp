// COM numbers and pins: what every system shares; scanning the devices present is per system.
#include "platform/PortMap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace durarodi {

namespace {

// Highest COM number accepted for pins and keys. pinForThisRun searches downward from it for a
// free number.
constexpr int kHighestPort = 256;

}  // namespace

PortMap::PortMap(std::string devRoot, std::string sysRoot)
    : devRoot_(std::move(devRoot)), sysRoot_(std::move(sysRoot)) {}

void PortMap::setRoots(std::string devRoot, std::string sysRoot) {
    std::lock_guard<std::mutex> guard(lock_);
    devRoot_ = std::move(devRoot);
    sysRoot_ = std::move(sysRoot);
}

// Clears first, so the call replaces every configuration pin. An entry numbered outside 1..256 or
// with an empty path is skipped.
void PortMap::setConfigurationPins(const std::map<int, std::string>& pins) {
    std::lock_guard<std::mutex> guard(lock_);
    configPins_.clear();
    for (const auto& [number, path] : pins) {
        if (number >= 1 && number <= kHighestPort && !path.empty()) {
            configPins_[number] = path;
        }
    }
}

void PortMap::clearRunPins() {
    std::lock_guard<std::mutex> guard(lock_);
    runPins_.clear();
}

bool PortMap::scan(std::vector<PortEntry>& out) const {
    std::lock_guard<std::mutex> guard(lock_);
    bool ok = false;
    std::vector<PortEntry> entries = scanLocked(ok);
    // Only a successful scan replaces `out`, so on failure the caller keeps the list it had.
    if (ok) {
        out = std::move(entries);
    }
    return ok;
}

std::vector<PortEntry> PortMap::ports() const {
    std::vector<PortEntry> entries;
    scan(entries);
    return entries;
}

// A path that is already pinned keeps its number; run pins are checked before configuration pins.
// Otherwise the numbers of the present devices and of every pin count as used, and the highest
// free one is taken. For example, devices on 1..3 and a configuration pin on 256 give 255.
int PortMap::pinForThisRun(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto* pins : {&runPins_, &configPins_}) {
        for (const auto& [number, pinnedPath] : *pins) {
            if (pinnedPath == path) {
                return number;
            }
        }
    }
    bool ok = false;
    std::set<int> used;
    for (const PortEntry& entry : scanLocked(ok)) {
        used.insert(entry.number);
    }
    for (const auto* pins : {&runPins_, &configPins_}) {
        for (const auto& [number, pinnedPath] : *pins) {
            used.insert(number);
        }
    }
    for (int number = kHighestPort; number >= 1; --number) {
        if (used.count(number) == 0) {
            runPins_[number] = path;
            return number;
        }
    }
    return 0;
}

// Accepts "COM" plus one to three digits, hence length 4..6. Leading zeros pass, so "com007" gives
// 7.
int PortMap::parsePinKey(const std::string& key) {
    if (key.size() < 4 || key.size() > 6) {
        return 0;
    }
    for (size_t i = 0; i < 3; ++i) {
        // Or-ing 0x20 lowers only 'C', 'O' and 'M' to the letters compared, so any mix of cases
        // matches.
        if ((key[i] | 0x20) != "com"[i]) {
            return 0;
        }
    }
    int value = 0;
    for (size_t i = 3; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') {
            return 0;
        }
        value = value * 10 + (key[i] - '0');
    }
    return value >= 1 && value <= kHighestPort ? value : 0;
}

// A function-local static, so it is constructed once, on the first call, even when several threads
// call at once.
PortMap& portMap() {
    static PortMap instance;
    return instance;
}

}  // namespace durarodi
