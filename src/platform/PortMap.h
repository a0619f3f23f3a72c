// COM port numbers <-> serial device paths: the devices present, numbered, plus pinned paths.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace durarodi {

struct PortEntry {
    int number;        // COM number 1..256
    std::string path;  // device path, e.g. /dev/ttyUSB0 or a pinned /dev/serial/by-id/... link
};

// Numbering rule:
//  - Pins come first: a configuration pin ([Com_Devices] COM7=/dev/serial/by-id/...) or a pin for
//    this run (kept in memory only) gives its number to its path.
//  - The devices present get the remaining numbers from 1 upwards, in the order /dev/ttyS* (only
//    those with real hardware: /sys/class/tty/ttySN/device exists and the port `type` there is not
//    0, i.e. not PORT_UNKNOWN; a missing `type` file counts as hardware), then /dev/ttyUSB*, then
//    /dev/ttyACM*, each by ascending numeric index. A device that a pin already names (same file
//    after resolving links) is not numbered a second time.
// The /dev and /sys roots are injectable so tests can use a fake tree. On Windows the devices
// present are the COM ports of the registry's HARDWARE\DEVICEMAP\SERIALCOMM, each keeping its
// own number, and a number without a pin names \\.\COMn whether present or not ("COM%d" is
// native there). All members are thread-safe.
class PortMap {
public:
    explicit PortMap(std::string devRoot = "/dev", std::string sysRoot = "/sys");

    void setRoots(std::string devRoot, std::string sysRoot);

    // Replaces the configuration pins (number -> path). Numbers outside 1..256 are dropped.
    void setConfigurationPins(const std::map<int, std::string>& pins);
    // Pins `path` for this run only: returns the number it already has as a pin, or the highest
    // number from 256 downwards that no pin and no present device uses; 0 when none is free.
    int pinForThisRun(const std::string& path);
    void clearRunPins();

    // Scans the devices present. Entries in ascending number: every numbered device, and every pin
    // whose path exists. Returns false (and leaves `out` alone) when the /dev root cannot be read.
    bool scan(std::vector<PortEntry>& out) const;
    std::vector<PortEntry> ports() const;  // scan() with an empty list on failure

    // Device path of a COM number ("" when nothing has that number). Pins answer without scanning.
    std::string devicePath(int portNumber) const;

    // The stable name of a device: the link in <dev>/serial/by-id/ that leads to the same file
    // (e.g. /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0), "" when there is
    // none or `devicePath` is such a link itself. The first by name when several lead there.
    std::string stableName(const std::string& devicePath) const;

    // Parses a [Com_Devices] key: "COM7" (any case) -> 7; 0 when not COM1..COM256.
    static int parsePinKey(const std::string& key);

private:
    // The numbered families in order; false when the /dev root cannot be read. Needs lock_ held.
    bool presentDevices(std::vector<std::string>& result) const;
    bool hasHardware(const std::string& ttySName) const;
    std::vector<PortEntry> scanLocked(bool& ok) const;

    mutable std::mutex lock_;
    std::string devRoot_;
    std::string sysRoot_;
    std::map<int, std::string> configPins_;
    std::map<int, std::string> runPins_;
};

// The process-wide map (real /dev and /sys), created on first use.
PortMap& portMap();

}  // namespace durarodi
