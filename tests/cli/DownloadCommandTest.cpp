// `durarodi-cli download` against the emulated logger: the three output formats, what the record
// file holds, the empty logger, failure reasons, usage errors, and a download stopped by a signal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliProcess.h"
#include "device/Commands.h"
#include "device/DeviceParameterBlock.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerState.h"
#include "emulator/LoggerStateFile.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"

namespace durarodi {
namespace {

using namespace std::chrono_literals;
using testing_support::CliChild;
using testing_support::CliResult;
using testing_support::runCli;
namespace fs = std::filesystem;

// These are the two Chinese messages the failure cases compare against, in front of the English
// reason.
constexpr const char* kConnectFailed = "设备联机失败，请检查通信情况";
constexpr const char* kDownloadFailed = "数据下载失败";

// Two channels (1 and 3), 150 minute records in 3 blocks ending 2024-05-01 18:00, five minutes
// missing after record 70, ERR readings on both channels; no time passes in the logger.
constexpr const char* kLoggerText = R"([logger]
base = blank
user_name = 三号库
title = 冷藏
record_mode = 1
work_state = 1
start_mode = 1
stop_mode = 1
display_refresh = 1
record_interval = 60
channel_mask = 0x05
start_time = 2024-05-01 15:00:00
capacity = 500
model = TH-2CH-01
serial_number = B7654321
firmware_version = 12
accumulate = off

[channel1]
type = 1
unit = 1
range = -40, 85
alarm = on
alarm_limits = -12.5, 8
curve = 4.5, 3, 14, 0.4

[channel3]
type = 2
unit = 4
range = 0, 100
alarm = off
alarm_limits = 20, 90
curve = 62, 9, 5, 1.5

[history]
generate = 150
end = 2024-05-01 18:00:00
gap = 70, 5
err = 12, 1
err = 71, 3
err = 140, 1
err = 140, 3
)";

// A fresh directory per test, removed afterwards.
class Scratch {
public:
    // The directory comes from mkdtemp on the pattern, so tests running side by side do not share
    // files.
    Scratch() {
        std::string pattern = ::testing::TempDir() + "/cli-download-XXXXXX";
        dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Scratch() {
        // Errors from the recursive removal are ignored so that the destructor cannot throw.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name)) << text;
        return path(name);
    }
    // Names of the files in the directory, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

std::string readBytes(const std::string& path) {
    // The file is read in binary so the CRLF line ends stay as written.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string withoutFirstLine(const std::string& text) {
    // Everything up to the first CRLF, including the line that carries the save time, is dropped.
    // Text without a CRLF gives an empty string, which the download test guards against.
    const size_t end = text.find("\r\n");
    return end == std::string::npos ? std::string() : text.substr(end + 2);
}

LoggerState parseState(const std::string& text) {
    LoggerState state;
    std::string error;
    // The current time is passed in as the parse's "now". On a parse failure the test is marked
    // failed, but a default-filled state is still returned.
    EXPECT_TRUE(parseLoggerState(text, static_cast<int64_t>(std::time(nullptr)), state, error))
        << error;
    return state;
}

// `durarodi-cli emulate` in the background, stopped with SIGINT at the end.
class EmulateProcess {
public:
    // The lambda prepends "emulate" so the child is built with the full argument list. The
    // emulator's first stdout line, its device path, is awaited for up to 5 s and stays empty if
    // it never comes.
    explicit EmulateProcess(std::vector<std::string> arguments)
        : child_([&] {
              arguments.insert(arguments.begin(), "emulate");
              return arguments;
          }()) {
        path_ = child_.firstLine(5000ms);
    }
    ~EmulateProcess() {
        // The process is stopped with SIGINT when the object leaves scope, and it must exit 0. A
        // crash of the emulator therefore fails the test too.
        child_.signal(SIGINT);
        EXPECT_EQ(child_.finish().exitCode, 0);
    }
    const std::string& path() const { return path_; }

private:
    CliChild child_;
    std::string path_;
};

// The device and a configuration file that does not exist (the program's defaults).
std::vector<std::string> downloadArguments(const std::string& device, const std::string& output,
                                           const Scratch& scratch) {
    // none.ini is never written, so the download runs with the program's defaults.
    return {"download", "--device", device, "-o", output, "--config", scratch.path("none.ini")};
}

TEST(DownloadCommand, WritesEachFormatAndTheRecordFileHoldsWhatTheLoggerHolds) {
    Scratch scratch;
    const LoggerState logger = parseState(kLoggerText);
    ASSERT_EQ(logger.history.size(), 150u);
    EmulateProcess emulator({"--state", scratch.write("logger.ini", kLoggerText)});
    ASSERT_FALSE(emulator.path().empty());

    // One emulator serves all three downloads, and the extension of -o picks the format. The 150
    // records come in 3 blocks, so progress is printed after blocks 1 and 2 and the last block
    // ends with the completion message.
    for (const char* name : {"all.qd", "all.csv", "all.txt"}) {
        const CliResult result =
            runCli(downloadArguments(emulator.path(), scratch.path(name), scratch));
        ASSERT_EQ(result.exitCode, 0) << name << "\n" << result.err;
        EXPECT_EQ(result.err,
                  "数据开始下载\n数据下载进度：33.3%\n数据下载进度：66.7%\n下载完毕，初始化中\n")
            << name;
        EXPECT_TRUE(result.out.empty()) << name;
    }
    // Only the three outputs and the state file are left in the directory, with no temporaries.
    EXPECT_EQ(scratch.files(),
              (std::vector<std::string>{"all.csv", "all.qd", "all.txt", "logger.ini"}));

    HistoryStore store;
    DeviceParameterBlock params{};
    ASSERT_EQ(openRecordFile(scratch.path("all.qd"), store, params), OpenStatus::Opened);
    EXPECT_EQ(std::string(params.serialNumber, 8), "B7654321");
    EXPECT_EQ(params.channelCount, 2);
    EXPECT_EQ(capacityOf(params), 500);
    EXPECT_EQ(userNameText(params), "三号库");
    ASSERT_EQ(store.sampleCount, 150);
    ASSERT_EQ(store.channels.size(), 2u);
    // Channel numbers in the record file start at zero: logger channels 1 and 3 become 0 and 2.
    EXPECT_EQ(store.channels[0].channelNumber, 0);
    EXPECT_EQ(store.channels[1].channelNumber, 2);
    const int loggerChannel[] = {0, 2};
    for (size_t r = 0; r < logger.history.size(); ++r) {
        const HistoryRecord& record = logger.history[r];
        ASSERT_EQ(store.sampleTimes[r], loggerTimeToTime(record.time)) << "row " << r;
        for (size_t j = 0; j < 2; ++j) {
            const uint16_t raw = record.raw[static_cast<size_t>(loggerChannel[j])];
            // A raw reading is a signed 16-bit count of tenths, except the ERR marker, which maps
            // to kErrValue.
            const double expected =
                raw == kErrReading ? kErrValue : static_cast<int16_t>(raw) / 10.0;
            ASSERT_EQ(store.channels[j].samples[r], expected) << "row " << r << " channel " << j;
        }
    }
    // The row after the five missing minutes starts a new stretch.
    EXPECT_EQ(store.breakpoints, std::vector<int>{71});
    // 6 minutes is the normal 60 s step plus the 5 missing minutes.
    EXPECT_EQ(store.sampleTimes[71] - store.sampleTimes[70], 6 * 60);
    EXPECT_EQ(store.channels[0].samples[12], kErrValue);
    EXPECT_EQ(store.channels[1].samples[71], kErrValue);
    // Each channel has two ERR rows out of 150: channel 1 at rows 12 and 140, channel 3 at rows 71
    // and 140.
    EXPECT_EQ(store.channels[0].validCount, 148);
    EXPECT_EQ(store.channels[1].validCount, 148);
    // The y-axis limits start at the range.
    EXPECT_EQ(store.channels[0].displayUpper, 85.0);
    EXPECT_EQ(store.channels[1].displayLower, 0.0);

    // The record file exported again equals the download in every line but the save time.
    const std::string csv = readBytes(scratch.path("all.csv"));
    const std::string txt = readBytes(scratch.path("all.txt"));
    for (const char* name : {"again.csv", "again.txt"}) {
        const CliResult result = runCli({"export", scratch.path("all.qd"), "-o", scratch.path(name),
                                         "--config", scratch.path("none.ini")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(result.err.empty()) << result.err;
    }
    // Without this check, two files lacking a CRLF would compare equal as empty strings.
    ASSERT_FALSE(withoutFirstLine(csv).empty());
    EXPECT_EQ(withoutFirstLine(readBytes(scratch.path("again.csv"))), withoutFirstLine(csv));
    EXPECT_EQ(withoutFirstLine(readBytes(scratch.path("again.txt"))), withoutFirstLine(txt));
    // Every row is there, the ERR readings too (the row lines are plain ASCII).
    EXPECT_NE(csv.find(",150,"), std::string::npos);
    EXPECT_NE(csv.find("\r\n140,2024-05-01 17:51:00,ERR,ERR\r\n"), std::string::npos);
    // The last row, 149, falls at the end time 18:00. Row 140 sits 9 one-minute steps earlier, at
    // 17:51, since the gap lies before it.
    EXPECT_NE(csv.find("\r\n149,2024-05-01 18:00:00,"), std::string::npos);
}

TEST(DownloadCommand, ALoggerWithoutRecordsGivesARecordFileWithoutRows) {
    Scratch scratch;
    std::string text = kLoggerText;
    // 14 is the length of "generate = 150".
    text.replace(text.find("generate = 150"), 14, "generate = 0");
    // Erasing from "gap = " to the end drops the gap and every err line, since none of them fit a
    // logger with no records.
    text.erase(text.find("gap = "));
    EmulateProcess emulator({"--state", scratch.write("logger.ini", text)});

    const CliResult qd =
        runCli(downloadArguments(emulator.path(), scratch.path("empty.qd"), scratch));
    EXPECT_EQ(qd.exitCode, 0) << qd.err;
    // With no records there is no block to report, so only the start message appears.
    EXPECT_EQ(qd.err, "数据开始下载\n");
    EXPECT_EQ(fs::file_size(scratch.path("empty.qd")), recordFileSize(0, 2, 0));
    HistoryStore store;
    DeviceParameterBlock params{};
    ASSERT_EQ(openRecordFile(scratch.path("empty.qd"), store, params), OpenStatus::Opened);
    EXPECT_EQ(store.sampleCount, 0);
    EXPECT_EQ(store.channels.size(), 2u);

    // The text exports have no form for a record set without rows.
    const CliResult csv =
        runCli(downloadArguments(emulator.path(), scratch.path("empty.csv"), scratch));
    EXPECT_EQ(csv.exitCode, 2);
    // This is a prefix check: the message must stand at the very start of stderr, followed by the
    // reason.
    EXPECT_EQ(csv.err.rfind("数据开始下载\n无有效数据保存\n", 0), 0u) << csv.err;
    EXPECT_FALSE(fs::exists(scratch.path("empty.csv")));
}

// Each failure prints the program's message and a reason, exits 2 and writes no file.
TEST(DownloadCommand, FailuresSayWhyAndLeaveNoFile) {
    struct Case {
        const char* name;
        const char* fault;     // the emulator's fault rule, if any
        const char* capacity;  // replaces "capacity = 500", if set
        std::string err;       // "PATH" stands for the emulator's device path
    };
    const std::string started = "数据开始下载\n";
    const std::string failed = started + kDownloadFailed + "\n";
    // Faults are named as kind, then optionally the command code, then the block it applies from
    // ("2+" for block 2 onward). The progress lines show how far the download got before the
    // failure.
    const Case cases[] = {
        {"silent logger", "no-answer", nullptr,
         kConnectFailed + std::string("\nno answer to read parameter block (PATH)\n")},
        {"count refused", "error-bit:0x19", nullptr,
         failed + "bad answer to read history block count (PATH)\n"},
        {"block 2 silent", "no-answer:0x1A:2+", nullptr,
         started + "数据下载进度：33.3%\n" + kDownloadFailed +
             "\nblock 2 of 3: no answer to read history block (PATH)\n"},
        {"block 3 garbled", "wrong-checksum:0x1A:3+", nullptr,
         started + "数据下载进度：33.3%\n数据下载进度：66.7%\n" + kDownloadFailed +
             "\nblock 3 of 3: bad answer to read history block (PATH)\n"},
        {"no capacity", nullptr, "capacity = 0",
         failed + "the logger reports a storage capacity of 0\n"},
    };
    for (const Case& c : cases) {
        // Each case gets its own directory and emulator process, so a fault or capacity never
        // carries over to the next case.
        Scratch scratch;
        std::string text = kLoggerText;
        if (c.capacity)
            text.replace(text.find("capacity = 500"), 14, c.capacity);
        std::vector<std::string> arguments{"--state", scratch.write("logger.ini", text)};
        if (c.fault)
            arguments.insert(arguments.end(), {"--fault", c.fault});
        EmulateProcess emulator(arguments);
        const CliResult result =
            runCli(downloadArguments(emulator.path(), scratch.path("out.qd"), scratch));
        std::string err = c.err;
        // Only the first "PATH" is replaced; each expected text holds at most one.
        if (const size_t at = err.find("PATH"); at != std::string::npos)
            err.replace(at, 4, emulator.path());
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_EQ(result.err, err) << c.name;
        EXPECT_TRUE(result.out.empty()) << c.name;
        // Only the state file may remain, so neither the output nor a temporary survives a
        // failure.
        EXPECT_EQ(scratch.files(), std::vector<std::string>{"logger.ini"}) << c.name;
    }
}

TEST(DownloadCommand, AnUnwritableOutputIsRefusedBeforeTheLoggerIsAsked) {
    Scratch scratch;
    // The device does not exist either: refusing the output first shows it was checked first.
    const std::string output = scratch.path("no-such-dir/out.qd");
    // If the device were opened first, the error would be a connect failure, not the file-creation
    // message.
    const CliResult result =
        runCli(downloadArguments(scratch.path("no-such-tty"), output, scratch));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "创建文件失败\ncannot create files in " + scratch.path("no-such-dir") +
                              ": No such file or directory\n");
    EXPECT_FALSE(fs::exists(output));
}

TEST(DownloadCommand, BadArgumentsGiveUsageAndExit64) {
    // The cases cover missing device or output, a missing -o value, unknown or upper-case
    // extensions, no extension, --port together with --device, and an extra argument. The usage
    // text must appear in each case.
    const std::vector<std::vector<std::string>> cases = {
        {"download"},
        {"download", "--device", "/dev/null"},
        {"download", "--device", "/dev/null", "-o"},
        {"download", "--device", "/dev/null", "-o", "out.xls"},
        {"download", "--device", "/dev/null", "-o", "out.CSV"},
        {"download", "--device", "/dev/null", "-o", "out"},
        {"download", "--port", "3", "--device", "/dev/null", "-o", "out.qd"},
        {"download", "-o", "out.qd"},
        {"download", "--device", "/dev/null", "-o", "out.qd", "extra"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const std::string& a : arguments)
            shown += " " + a;
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 64) << shown;
        EXPECT_NE(result.err.find("usage: durarodi-cli download (--port N | --device PATH) "
                                  "[--config FILE] [--fast] [--trace FILE]\n       -o FILE"),
                  std::string::npos)
            << shown << "\n"
            << result.err;
        EXPECT_TRUE(result.out.empty()) << shown;
    }
}

// A stop signal while block 3 of 10 is on its way: the download ends at once, quietly, with the
// shell's status for the signal, and leaves no file (nor a temporary) behind.
TEST(DownloadCommand, AStopSignalDuringAPacedDownloadLeavesNoFile) {
    struct Case {
        int signal;
        int exitCode;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        Scratch scratch;
        std::string text = kLoggerText;
        text.replace(text.find("generate = 150"), 14, "generate = 590");  // 10 full blocks
        text.replace(text.find("capacity = 500"), 14, "capacity = 1000");
        // Erasing from the first "err = " to the end drops every ERR reading.
        text.erase(text.find("err = "));
        const LoggerState logger = parseState(text);
        EmulatorOptions paced;
        // A paced emulator makes the download slow enough to signal while block 3 is on its way.
        paced.paced = true;
        LoggerEmulator emulator(logger, paced);
        ASSERT_TRUE(emulator.start());
        const auto blockRequests = [&] {
            std::vector<int> numbers;
            for (const LoggedRequest& r : emulator.requestLog()) {
                if (r.frame[2] == static_cast<uint8_t>(Command::ReadHistoryBlock))
                    numbers.push_back(r.frame[5] * 256 + r.frame[6]);
            }
            return numbers;
        };

        CliChild child(downloadArguments(emulator.devicePath(), scratch.path("out.csv"), scratch));
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // Polling stops once block 3 has been requested, or after 30 s; the ASSERT then tells a
        // timeout from success.
        while (blockRequests().size() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(blockRequests().size(), 3u);
        child.signal(c.signal);
        const CliResult result = child.finish();

        // The exit status is 128 plus the signal number: 130 for SIGINT and 143 for SIGTERM.
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // 590 records in 10 blocks put 10% after each block, so only blocks 1 and 2 finished.
        EXPECT_EQ(result.err, "数据开始下载\n数据下载进度：10.0%\n数据下载进度：20.0%\n");
        // The emulator runs in this process, so no state file is written and the directory must
        // stay empty.
        EXPECT_EQ(scratch.files(), std::vector<std::string>{}) << c.signal;
        // No block after 3 may be requested once the signal has arrived.
        EXPECT_EQ(blockRequests(), (std::vector<int>{1, 2, 3})) << c.signal;
    }
}

// A stop signal while the program sits in a block's first wait of 20 s ("System_Download_Timeout"):
// the wait ends with the signal, not 20 s later. The bound is generous for a loaded machine; the
// fault it catches is the whole first wait.
TEST(DownloadCommand, AStopSignalEndsALongFirstWaitAtOnce) {
    struct Case {
        int signal;
        int exitCode;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
        Scratch scratch;
        // This sets the block's first wait to 20000 ms, far longer than the 2 s bound checked
        // below.
        const std::string config =
            scratch.write("slow.ini", "[System]\nSystem_Download_Timeout=20000\n");
        LoggerEmulator emulator(parseState(kLoggerText));
        ASSERT_TRUE(emulator.start());
        const auto blockRequested = [&] {
            for (const LoggedRequest& r : emulator.requestLog())
                if (r.frame[2] == static_cast<uint8_t>(Command::ReadHistoryBlock))
                    return true;
            return false;
        };
        CliChild child({"download", "--device", emulator.devicePath(), "-o", scratch.path("out.qd"),
                        "--config", config});
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!blockRequested() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(blockRequested());
        std::this_thread::sleep_for(100ms);  // well inside the first wait
        // The time is measured from the signal, not from the request, so the 100 ms already spent
        // does not count.
        const auto signalled = std::chrono::steady_clock::now();
        child.signal(c.signal);
        const CliResult result = child.finish();
        const auto took = std::chrono::steady_clock::now() - signalled;

        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_LT(took, 2s) << c.signal;
        // Only the configuration file may remain after the stop.
        EXPECT_EQ(scratch.files(), std::vector<std::string>{"slow.ini"}) << c.signal;
    }
}

}  // namespace
}  // namespace durarodi
