// `durarodi-cli export`: narrowing by time as the query does, the narrowed record file, the
// refused range, damaged and missing inputs, usage errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "config/DeviceCommands.h"
#include "device/Clock.h"
#include "device/DeviceParameterBlock.h"
#include "device/SerialPort.h"
#include "device/Transaction.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerState.h"
#include "emulator/LoggerStateFile.h"
#include "history/HistoryDownload.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"
#include "platform/LocalTime.h"
#include "platform/PortMap.h"
#include "platform/TextCodec.h"

namespace durarodi {
namespace {

using testing_support::CliResult;
using testing_support::runCli;
namespace fs = std::filesystem;

// Two channels, 300 minute records from 2024-03-10 08:00 with ten minutes missing after record
// 150; channel 1 reads ERR at record 5, channel 3 at records 20 to 29.
constexpr const char* kLoggerText = R"([logger]
base = blank
record_interval = 60
channel_mask = 0x05
capacity = 1000
serial_number = E0000300
accumulate = off

[channel1]
type = 1
unit = 1
range = -40, 85
alarm_limits = -12.5, 8
curve = 4.5, 3, 14, 0.4

[channel3]
type = 2
unit = 4
range = 0, 100
alarm_limits = 20, 90
curve = 62, 9, 5, 1.5

[history]
generate = 300
end = 2024-03-10 13:09:00
gap = 150, 10
err = 5, 1
)";

// An observer that ignores every report, for the fixture's one-off download.
class NoReports : public DownloadObserver {
public:
    void progressTotal(int) override {}
    void blockDone(int) override {}
    void downloadFailed() override {}
};

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps empty pieces: "a,,b" gives {"a", "", "b"}, a trailing separator gives a final empty piece,
// and text without a separator gives one piece.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t next; (next = text.find(separator, at)) != std::string::npos;
         at = next + separator.size())
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

// The lines of a GBK export in UTF-8 (the last, empty piece after the final CR LF dropped).
std::vector<std::string> exportLines(const std::string& path) {
    const std::string bytes = readBytes(path);
    // The export is GBK. It is converted to UTF-8 before splitting, so tests can compare against
    // UTF-8 literals.
    std::vector<std::string> lines = split(gbkToUtf8(bytes.data(), bytes.size()), "\r\n");
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Formats a value the way statistics cells are expected to look, for example 3 becomes "3.0".
std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// valid == 0 means the window held no usable sample, and then high, low and mean all stay 0.
struct WindowStatistics {
    int valid = 0;
    double high = 0, low = 0, mean = 0;
};

// Maximum, minimum and mean of the valid samples of rows first..last, worked out here.
WindowStatistics statisticsOf(const ChannelRecord& channel, int first, int last) {
    WindowStatistics s;
    double sum = 0;
    // Rows are inclusive. When first > last the loop never runs and valid stays 0. Samples equal
    // to kErrValue are skipped, and the first valid sample seeds both high and low.
    for (int r = first; r <= last; ++r) {
        const double v = channel.samples[static_cast<size_t>(r)];
        if (v == kErrValue)
            continue;
        s.high = s.valid == 0 ? v : std::max(s.high, v);
        s.low = s.valid == 0 ? v : std::min(s.low, v);
        sum += v;
        ++s.valid;
    }
    // With no valid sample the mean stays 0 rather than dividing by zero.
    s.mean = s.valid > 0 ? sum / s.valid : 0;
    return s;
}

// The record file downloaded once from the emulated logger through the serial port, and the
// record set it holds.
class ExportCommand : public testing::Test {
protected:
    // Runs once for all tests in the suite. It makes the temporary directory, downloads the
    // emulated history once over the serial port and saves it as source.qd, which every test
    // reads.
    static void SetUpTestSuite() {
        std::string pattern = ::testing::TempDir() + "/cli-export-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        LoggerState logger;
        std::string error;
        ASSERT_TRUE(parseLoggerState(kLoggerText, currentTime(), logger, error)) << error;
        // Makes channel 3 read ERR for records 20 to 29, as the header of kLoggerText describes,
        // giving a window with no valid sample.
        for (int r = 20; r < 30; ++r)
            logger.history[static_cast<size_t>(r)].raw[2] = kErrReading;

        LoggerEmulator emulator(logger);
        ASSERT_TRUE(emulator.start());
        // The emulator's device path is pinned to a port number for this run, and the transactor's
        // line-settings callback returns that number.
        const int portNumber = portMap().pinForThisRun(emulator.devicePath());
        SerialPort port;
        Transactor transactor(port, steadyClock(), [portNumber] {
            LineSettings line;
            line.portNumber = portNumber;
            return line;
        });
        DeviceParameterBlock params{};
        ASSERT_TRUE(connectSequence(transactor, params));
        HistoryStore store;
        store.loadChannels(params);
        DownloadFlags flags;
        flags.downloadRunning.store(1);
        NoReports reports;
        HistoryDownload download(transactor, store, flags, reports);
        // Asks for all 300 generated records. The saved file must then hold exactly 300 rows,
        // which SetUp checks.
        ASSERT_EQ(download.downloadHistory(params, 300), DownloadResult::Succeeded);
        ASSERT_EQ(saveRecordFile(source(), store, params), SaveStatus::Saved);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        // Errors are ignored so that a failed removal does not fail the suite.
        fs::remove_all(directory, ignored);
    }

    // Each test reopens the source into its own store, so no test sees another's changes. The
    // output name comes from the test name, so outputs of different tests do not collide.
    void SetUp() override {
        ASSERT_EQ(openRecordFile(source(), store, params), OpenStatus::Opened);
        ASSERT_EQ(store.sampleCount, 300);
        output = directory + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override {
        // Removes every output kind a test may have written. Paths that do not exist are simply
        // skipped.
        for (const char* extension : {".csv", ".txt", ".qd"})
            fs::remove(output + extension);
    }

    static std::string source() { return directory + "/source.qd"; }
    std::string noConfig() const { return directory + "/none.ini"; }
    int64_t timeOf(int row) const { return store.sampleTimes[static_cast<size_t>(row)]; }

    static std::string directory;
    HistoryStore store;  // what the source file holds
    DeviceParameterBlock params{};
    std::string output;  // per test, without extension
};

// Definition of the static member shared by the suite's setup and tests.
std::string ExportCommand::directory;

TEST_F(ExportCommand, ARangeNarrowsRowsAndStatisticsAsTheQueryDoes) {
    struct Case {
        const char* name;
        std::optional<int64_t> from, to;
        int first, last;  // the rows expected; first > last: none
    };
    // Times between rows narrow to the rows inside them, and open ends run to the first or last
    // row. Ranges wholly outside the data clamp to row 0 or row 299. The gap after record 150
    // makes row 151 start 11 minutes after row 150, so +120 s to +300 s holds no row and gives
    // first 151, last 150.
    const Case cases[] = {
        {"both ends on rows", timeOf(40), timeOf(59), 40, 59},
        {"both ends between rows", timeOf(40) - 30, timeOf(59) + 30, 40, 59},
        {"from only: up to the last row", timeOf(250), std::nullopt, 250, 299},
        {"to only: from the first row", std::nullopt, timeOf(9), 0, 9},
        {"after the last row: the last row", timeOf(299) + 60, timeOf(299) + 600, 299, 299},
        {"before the first row: row 0", timeOf(0) - 600, timeOf(0) - 60, 0, 0},
        {"across the gap", timeOf(148), timeOf(153), 148, 153},
        {"inside the gap: no row", timeOf(150) + 120, timeOf(150) + 300, 151, 150},
        {"channel 3 all ERR", timeOf(20), timeOf(29), 20, 29},
        {"one row", timeOf(77), timeOf(77), 77, 77},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"export",        source(),   "-o",
                                           output + ".csv", "--config", noConfig()};
        // --from is passed as a separate argument and --to in the "--to=" form, so both spellings
        // are exercised.
        if (c.from)
            arguments.insert(arguments.end(), {"--from", formatDateTime(*c.from)});
        if (c.to)
            arguments.insert(arguments.end(), {"--to=" + formatDateTime(*c.to)});
        const CliResult result = runCli(arguments);
        ASSERT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
        EXPECT_TRUE(result.err.empty()) << c.name << "\n" << result.err;

        const std::vector<std::string> lines = exportLines(output + ".csv");
        const int count = c.last - c.first + 1;
        // Save time, device line, one line per channel, column header, then the rows.
        ASSERT_EQ(lines.size(), 5u + static_cast<size_t>(count)) << c.name;
        // For the empty window (151, 150) the header still shows the times of rows 151 and 150.
        // The min and max only keep the indices inside 0..299.
        const int shownFirst = std::min(c.first, 299), shownLast = std::max(c.last, 0);
        EXPECT_EQ(lines[1], "设备号：,E0000300,数据条数：," + std::to_string(count) +
                                ",数据开始时间：," + formatDateTime(timeOf(shownFirst)) +
                                ",数据结束时间：," + formatDateTime(timeOf(shownLast)))
            << c.name;
        for (size_t j = 0; j < 2; ++j) {
            const std::vector<std::string> cells = split(lines[2 + j], ",");
            ASSERT_EQ(cells.size(), 15u) << c.name;
            const WindowStatistics s = statisticsOf(store.channels[j], c.first, c.last);
            // A window without a valid sample shows empty statistics cells after a query.
            const auto shown = [&](double v) { return s.valid > 0 ? oneDecimal(v) : ""; };
            EXPECT_EQ(cells[6], shown(s.high)) << c.name << " channel " << j;
            EXPECT_EQ(cells[8], shown(s.low)) << c.name << " channel " << j;
            EXPECT_EQ(cells[10], shown(s.mean)) << c.name << " channel " << j;
        }
        if (count > 0) {
            // Each data row starts with its zero-based row index. The first row also carries its
            // time.
            EXPECT_EQ(lines[5].rfind(
                          std::to_string(c.first) + "," + formatDateTime(timeOf(c.first)) + ",", 0),
                      0u)
                << c.name << ": " << lines[5];
            EXPECT_EQ(lines.back().rfind(std::to_string(c.last) + ",", 0), 0u) << c.name;
        }
    }
}

// A record file written after a query keeps every row, with the statistics of the window and
// the limits the query set: maximum + 5 and minimum - 0.5 within the range; a channel without a
// valid sample in the window keeps its limits.
TEST_F(ExportCommand, ANarrowedRecordFileKeepsAllRowsWithTheWindowsStatisticsAndLimits) {
    // The window covers rows 20 to 29. There channel 1 has ten valid samples, since its only ERR
    // is at record 5, while channel 3 has none.
    const CliResult result =
        runCli({"export", source(), "-o", output + ".qd", "--from", formatDateTime(timeOf(20)),
                "--to", formatDateTime(timeOf(29)), "--config", noConfig()});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    HistoryStore narrowed;
    DeviceParameterBlock narrowedParams{};
    ASSERT_EQ(openRecordFile(output + ".qd", narrowed, narrowedParams), OpenStatus::Opened);
    // Narrowing changes only the statistics and limits, not the rows: times, breakpoints and
    // samples must equal the source's.
    EXPECT_EQ(narrowed.sampleCount, 300);
    EXPECT_EQ(narrowed.sampleTimes, store.sampleTimes);
    EXPECT_EQ(narrowed.breakpoints, store.breakpoints);
    ASSERT_EQ(narrowed.channels.size(), 2u);

    const ChannelRecord& first = narrowed.channels[0];
    const WindowStatistics s = statisticsOf(store.channels[0], 20, 29);
    EXPECT_EQ(first.samples, store.channels[0].samples);
    EXPECT_EQ(first.validCount, 10);
    EXPECT_EQ(first.maxValue, s.high);
    EXPECT_EQ(first.minValue, s.low);
    EXPECT_DOUBLE_EQ(first.avgValue, s.mean);
    // The limits are clamped to the configured range -40 to 85. For example, a maximum of 82 would
    // give min(87, 85) = 85.
    EXPECT_DOUBLE_EQ(first.displayUpper, std::min(s.high + 5, 85.0));
    EXPECT_DOUBLE_EQ(first.displayLower, std::max(s.low - 0.5, -40.0));

    const ChannelRecord& third = narrowed.channels[1];
    // A window with no valid sample gives a zero count and maximum, and the display limits are
    // left as the source had them.
    EXPECT_EQ(third.validCount, 0);
    EXPECT_EQ(third.maxValue, 0);
    EXPECT_EQ(third.displayUpper, store.channels[1].displayUpper);
    EXPECT_EQ(third.displayLower, store.channels[1].displayLower);
}

TEST_F(ExportCommand, WithoutARangeTheRecordFileComesOutByteForByte) {
    // With no range and no --config, a .qd export must equal the source file byte for byte.
    const CliResult result = runCli({"export", source(), "-o", output + ".qd"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(output + ".qd"), readBytes(source()));
}

// SOURCE_DATE_EPOCH fixes the "saved" time of line 1, so two runs write the same bytes; a value
// that is not a plain number of seconds leaves it at the time of the run.
TEST_F(ExportCommand, SourceDateEpochFixesTheSavedTime) {
    struct Case {
        const char* value;
        bool fixed;
    };
    // The variable is set just before the child starts and removed before any ASSERT can end the
    // test, so later tests never inherit it. "17x" and "-5" must leave the stamp at the run time,
    // which differs from the fixed one.
    for (const Case& c : {Case{"1714550400", true}, Case{"17x", false}, Case{"-5", false}}) {
        ::setenv("SOURCE_DATE_EPOCH", c.value, 1);
        const CliResult result = runCli({"export", source(), "-o", output + ".csv"});
        ::unsetenv("SOURCE_DATE_EPOCH");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> lines = exportLines(output + ".csv");
        ASSERT_FALSE(lines.empty());
        const std::string stamp = "文件保存时间：," + formatDateTime(1714550400);
        EXPECT_EQ(lines[0] == stamp, c.fixed) << c.value << ": " << lines[0];
    }
}

TEST_F(ExportCommand, AStartAfterTheEndIsRefused) {
    const std::vector<std::vector<std::string>> ranges = {
        {"--from", formatDateTime(timeOf(60)), "--to", formatDateTime(timeOf(59))},
        // Without --to the end is the last row, as the query dialog presets it.
        {"--from", formatDateTime(timeOf(299) + 1)},
    };
    for (const auto& range : ranges) {
        std::vector<std::string> arguments{"export", source(), "-o", output + ".txt"};
        arguments.insert(arguments.end(), range.begin(), range.end());
        const CliResult result = runCli(arguments);
        // The refusal is a usage error, exit 64, and it must happen before any output file is
        // created.
        EXPECT_EQ(result.exitCode, 64) << range[1];
        EXPECT_EQ(result.err, "起始时间不能大于结束时间\n") << range[1];
        EXPECT_FALSE(fs::exists(output + ".txt")) << range[1];
    }
}

TEST_F(ExportCommand, InputsThatCannotBeReadGiveTheReadersMessage) {
    const std::string bytes = readBytes(source());
    const std::string truncated = directory + "/truncated.qd";
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() - 3);
    const std::string trailing = directory + "/trailing.qd";
    std::ofstream(trailing, std::ios::binary) << bytes << "x";
    const std::string folder = directory + "/folder.qd";
    fs::create_directory(folder);
    const std::string upper = directory + "/upper.QD";
    std::ofstream(upper, std::ios::binary) << bytes;
    const std::string missing = directory + "/missing.qd";

    struct Case {
        std::string path;
        int exitCode;
        std::string err;
    };
    // Unreadable content and unreadable paths exit 2: corrupt content prints the message and then
    // the path, while open failures print the system's reason. An upper-case .QD extension is a
    // usage error, exit 64.
    const Case cases[] = {
        {truncated, 2, "文件已损坏或格式不正确\n" + truncated + "\n"},
        {trailing, 2, "文件已损坏或格式不正确\n" + trailing + "\n"},
        {missing, 2, "打开文件失败\ncannot read " + missing + ": No such file or directory\n"},
        {folder, 2, "打开文件失败\ncannot read " + folder + ": not a regular file\n"},
        {upper, 64, "请选择扩展名为qd的文件\n" + upper + "\n"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli({"export", c.path, "-o", output + ".csv"});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.path;
        EXPECT_EQ(result.err, c.err);
        // No failing case may leave an output file behind.
        EXPECT_FALSE(fs::exists(output + ".csv")) << c.path;
    }
}

TEST_F(ExportCommand, Utf8EncodingDiffersFromGbkOnlyInTheHeaderBytesAndTheMark) {
    for (const char* extension : {".csv", ".txt"}) {
        const std::string gbk = output + extension;
        const std::string utf8 = output + "-utf8" + extension;
        ASSERT_EQ(runCli({"export", source(), "-o", gbk, "--config", noConfig()}).exitCode, 0);
        // Both spellings, "utf-8" and "UTF8", must select UTF-8.
        for (const char* name : {"utf-8", "UTF8"}) {
            const CliResult result = runCli(
                {"export", source(), "-o", utf8, "--encoding", name, "--config", noConfig()});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const std::string gbkBytes = readBytes(gbk);
            const std::string utf8Bytes = readBytes(utf8);
            // The default GBK file must not start with the UTF-8 byte-order mark, while the UTF-8
            // file must.
            EXPECT_NE(gbkBytes.rfind("\xEF\xBB\xBF", 0), 0u);  // the default has no mark
            ASSERT_EQ(utf8Bytes.rfind("\xEF\xBB\xBF", 0), 0u) << extension;
            // The saved-at second may differ between the two runs: compare from line 2 on.
            const std::string gbkText = gbkToUtf8(gbkBytes.data(), gbkBytes.size());
            EXPECT_EQ(utf8Bytes.substr(utf8Bytes.find("\r\n")),
                      gbkText.substr(gbkText.find("\r\n")))
                << extension;
            // The three mark bytes put the save-time label at byte 3.
            EXPECT_EQ(utf8Bytes.find("文件保存时间："), 3u) << extension;
        }
        fs::remove(utf8);
        EXPECT_EQ(
            runCli({"export", source(), "-o", utf8, "--encoding", "gbk", "--config", noConfig()})
                .exitCode,
            0);
        const std::string explicitGbk = readBytes(utf8);
        const std::string defaultGbk = readBytes(gbk);
        EXPECT_EQ(explicitGbk.substr(explicitGbk.find("\r\n")),
                  defaultGbk.substr(defaultGbk.find("\r\n")))
            << extension;
        fs::remove(utf8);
    }
}

TEST_F(ExportCommand, BadArgumentsGiveUsageAndExit64) {
    const std::string in = source();
    // The cases cover: no input or -o; two inputs; unsupported or mixed-case extensions;
    // impossible or wrongly written dates (Feb 30, unpadded month, a "T" separator, hour 24); --to
    // without a value; an unknown option; an unknown encoding; and an encoding given for a .qd
    // output.
    const std::vector<std::vector<std::string>> cases = {
        {"export"},
        {"export", in},
        {"export", "-o", "out.csv"},
        {"export", in, in, "-o", "out.csv"},
        {"export", in, "-o", "out.pdf"},
        {"export", in, "-o", "out.Txt"},
        {"export", in, "-o", "out.csv", "--from", "2024-02-30 00:00:00"},
        {"export", in, "-o", "out.csv", "--from", "2024-5-1 08:00:00"},
        {"export", in, "-o", "out.csv", "--to", "2024-05-01T08:00:00"},
        {"export", in, "-o", "out.csv", "--to", "2024-05-01 24:00:00"},
        {"export", in, "-o", "out.csv", "--to"},
        {"export", in, "-o", "out.csv", "--between", "x"},
        {"export", in, "-o", "out.csv", "--encoding", "latin1"},
        {"export", in, "-o", "out.qd", "--encoding", "utf-8"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const std::string& a : arguments)
            shown += " " + a;
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 64) << shown;
        EXPECT_NE(result.err.find("usage: durarodi-cli export IN.qd -o FILE"), std::string::npos)
            << shown << "\n"
            << result.err;
        // The relative out.csv would land in the working directory. No usage error may create it.
        EXPECT_FALSE(fs::exists("out.csv"));
    }
}

}  // namespace
}  // namespace durarodi
