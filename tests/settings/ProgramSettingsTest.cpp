// Program settings: configuration keys and defaults, colours, write-back, ports, the singleton.
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PortMap.h"
#include "settings/IniFile.h"

namespace durarodi {
namespace {

namespace fs = std::filesystem;

// Each test gets a private directory named after the program's file. TearDown resets the global
// port map to the real /dev and /sys and clears both pin sets, because portMap() is shared by
// every test in the process.
class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/settings-test-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        path_ = dir_ + "/" + kConfigFileName;
    }
    void TearDown() override {
        portMap().setRoots("/dev", "/sys");
        portMap().setConfigurationPins({});
        portMap().clearRunPins();
        fs::remove_all(dir_);
    }

    void put(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    std::string contents() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        return data.str();
    }
    // A fake device tree with ttyUSB0 and ttyACM3; the global port map looks at it.
    void fakeDevices() const {
        fs::create_directories(dir_ + "/dev");
        fs::create_directories(dir_ + "/sys");
        // Each fake device is a one-byte regular file named like a serial device.
        std::ofstream(dir_ + "/dev/ttyUSB0").put('\0');
        std::ofstream(dir_ + "/dev/ttyACM3").put('\0');
        // From here the global port map looks inside the test directory until TearDown restores
        // the real roots.
        portMap().setRoots(dir_ + "/dev", dir_ + "/sys");
    }

    std::string dir_;
    std::string path_;
};

TEST_F(ProgramSettingsTest, FreshObjectBeforeReading) {
    ProgramSettings s;
    // Before reading, the colours hold 0x808080. After readConfiguration finds no file they are 0.
    EXPECT_EQ(s.mainBackground, 0x808080u);
    EXPECT_EQ(s.realTimeInterval, 60);
    EXPECT_EQ(s.autoPortSearch, 0);
    EXPECT_TRUE(s.foundPorts.empty());
}

TEST_F(ProgramSettingsTest, DefaultsWithoutAFile) {
    ProgramSettings s;
    // The path holds no file, so every field takes its default, and configPath still records the
    // path.
    s.readConfiguration(path_);
    EXPECT_EQ(s.skinPath, "SkinConfig");
    EXPECT_EQ(s.mainBackground, 0u);
    EXPECT_EQ(s.dialogBackground, 0u);
    EXPECT_EQ(s.portNumber, 0);
    EXPECT_EQ(s.autoPortSearch, 0);
    EXPECT_EQ(s.realTimeInterval, 60);
    EXPECT_EQ(s.temperatureType, 17);
    EXPECT_EQ(s.downloadFirstWaitMs, 300);
    EXPECT_EQ(s.baudRate, 115200);
    EXPECT_EQ(s.parity, 'n');
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.stopBits, 1);
    EXPECT_EQ(s.attemptLimit, 3);
    EXPECT_EQ(s.configPath, path_);
    EXPECT_TRUE(s.foundPorts.empty());
    EXPECT_FALSE(s.lineSettings().fastLink);  // the protocol's own pacing unless asked for
    EXPECT_EQ(s.lastFolder, "");
    // Reading only looks. The file is created later by the first write that succeeds.
    EXPECT_FALSE(fs::exists(path_));  // reading never creates the file
}

TEST_F(ProgramSettingsTest, EveryKeyIsRead) {
    put("[Skin_Info]\nSkin_Path=Blue\n"
        "[Main_Info]\nMain_Bk_Color=10,20,30\nDialog_Bk_Color=200,100,50\n"
        "[Com_Parameter]\nCom_Port=5\n"
        "[System]\nSystem_Auto_Search=0\nSystem_Download_Timeout=450\n"
        "[Real_time]\nReal_Interval=15\n"
        "[Config]\nTemperature_Type=170\n");
    ProgramSettings s;
    s.readConfiguration(path_);
    EXPECT_EQ(s.skinPath, "Blue");
    // Red goes in the low byte: 10 | 20 << 8 | 30 << 16 is 0x1E140A.
    EXPECT_EQ(s.mainBackground, 10u | 20u << 8 | 30u << 16);
    EXPECT_EQ(s.dialogBackground, 200u | 100u << 8 | 50u << 16);
    EXPECT_EQ(s.portNumber, 5);
    EXPECT_EQ(s.downloadFirstWaitMs, 450);
    EXPECT_EQ(s.realTimeInterval, 15);
    EXPECT_EQ(s.temperatureType, 170);

    // Only the port number comes from the file. Speed, parity, bits and attempts keep their
    // defaults, since the file sets none of them.
    const LineSettings line = s.lineSettings();
    EXPECT_EQ(line.portNumber, 5);
    EXPECT_EQ(line.baudRate, 115200);
    EXPECT_EQ(line.parity, 'n');
    EXPECT_EQ(line.dataBits, 8);
    EXPECT_EQ(line.stopBits, 1);
    EXPECT_EQ(line.attemptLimit, 3);
}

TEST(ColourText, ParsedAsRedGreenBlue) {
    // Worked values. "0,128,255" gives 0 | 128 << 8 | 255 << 16 = 0xFF8000. "300,256,511" keeps
    // low bytes 0x2C, 0 and 0xFF, giving 0xFF002C. -1 has the low byte 0xFF. A fourth field is
    // ignored. With no comma even red stays 0.
    const std::pair<const char*, Colour> cases[] = {
        {"0,128,255", 0xFF8000},  // red 0, green 128, blue 255
        {"12,34", 12},            // one comma: red only
        {"255", 0},               // no comma
        {"", 0},
        {"255,0,0", 0x0000FF},
        {"300,256,511", 0xFF002C},  // each cut to its low byte
        {" 7, 8 ,9x", 0x090807},    // leading blanks and trailing junk as atoi reads them
        {"a,b,c", 0},
        {"-1,0,0", 0xFF},
        {"1,2,3,4", 0x030201},
        {",,", 0},
    };
    for (const auto& [text, colour] : cases) {
        EXPECT_EQ(parseColourText(text), colour) << text;
    }
}

TEST_F(ProgramSettingsTest, WritingOneKeyKeepsEveryOtherLine) {
    const std::string original =
        "; DURarodi\r\n[Com_Parameter]\r\nCom_Port=3\r\n\r\n"
        "[Real_time]\r\nReal_Interval=60\r\n; seconds\r\n"
        "[Config]\r\nTemperature_Type=17\r\n";
    struct Case {
        ConfigKey which;
        std::string after;
    };
    // Three values change in memory, but only the key named is written, so only that line differs.
    // The casts to 0 and 4 give keys the known lambda does not list: nothing is written, a reason
    // is given, and the file stays as it was.
    const Case cases[] = {
        {ConfigKey::ComPort,
         "; DURarodi\r\n[Com_Parameter]\r\nCom_Port=12\r\n\r\n"
         "[Real_time]\r\nReal_Interval=60\r\n; seconds\r\n"
         "[Config]\r\nTemperature_Type=17\r\n"},
        {ConfigKey::RealInterval,
         "; DURarodi\r\n[Com_Parameter]\r\nCom_Port=3\r\n\r\n"
         "[Real_time]\r\nReal_Interval=-5\r\n; seconds\r\n"
         "[Config]\r\nTemperature_Type=17\r\n"},
        {ConfigKey::TemperatureType,
         "; DURarodi\r\n[Com_Parameter]\r\nCom_Port=3\r\n\r\n"
         "[Real_time]\r\nReal_Interval=60\r\n; seconds\r\n"
         "[Config]\r\nTemperature_Type=170\r\n"},
        {static_cast<ConfigKey>(4), original},
        {static_cast<ConfigKey>(0), original},
    };
    const auto known = [](ConfigKey which) {
        return which == ConfigKey::ComPort || which == ConfigKey::RealInterval ||
               which == ConfigKey::TemperatureType;
    };
    for (const Case& c : cases) {
        // Each case restores the original file and reads it again, so an earlier case's write
        // cannot show through.
        put(original);
        ProgramSettings s;
        s.readConfiguration(path_);
        s.portNumber = 12;
        s.realTimeInterval = -5;
        s.temperatureType = 170;
        const ConfigWrite result = s.writeConfiguration(c.which);
        EXPECT_EQ(result.written, known(c.which)) << static_cast<int>(c.which);
        // A reason is given exactly when nothing was written.
        EXPECT_EQ(result.reason.empty(), known(c.which)) << result.reason;
        EXPECT_EQ(contents(), c.after) << static_cast<int>(c.which);
    }
}

TEST_F(ProgramSettingsTest, WritingWithoutAFileCreatesIt) {
    ProgramSettings s;
    s.readConfiguration(path_);
    s.realTimeInterval = 30;
    EXPECT_TRUE(s.writeConfiguration(ConfigKey::RealInterval).written);
    // A file made from nothing uses "\n" endings and holds only the one section and key.
    EXPECT_EQ(contents(), "[Real_time]\nReal_Interval=30\n");
    ProgramSettings again;
    again.readConfiguration(path_);
    EXPECT_EQ(again.realTimeInterval, 30);
}

// Places the file cannot be saved in, even by root: a failed write says why, changes nothing on
// disk, leaves no temporary file behind and keeps the value in memory.
TEST_F(ProgramSettingsTest, AFailedWriteSaysWhyAndLeavesEverythingAsItWas) {
    const std::string original = "[Com_Parameter]\nCom_Port=3\n";
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        // The configuration directory is a regular file.
        {"directory is a file", dir_ + "/blocker/" + kConfigFileName, "Not a directory"},
        {"deeper below a file", dir_ + "/blocker/sub/" + kConfigFileName, "Not a directory"},
        // Refused at start-up: the path names a directory, or a file too large to be ours.
        {"path is a directory", dir_ + "/folder", "not a regular file"},
        {"file too large", dir_ + "/huge.ini", "larger than 1 MiB"},
        // The file is missing, so reading passes, but no file can have that name.
        {"name too long", dir_ + "/" + std::string(256, 'c'), "File name too long"},
        {"nothing read", "", "no configuration file was read"},
    };
    // blocker holds the original text, so it can be checked unchanged at the end.
    std::ofstream(dir_ + "/blocker") << original;
    fs::create_directory(dir_ + "/folder");
    // One byte over kSizeLimit, so readConfiguration refuses it.
    std::ofstream(dir_ + "/huge.ini") << std::string(IniFile::kSizeLimit + 1, ';');
    for (const Case& c : cases) {
        ProgramSettings s;
        if (!c.path.empty())
            s.readConfiguration(c.path);
        // Every case tries all three keys, setting portNumber to 9 first. The value must stay 9 in
        // memory after each failure.
        for (ConfigKey which :
             {ConfigKey::ComPort, ConfigKey::RealInterval, ConfigKey::TemperatureType}) {
            s.portNumber = 9;
            const ConfigWrite result = s.writeConfiguration(which);
            EXPECT_FALSE(result.written) << c.name;
            EXPECT_EQ(result.reason, c.reason) << c.name << " key " << static_cast<int>(which);
            EXPECT_EQ(s.portNumber, 9) << c.name;
        }
    }
    // The refused file and directory keep their size and contents.
    EXPECT_EQ(fs::file_size(dir_ + "/huge.ini"), IniFile::kSizeLimit + 1);
    EXPECT_TRUE(fs::is_empty(dir_ + "/folder"));
    std::ifstream blocker(dir_ + "/blocker");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(blocker), {}), original);
    // Only the three entries made above may remain in the directory.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"blocker", "folder", "huge.ini"}))
        << "no temporary file is left behind";
}

TEST_F(ProgramSettingsTest, FastLinkOnlyForTheValueOne) {
    // Only the value 1 turns the fast link on, and surrounding blanks are dropped first. Empty, 0,
    // 2 or a missing key leave it off.
    const std::pair<const char*, bool> cases[] = {
        {"System_Fast_Link=1\n", true},   {"System_Fast_Link=0\n", false},
        {"System_Fast_Link=2\n", false},  {"System_Fast_Link=\n", false},
        {"System_Fast_Link= 1 \n", true}, {"", false},
    };
    for (const auto& [line, fast] : cases) {
        put(std::string("[System]\n") + line);
        ProgramSettings s;
        s.readConfiguration(path_);
        EXPECT_EQ(s.lineSettings().fastLink, fast) << line;
    }
}

TEST_F(ProgramSettingsTest, LastFolderIsWrittenInPlaceAndReadBack) {
    put("[Com_Parameter]\nCom_Port=3\n[System]\nSystem_Auto_Search=0\n");
    ProgramSettings s;
    s.readConfiguration(path_);
    // rememberFolder sets lastFolder and writes System_Last_Folder at once, after [System]'s last
    // key. The UTF-8 path reads back unchanged, and the other keys stay as they were.
    s.rememberFolder("/home/user/数据/冷库");
    EXPECT_EQ(s.lastFolder, "/home/user/数据/冷库");
    EXPECT_EQ(contents(),
              "[Com_Parameter]\nCom_Port=3\n[System]\nSystem_Auto_Search=0\n"
              "System_Last_Folder=/home/user/数据/冷库\n");
    ProgramSettings again;
    again.readConfiguration(path_);
    EXPECT_EQ(again.lastFolder, "/home/user/数据/冷库");
    EXPECT_EQ(again.portNumber, 3);
}

TEST_F(ProgramSettingsTest, AutomaticSearchEnumeratesAtReadTime) {
    fakeDevices();
    put("[System]\nSystem_Auto_Search=1\n");
    ProgramSettings s;
    // The two fake devices are expected to be numbered 1 and 2.
    s.readConfiguration(path_);
    EXPECT_EQ(s.foundPorts, (std::vector<int>{1, 2}));

    // 2 is read as no search, so foundPorts stays empty.
    put("[System]\nSystem_Auto_Search=2\n");  // only 1 means search
    ProgramSettings other;
    other.readConfiguration(path_);
    EXPECT_TRUE(other.foundPorts.empty());
}

TEST_F(ProgramSettingsTest, PinsFromTheFileNumberDevices) {
    fakeDevices();
    // [Com_Devices] pins COM7 to ttyACM3. The COM300 and BAD entries add no port to the found
    // list.
    put("[Com_Parameter]\nCom_Port=7\n"
        "[Com_Devices]\nCOM7=" +
        dir_ + "/dev/ttyACM3\nCOM300=/dev/x\nBAD=/dev/y\n");
    ProgramSettings s;
    s.readConfiguration(path_);
    // No search was asked for, yet the pinned Com_Port resolves.
    EXPECT_TRUE(s.foundPorts.empty());
    EXPECT_EQ(portMap().devicePath(7), dir_ + "/dev/ttyACM3");
    // Enumerating later numbers ttyUSB0 as 1, while ttyACM3 keeps its pinned 7.
    s.enumeratePorts();
    EXPECT_EQ(s.foundPorts, (std::vector<int>{1, 7}));
    EXPECT_EQ(portMap().devicePath(1), dir_ + "/dev/ttyUSB0");
}

TEST_F(ProgramSettingsTest, UnreadableDeviceDirectoryKeepsTheFoundPorts) {
    // The device directory does not exist, so enumeratePorts keeps the earlier list exactly, order
    // included.
    portMap().setRoots(dir_ + "/no-dev", dir_ + "/sys");
    ProgramSettings s;
    s.foundPorts = {4, 2};
    s.enumeratePorts();
    EXPECT_EQ(s.foundPorts, (std::vector<int>{4, 2}));
}

class ConfigurationPathTest : public ProgramSettingsTest {
protected:
    void SetUp() override {
        ProgramSettingsTest::SetUp();
        // These tests change the process environment. Both variables are saved here and restored,
        // or unset again, in TearDown.
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(
                name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        ProgramSettingsTest::TearDown();
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ConfigurationPathTest, BesideTheExecutableWhenWritableOrPresent) {
    // dir_ is writable, so the file belongs beside it, and a trailing slash gives the same path.
    EXPECT_EQ(configurationPath(dir_), path_);
    EXPECT_EQ(configurationPath(dir_ + "/"), path_);
}

TEST_F(ConfigurationPathTest, UserConfigDirectoryOtherwise) {
    // An absolute XDG_CONFIG_HOME takes "DURarodi/" plus the file name. A relative one is ignored,
    // and so is an unset one, in favour of HOME's ".config".
    const std::string missing = dir_ + "/not-there";  // neither writable nor holding the file
    setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
    EXPECT_EQ(configurationPath(missing), std::string("/home/u/.cfg/DURarodi/") + kConfigFileName);
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(configurationPath(missing),
              std::string("/home/u/.config/DURarodi/") + kConfigFileName);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(configurationPath(missing),
              std::string("/home/u/.config/DURarodi/") + kConfigFileName);
}

TEST_F(ConfigurationPathTest, ShippedReadOnlyFileSendsTheUserToTheirOwnCopy) {
    // As root every file is writable, so the read-only case cannot arise.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file, so no file is read-only for this process";
    put("[Com_Parameter]\nCom_Port=2\n");
    // A read-only file beside the program sends the path to the user directory. Making it writable
    // again brings the path back beside the program.
    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::remove);
    setenv("XDG_CONFIG_HOME", (dir_ + "/cfg").c_str(), 1);
    EXPECT_EQ(configurationPath(dir_), dir_ + "/cfg/DURarodi/" + kConfigFileName);
    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(configurationPath(dir_), path_);
}

TEST_F(ConfigurationPathTest, SeedingCopiesTheShippedDefaultsOnce) {
    const std::string shipped = "[Main_Info]\nMain_Bk_Color=214,224,238\n";
    put(shipped);
    const std::string user = dir_ + "/cfg/DURarodi/" + kConfigFileName;
    // The user's directories do not exist yet. Seeding copies the shipped file there, and a
    // trailing slash on the source directory is accepted.
    ASSERT_TRUE(seedConfiguration(user, dir_ + "/"));
    ProgramSettings s;
    s.readConfiguration(user);
    EXPECT_EQ(s.mainBackground, 214u | 224u << 8 | 238u << 16);
    s.portNumber = 4;
    ASSERT_TRUE(s.writeConfiguration(ConfigKey::ComPort).written);

    // The user's file exists now: a second start keeps it as it is.
    ASSERT_TRUE(seedConfiguration(user, dir_));
    ProgramSettings again;
    again.readConfiguration(user);
    EXPECT_EQ(again.portNumber, 4);
    EXPECT_EQ(contents(), shipped);  // the shipped file is never written
    EXPECT_FALSE(fs::exists(user + ".new"));
}

TEST_F(ConfigurationPathTest, NothingToSeedFromOrTheSameFile) {
    const std::string user = dir_ + "/cfg/" + kConfigFileName;
    // With no shipped file there is nothing to copy: it returns false and creates nothing.
    EXPECT_FALSE(seedConfiguration(user, dir_));  // no shipped file
    EXPECT_FALSE(fs::exists(user));
    // Here the user path is the shipped path itself and the file is missing, so this also returns
    // false.
    EXPECT_FALSE(seedConfiguration(path_, dir_));  // beside and missing: nothing to copy
}

TEST(SettingsObject, OneObjectForAllThreadsUntilDestroyed) {
    // Starts with no object, so eight threads race to build it and must all get the same address.
    destroySettings();
    std::vector<ProgramSettings*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &settings(); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(std::set<ProgramSettings*>(seen.begin(), seen.end()).size(), 1u);

    // After destroySettings the next call builds a fresh object, whose portNumber is 0 again. The
    // last call leaves no object for later tests.
    settings().portNumber = 9;
    destroySettings();
    EXPECT_EQ(settings().portNumber, 0);  // a fresh object
    destroySettings();
}

}  // namespace
}  // namespace durarodi
