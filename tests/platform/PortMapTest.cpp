// COM numbering on a fake /dev and /sys tree: order, hardware check, pins, run pins.
#include "platform/PortMap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace durarodi {
namespace {

namespace fs = std::filesystem;

// The fixture builds a fake /dev and /sys tree under a temporary root, and PortMap is given both
// roots, so the tests never read the machine's real devices.
class PortMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/portmap-test-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        root_ = dir;
        dev_ = root_ + "/dev";
        sys_ = root_ + "/sys";
        fs::create_directories(dev_);
        // Names in a scrambled order; the map must sort them numerically per family.
        for (const char* name :
             {"ttyUSB10", "ttyS2", "ttyACM0", "ttyS10", "ttyUSB1", "ttyS0", "ttyUSB0", "ttyS1",
              "ttyUSB2", "tty0", "ttySx", "console", "ttyAMA0", "ttyUSB"}) {
            // Each device is a one-byte regular file, since the tests need only the names to
            // exist; tty0, console, ttyAMA0, ttySx and a bare ttyUSB are present but never appear
            // in any expected listing.
            std::ofstream(dev_ + "/" + name).put('\0');
        }
        // ttyS0 and ttyS10 have a UART; ttyS1 is a placeholder (type 0); ttyS2 has no device.
        addSysPort("ttyS0", "4");
        addSysPort("ttyS1", "0");
        addSysPort("ttyS10", "4");
        // ttyS2 gets a class folder without a device subfolder; the first test expects it left
        // out, and a later test adds only the device folder.
        fs::create_directories(sys_ + "/class/tty/ttyS2");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Gives a ttyS port a device folder and a type file holding the UART type; per the expected
    // listings, type 4 is counted and type 0 is dropped.
    void addSysPort(const std::string& name, const char* type) {
        const std::string dir = sys_ + "/class/tty/" + name;
        fs::create_directories(dir + "/device");
        std::ofstream(dir + "/type") << type << "\n";
    }

    // The temporary root is cut off the front so expected paths can be written as fixed /dev/...
    // strings; paths outside the root, such as pins to /nonexistent, stay as they are.
    std::vector<std::pair<int, std::string>> listing(const PortMap& map) const {
        std::vector<std::pair<int, std::string>> result;
        for (const PortEntry& entry : map.ports()) {
            std::string path = entry.path;
            if (path.compare(0, root_.size(), root_) == 0) {
                path = path.substr(root_.size());
            }
            result.emplace_back(entry.number, path);
        }
        return result;
    }

    std::string root_, dev_, sys_;
};

using Listing = std::vector<std::pair<int, std::string>>;

// Families come in the order ttyS, ttyUSB, ttyACM, each sorted by number rather than by text, so
// ttyUSB2 precedes ttyUSB10; numbers run from 1 without gaps, and 0, 8 (past the last) and 257
// (above 256) resolve to an empty path.
TEST_F(PortMapTest, HardwareTtySThenUsbThenAcmInNumericOrder) {
    PortMap map(dev_, sys_);
    const Listing expected = {{1, "/dev/ttyS0"},   {2, "/dev/ttyS10"},  {3, "/dev/ttyUSB0"},
                              {4, "/dev/ttyUSB1"}, {5, "/dev/ttyUSB2"}, {6, "/dev/ttyUSB10"},
                              {7, "/dev/ttyACM0"}};
    EXPECT_EQ(listing(map), expected);
    EXPECT_EQ(map.devicePath(3), dev_ + "/ttyUSB0");
    EXPECT_EQ(map.devicePath(8), "");
    EXPECT_EQ(map.devicePath(0), "");
    EXPECT_EQ(map.devicePath(257), "");
}

// A device folder without a type file is enough to count ttyS2, which sorts between ttyS0 and
// ttyS10 and so takes number 2.
TEST_F(PortMapTest, TtySWithoutTypeFileCountsAsHardware) {
    fs::create_directories(sys_ + "/class/tty/ttyS2/device");
    PortMap map(dev_, sys_);
    EXPECT_EQ(map.devicePath(2), dev_ + "/ttyS2");
}

TEST_F(PortMapTest, PinsWinAndThePinnedDeviceIsNotNumberedTwice) {
    fs::create_directories(dev_ + "/serial/by-id");
    const std::string byId = dev_ + "/serial/by-id/usb-Logger_0042-if00";
    fs::create_symlink("../../ttyUSB1", byId);
    PortMap map(dev_, sys_);
    // Pin 2 names a by-id link to ttyUSB1, so ttyUSB1 is not listed again; unpinned devices take
    // 1, 3, 4 and on, skipping 2; pin 9 names a missing path and is unlisted; pins 0 and 300 lie
    // outside 1..256 and change nothing in the listing.
    map.setConfigurationPins(
        {{2, byId}, {9, "/nonexistent/ttyUSB7"}, {0, dev_ + "/ttyS0"}, {300, dev_ + "/ttyS0"}});
    const Listing expected = {{1, "/dev/ttyS0"},   {2, "/dev/serial/by-id/usb-Logger_0042-if00"},
                              {3, "/dev/ttyS10"},  {4, "/dev/ttyUSB0"},
                              {5, "/dev/ttyUSB2"}, {6, "/dev/ttyUSB10"},
                              {7, "/dev/ttyACM0"}};
    EXPECT_EQ(listing(map), expected);
    // An absent pinned device keeps its number: it is not listed, yet the number resolves.
    EXPECT_EQ(map.devicePath(9), "/nonexistent/ttyUSB7");
    EXPECT_EQ(map.devicePath(2), byId);
}

// stableName returns the by-id link whose target resolves to the given device; a relative target
// such as ../../ttyUSB1 is resolved against the link's own folder, a dangling link yields nothing,
// and a by-id path passed in yields an empty name.
TEST_F(PortMapTest, StableNamesFromSerialById) {
    fs::create_directories(dev_ + "/serial/by-id");
    const std::string logger = dev_ + "/serial/by-id/usb-Logger_0042-if00";
    const std::string adapter = dev_ + "/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0";
    fs::create_symlink("../../ttyUSB1", logger);
    fs::create_symlink("../../ttyACM0", adapter);
    fs::create_symlink("../../ttyUSB9", dev_ + "/serial/by-id/usb-gone");  // dangling
    PortMap map(dev_, sys_);
    const std::pair<std::string, std::string> cases[] = {
        {dev_ + "/ttyUSB1", logger},
        {dev_ + "/ttyACM0", adapter},
        {dev_ + "/ttyUSB0", ""},  // no stable name
        {logger, ""},             // already the stable name
        {dev_ + "/ttyUSB9", ""},
    };
    for (const auto& [device, stable] : cases)
        EXPECT_EQ(map.stableName(device), stable) << device;

    // Removing the folder after the map was built shows the answer is not one remembered from
    // construction.
    fs::remove_all(dev_ + "/serial");
    EXPECT_EQ(map.stableName(dev_ + "/ttyUSB1"), "");  // no by-id folder at all
}

// Run pins count down from 256 and skip numbers the configuration already holds: 256 is taken, so
// /dev/pts/7 gets 255 and /dev/pts/8 gets 254; asking again returns the same number, a configured
// path returns its configured number, and clearRunPins frees 255.
TEST_F(PortMapTest, PinsForThisRunCountDownFrom256) {
    PortMap map(dev_, sys_);
    map.setConfigurationPins({{256, "/nonexistent/a"}});
    EXPECT_EQ(map.pinForThisRun("/dev/pts/7"), 255);
    EXPECT_EQ(map.pinForThisRun("/dev/pts/8"), 254);
    EXPECT_EQ(map.pinForThisRun("/dev/pts/7"), 255);      // same path, same number
    EXPECT_EQ(map.pinForThisRun("/nonexistent/a"), 256);  // already pinned by the file
    EXPECT_EQ(map.devicePath(255), "/dev/pts/7");
    map.clearRunPins();
    EXPECT_EQ(map.devicePath(255), "");
}

TEST_F(PortMapTest, RunPinOfAnExistingDeviceListsItUnderThePinOnly) {
    PortMap map(dev_, sys_);
    // With no configuration pins, the first run pin is 256; the device then leaves its scanned
    // slot, so ttyUSB1 moves up to 3 and ttyUSB0 is listed only under 256.
    const int number = map.pinForThisRun(dev_ + "/ttyUSB0");
    EXPECT_EQ(number, 256);
    const Listing expected = {{1, "/dev/ttyS0"},    {2, "/dev/ttyS10"},   {3, "/dev/ttyUSB1"},
                              {4, "/dev/ttyUSB2"},  {5, "/dev/ttyUSB10"}, {6, "/dev/ttyACM0"},
                              {256, "/dev/ttyUSB0"}};
    EXPECT_EQ(listing(map), expected);
}

TEST_F(PortMapTest, UnreadableDevRootLeavesTheListAlone) {
    PortMap map(root_ + "/missing", sys_);
    std::vector<PortEntry> entries = {{5, "kept"}};
    // A dev root that cannot be read makes scan return false and leaves the caller's vector
    // exactly as it was, while ports() stays empty.
    EXPECT_FALSE(map.scan(entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, "kept");
    EXPECT_TRUE(map.ports().empty());
}

TEST(PortMapKeys, ComNumbersOnly) {
    // parsePinKey accepts COM in any letter case followed by a decimal 1..256; zero, numbers above
    // 256, missing digits, trailing characters, signs and leading zeros all give 0.
    const std::pair<const char*, int> cases[] = {
        {"COM7", 7}, {"com12", 12}, {"Com256", 256}, {"COM1", 1},  {"COM0", 0},   {"COM257", 0},
        {"COM", 0},  {"COM7a", 0},  {"LPT1", 0},     {"COM-1", 0}, {"COM0010", 0}};
    for (const auto& [key, number] : cases) {
        EXPECT_EQ(PortMap::parsePinKey(key), number) << key;
    }
}

}  // namespace
}  // namespace durarodi
