// The Windows platform layer under test: wide file names, atomic saves, COM names, the named
// mutex, local time through the C runtime, code page 936, the wake event.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/InstanceLock.h"
#include "platform/LocalTime.h"
#include "platform/MachineMemory.h"
#include "platform/PortMap.h"
#include "platform/SerialDevice.h"
#include "platform/StopRequests.h"
#include "platform/TextCodec.h"
#include "platform/WakeEvent.h"
#include "platform/win32/Win32Text.h"

namespace durarodi {
namespace {

// A fresh folder with a Chinese name under the temporary folder, removed afterwards.
class Win32Files : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t base[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, base), 0u);
        // The process id and the test name keep folders of parallel runs and of different tests
        // apart; the Chinese names exercise the narrow and widen conversions, and makeDirectories
        // creates both levels, returning 0.
        dir_ = narrow(base) + "导出测试-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(makeDirectories(dir_ + "\\子目录"), 0);
    }
    void TearDown() override {
        WIN32_FIND_DATAW entry;
        // The subfolder is emptied and removed on the first pass so dir_ is empty for its own
        // RemoveDirectoryW; DeleteFileW fails on the . and .. entries and on folders, so only
        // files are deleted.
        for (const std::string& sub : {dir_ + "\\子目录", dir_}) {
            const HANDLE find = FindFirstFileW(widen(sub + "\\*").c_str(), &entry);
            if (find != INVALID_HANDLE_VALUE) {
                do {
                    DeleteFileW(widen(sub + "\\" + narrow(entry.cFileName)).c_str());
                } while (FindNextFileW(find, &entry));
                FindClose(find);
            }
            RemoveDirectoryW(widen(sub).c_str());
        }
    }

    // Names in the folder besides "." and "..".
    int entries(const std::string& folder) const {
        WIN32_FIND_DATAW entry;
        int count = 0;
        const HANDLE find = FindFirstFileW(widen(folder + "\\*").c_str(), &entry);
        // A folder that cannot be listed counts as empty.
        if (find == INVALID_HANDLE_VALUE)
            return 0;
        do {
            const std::wstring name = entry.cFileName;
            count += name != L"." && name != L"..";
        } while (FindNextFileW(find, &entry));
        FindClose(find);
        return count;
    }

    std::string read(const std::string& path) const {
        InputFile file;
        PathInfo info;
        // Failures come back as marker strings, so a bad read shows up as a mismatch in EXPECT_EQ;
        // the size comes from inspect, and an empty file skips readAt.
        if (file.open(path) != 0 || file.inspect(info) != 0)
            return "<unreadable>";
        std::string bytes(static_cast<size_t>(info.size), '\0');
        if (!bytes.empty() && !file.readAt(0, bytes.data(), bytes.size()))
            return "<short>";
        return bytes;
    }

    bool save(const std::string& path, const std::string& bytes) const {
        AtomicFile file(path);
        // The steps run in order and stop at the first failure; only a commit reporting
        // Failure::None counts as saved.
        return file.open() == 0 && file.write(bytes.data(), bytes.size()) == 0 &&
               file.commit() == AtomicFile::Failure::None;
    }

    std::string dir_;
};

TEST_F(Win32Files, AtomicSavesCreateAndReplaceUnderChineseNamesAndLeaveNoTemporary) {
    const std::string target = dir_ + "\\子目录\\历史记录.csv";
    ASSERT_TRUE(save(target, "first\r\n"));
    EXPECT_EQ(read(target), "first\r\n");
    // 3 << 20 bytes go through one write call, and after two saves the subfolder holds one entry,
    // so no temporary was left behind.
    ASSERT_TRUE(save(target, std::string(3 << 20, 'x')));  // larger than one write piece
    EXPECT_EQ(read(target).size(), size_t{3} << 20);
    EXPECT_EQ(entries(dir_ + "\\子目录"), 1);
}

TEST_F(Win32Files, AFailedOrAbandonedSaveKeepsTheOldFileAndDeletesItsTemporary) {
    const std::string target = dir_ + "\\数据.qd";
    ASSERT_TRUE(save(target, "old"));
    {
        AtomicFile abandoned(target);
        ASSERT_EQ(abandoned.open(), 0);
        ASSERT_EQ(abandoned.write("new", 3), 0);
        // Before commit, the temporary sits beside the target in the same folder; destroying the
        // object without commit removes it, and the target keeps its old content.
        EXPECT_EQ(entries(dir_), 3);  // the old file, the temporary and the sub-folder
    }  // destroyed without commit
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(dir_), 2);

    // A folder in the target's place cannot be replaced: a create failure, nothing left.
    AtomicFile onFolder(dir_ + "\\子目录");
    ASSERT_EQ(onFolder.open(), 0);
    ASSERT_EQ(onFolder.write("x", 1), 0);
    // Open and write succeed on the temporary, but replacing a folder fails at commit with
    // Failure::Create and a nonzero error, and the temporary is gone again.
    EXPECT_EQ(onFolder.commit(), AtomicFile::Failure::Create);
    EXPECT_NE(onFolder.error(), 0);
    EXPECT_EQ(entries(dir_), 2);

    // A folder that does not exist: the temporary itself cannot be made.
    AtomicFile nowhere(dir_ + "\\没有\\x.txt");
    // With a missing parent folder, open returns ENOENT, and a later commit still reports Create.
    EXPECT_EQ(nowhere.open(), ENOENT);
    EXPECT_EQ(nowhere.commit(), AtomicFile::Failure::Create);
}

TEST_F(Win32Files, InputFilesAndPathsSayWhatIsThere) {
    const std::string file = dir_ + "\\温度.txt";
    ASSERT_TRUE(save(file, "0123456789"));
    PathInfo info;
    EXPECT_EQ(inspectPath(file, info), 0);
    EXPECT_EQ(info.kind, PathKind::Regular);
    EXPECT_EQ(info.size, 10u);
    EXPECT_EQ(inspectPath(dir_ + "\\子目录", info), 0);
    EXPECT_EQ(info.kind, PathKind::Directory);
    EXPECT_EQ(inspectPath(dir_ + "\\缺少.txt", info), ENOENT);
    // An absent name returns ENOENT and sets the kind to Missing.
    EXPECT_EQ(info.kind, PathKind::Missing);

    InputFile input;
    ASSERT_EQ(input.open(file), 0);
    char middle[4] = {};
    ASSERT_TRUE(input.readAt(3, middle, 4));
    EXPECT_EQ(std::string(middle, 4), "3456");
    // readAt succeeds only when every byte is there: offset 8 with 4 bytes reaches past the
    // 10-byte end.
    EXPECT_FALSE(input.readAt(8, middle, 4));  // past the end
    char all[16];
    EXPECT_EQ(input.read(all, sizeof all), 10);
    // read returns the bytes it got, 10, and then 0 at the end of the file.
    EXPECT_EQ(input.read(all, sizeof all), 0);
    InputFile folder;
    // InputFile can open a folder, and inspect reports it as a Directory.
    ASSERT_EQ(folder.open(dir_ + "\\子目录"), 0);
    ASSERT_EQ(folder.inspect(info), 0);
    EXPECT_EQ(info.kind, PathKind::Directory);
    EXPECT_EQ(InputFile().open(dir_ + "\\缺少.txt"), ENOENT);

    EXPECT_TRUE(pathExists(file));
    EXPECT_TRUE(pathWritable(dir_));
    EXPECT_TRUE(pathWritable(file));
    EXPECT_EQ(entries(dir_), 2);  // the writability probe left nothing
    // Creating folders below a regular file fails with ENOTDIR.
    EXPECT_EQ(makeDirectories(file + "\\below"), ENOTDIR);
}

TEST(Win32Paths, DirectoriesOfWindowsPaths) {
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"C:\\a\\b.txt", "C:\\a"}, {"C:\\b.txt", "C:\\"},   {"C:/a/b.txt", "C:/a"},
        {"b.txt", "."},            {"\\b.txt", "\\"},       {"C:b.txt", "C:"},
        {"\\\\server\\share\\x", "\\\\server\\share"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(directoryOf(c.path), c.directory) << c.path;
    EXPECT_TRUE(pathExists(executableDirectory()));
    EXPECT_EQ(pathSeparator(), '\\');
    const char* appData = std::getenv("APPDATA");
    // userConfigurationBase follows APPDATA and is empty when it is unset.
    EXPECT_EQ(userConfigurationBase(), appData == nullptr ? "" : appData);
}

TEST(Win32Ports, ComNumbersAreNativeAndPinsWin) {
    PortMap map;
    // Without a scan, number n maps straight to \\.\COMn for 1..256; 0 and 257 give an empty path.
    EXPECT_EQ(map.devicePath(7), "\\\\.\\COM7");
    EXPECT_EQ(map.devicePath(256), "\\\\.\\COM256");
    EXPECT_EQ(map.devicePath(0), "");
    EXPECT_EQ(map.devicePath(257), "");
    // Pin 7 points at COM12, so the scan lists number 7 once and never lists COM12 under its own
    // number 12.
    map.setConfigurationPins({{7, "\\\\.\\COM12"}});
    EXPECT_EQ(map.devicePath(7), "\\\\.\\COM12");
    std::vector<PortEntry> ports;
    ASSERT_TRUE(map.scan(ports));
    int pinned = 0;
    for (const PortEntry& entry : ports) {
        EXPECT_FALSE(entry.number == 12 && entry.path == "\\\\.\\COM12")
            << "a pinned port is not listed twice";
        pinned += entry.number == 7;
    }
    EXPECT_EQ(pinned, 1);
}

TEST(Win32Serial, OpenFailuresSayWhy) {
    SerialDevice device;
    // COM219 is taken to be absent and gives ENOENT; the closed device then answers 0 and refuses
    // configure.
    EXPECT_FALSE(device.open("\\\\.\\COM219"));
    EXPECT_EQ(device.lastError(), ENOENT);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.bytesQueued(), 0);
    uint8_t byte = 0;
    EXPECT_EQ(device.read(&byte, 1), 0);
    EXPECT_FALSE(device.configure(115200, 'n', 8, 1));
    // On Windows the ENOTTY text speaks of a serial port rather than a serial device.
    EXPECT_EQ(serialErrorText(ENOTTY), "not a serial port");
}

TEST(Win32InstanceLock, ASecondHolderOfTheNamedMutexIsRefusedUntilTheFirstLetsGo) {
    // The mutex lives in the Local namespace and carries the process id, so parallel runs do not
    // share it.
    const std::string name = "Local\\DURarodi-test-" + std::to_string(GetCurrentProcessId());
    InstanceLock first(name);
    InstanceLock second(name);
    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(second.lastError(), EWOULDBLOCK);
    first.release();
    EXPECT_TRUE(second.acquire());
    // On Windows the default lock is a mutex name, not a file path.
    EXPECT_EQ(InstanceLock::defaultPath("DURarodi"), "Local\\DURarodi");
}

TEST(Win32LocalTime, TheCRuntimeGivesTheSameCalendarAsLinux) {
    // CST-8 is a POSIX TZ string for UTC+8, so 2024-05-01 08:00 local is 00:00 UTC, 1714521600;
    // adding 3661 seconds gives 09:01:01, and month 13 of 2023 normalises to January 2024.
    _putenv_s("TZ", "CST-8");
    _tzset();
    EXPECT_EQ(makeLocalTime(2024, 5, 1, 8, 0, 0), 1714521600);
    EXPECT_EQ(makeLocalTime(2023, 13, 1, 8, 0, 0), makeLocalTime(2024, 1, 1, 8, 0, 0));
    EXPECT_EQ(formatDateTime(1714521600), "2024-05-01 08:00:00");
    EXPECT_EQ(formatTimeOfDay(1714521600 + 3661), "09:01:01");
    EXPECT_EQ(asctimeText(1714521600), "Wed May  1 08:00:00 2024");
    std::tm fields{};
    // -5,000,000,000,000 seconds cannot be split into calendar fields, so the formatted text is
    // all zeros.
    EXPECT_FALSE(splitLocalTime(-5'000'000'000'000LL, fields));
    EXPECT_EQ(formatDateTime(-5'000'000'000'000LL), "0-00-00 00:00:00");
}

TEST(Win32TextCodec, CodePage936BothWays) {
    // In code page 936, 0x80 is the euro sign; a lead byte at the end, or one followed by 0x7F,
    // becomes ?, and 0x7F is kept as its own character.
    EXPECT_EQ(gbkToUtf8("\x80", 1), "€");
    EXPECT_EQ(gbkToUtf8("A\xD6", 2), "A?");          // a lead byte cut off
    EXPECT_EQ(gbkToUtf8("\xD6\x7F" "B", 3), "?\x7F" "B");  // not a trail byte
    EXPECT_EQ(utf8ToGbk("温度😀"), "\xCE\xC2\xB6\xC8?");
    EXPECT_EQ(utf8ToGbk("a\xFF" "b"), "a?b");
    // With a 3-byte limit only the first 2-byte character fits, so the output never holds half a
    // character.
    EXPECT_EQ(utf8ToGbk("中文", 3), "\xD6\xD0");  // never half a character
}

TEST(Win32Machine, MemoryAndStopRequests) {
    // 1 << 24 is 16 MiB, a floor any machine running the tests exceeds.
    EXPECT_GT(machineMemoryBytes(), uint64_t{1} << 24);
    holdStopRequests();
    // After holdStopRequests, a short wait with no request arriving returns 0.
    EXPECT_EQ(waitForStopRequest(10), 0);
}

TEST(Win32WakeEvent, ASignalEndsAWaitAndNoLineIsUnusable) {
    WakeEvent event;
    ASSERT_TRUE(event.usable());
    // kNoLine leaves nothing to wait on, so the wait reports Unusable at once.
    EXPECT_EQ(event.waitReadable(kNoLine, 10), ReadableWait::Unusable);
    const HANDLE notAPort = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    event.signal();
    // A pending signal ends the wait as Woken even on a handle that is no COM port, and the long
    // limit shows it returned because of the signal, not a timeout.
    EXPECT_EQ(event.waitReadable(reinterpret_cast<LineHandle>(notAPort), 30'000),
              ReadableWait::Woken);
    event.reset();
    EXPECT_EQ(event.waitReadable(reinterpret_cast<LineHandle>(notAPort), 30'000),
              ReadableWait::Unusable);  // WaitCommEvent refuses what is no COM port
    CloseHandle(notAPort);
}

}  // namespace
}  // namespace durarodi
