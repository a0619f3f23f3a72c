// The COM ports present on Windows: the values of HARDWARE\DEVICEMAP\SERIALCOMM, numbered natively.
#include "platform/PortMap.h"

#include <windows.h>

#include <algorithm>
#include <set>

#include "platform/win32/Win32Text.h"

namespace durarodi {

namespace {

constexpr int kHighestPort = 256;

// "COM7" (any case), "\\.\COM7" or "COM7:" -> 7; 0 for any other name.
int comNumberOf(std::string name) {
    if (name.rfind("\\\\.\\", 0) == 0)
        name.erase(0, 4);
    if (!name.empty() && name.back() == ':')
        name.pop_back();
    return PortMap::parsePinKey(name);
}

}  // namespace

bool PortMap::hasHardware(const std::string&) const {
    return true;
}

// The COM names the drivers registered, as device paths ("\\.\COM3").
bool PortMap::presentDevices(std::vector<std::string>& result) const {
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0,
                                      KEY_QUERY_VALUE, &key);
    if (opened == ERROR_FILE_NOT_FOUND)
        return true;  // no serial port at all
    if (opened != ERROR_SUCCESS)
        return false;
    std::set<int> numbers;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        wchar_t data[64];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        const LONG got = RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                       reinterpret_cast<BYTE*>(data), &dataSize);
        if (got == ERROR_NO_MORE_ITEMS)
            break;
        if (got != ERROR_SUCCESS || type != REG_SZ)
            continue;
        const size_t units = std::min<size_t>(dataSize / sizeof(wchar_t), 63);
        std::wstring value(data, units);
        while (!value.empty() && value.back() == L'\0')
            value.pop_back();
        if (const int number = comNumberOf(narrow(value)); number != 0)
            numbers.insert(number);
    }
    RegCloseKey(key);
    for (const int number : numbers)
        result.push_back("\\\\.\\COM" + std::to_string(number));
    return true;
}

// Every registered port keeps its own number unless a pin takes that number, or pins the same
// port under another one. Pins are listed as given.
std::vector<PortEntry> PortMap::scanLocked(bool& ok) const {
    std::vector<PortEntry> entries;
    std::vector<std::string> devices;
    ok = presentDevices(devices);
    if (!ok) {
        return entries;
    }
    std::map<int, std::string> pins = configPins_;
    for (const auto& [number, path] : runPins_) {
        pins[number] = path;
    }
    std::set<int> pinnedPorts;
    for (const auto& [number, path] : pins) {
        entries.push_back({number, path});
        if (const int named = comNumberOf(path); named != 0)
            pinnedPorts.insert(named);
    }
    for (const std::string& device : devices) {
        const int number = comNumberOf(device);
        if (number == 0 || pins.count(number) != 0 || pinnedPorts.count(number) != 0)
            continue;
        entries.push_back({number, device});
    }
    std::sort(entries.begin(), entries.end(),
              [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
    return entries;
}

// "COM%d" is native here: a number without a pin names that COM port, present or not (opening
// an absent one fails with "no such port").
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
    return "\\\\.\\COM" + std::to_string(portNumber);
}

std::string PortMap::stableName(const std::string&) const {
    return {};
}

}  // namespace durarodi
