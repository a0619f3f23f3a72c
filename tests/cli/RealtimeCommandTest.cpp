// `durarodi-cli realtime` against the emulator: values and ERR, a failed reading, --count, the
// schedule, stop signals, a logger that cannot be reached and bad arguments.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "device/Commands.h"
#include "e2e/SmallLogger.h"
#include "emulator/FaultPlan.h"
#include "emulator/LoggerEmulator.h"

namespace durarodi {
namespace {

using namespace std::chrono_literals;
using testing_support::CliChild;
using testing_support::CliResult;
using testing_support::runCli;
using testing_support::smallLogger;
using Clock = std::chrono::steady_clock;

constexpr const char* kHeader = "时间,通道1(℃),通道3(%RH),记录条数";

// Splits on '\n' with getline, which drops each newline. A trailing newline adds no empty line, so
// a header plus three readings gives exactly four entries.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The reading part of a line, without its PC time (which must be well formed).
std::string afterTime(const std::string& line) {
    // Static, so the pattern is built once for all calls. It is anchored at the start and takes
    // the comma too, so the suffix begins at the first value: "2024-03-05 07:00:00,21.5,ERR,3"
    // gives "21.5,ERR,3".
    static const std::regex time(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,)");
    std::smatch m;
    // A line without a well-formed time yields a marker string rather than failing here. The
    // caller's EXPECT_EQ then fails and prints the whole line.
    if (!std::regex_search(line, m, time))
        return "bad time: " + line;
    return m.suffix();
}

// Passed to every run with --config. Nothing in this file creates it, so the command runs without
// a configuration file.
std::string noConfig() {
    return ::testing::TempDir() + "/cli-realtime-no-config.ini";
}

// The small logger (channel 1 reads 21.5 ℃, channel 3 has no value, three records).
class RealtimeCommand : public ::testing::Test {
protected:
    // Fault rules are put into the options before the emulator is built, so they apply from its
    // first request. Call this before arguments() or realTimeRequests(), which both use emulator.
    void serve(const std::vector<const char*>& faults = {}) {
        EmulatorOptions options;
        for (const char* f : faults)
            options.faults.push_back(*parseFaultRule(f));
        emulator = std::make_unique<LoggerEmulator>(smallLogger(), options);
        ASSERT_TRUE(emulator->start());
    }
    // The subcommand, the emulator's device path and the config path always come first, then the
    // test's own options in the order given.
    std::vector<std::string> arguments(std::vector<std::string> extra) const {
        std::vector<std::string> all{"realtime", "--device", emulator->devicePath(), "--config",
                                     noConfig()};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
    // Counts every logged frame whose third byte is the real-time command code. Each logged
    // request adds one, so repeated attempts would each be counted.
    int realTimeRequests() const {
        int count = 0;
        for (const LoggedRequest& r : emulator->requestLog())
            count += r.frame[2] == static_cast<uint8_t>(Command::ReadRealTimeValues);
        return count;
    }
    std::unique_ptr<LoggerEmulator> emulator;
};

TEST_F(RealtimeCommand, PrintsAHeaderAndOneLinePerReadingAtTheInterval) {
    serve();
    const auto start = Clock::now();
    // Three readings at one a second: the first comes at once, then two waits, so the run takes
    // about two seconds.
    const CliResult result = runCli(arguments({"--interval", "1", "--count", "3"}));
    const auto took = Clock::now() - start;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[0], kHeader);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(afterTime(lines[i]), "21.5,ERR,3") << i;
    EXPECT_EQ(realTimeRequests(), 3);
    // The first reading at once, then one a second.
    EXPECT_GE(took, 1900ms);
    // The upper bound leaves room for process start-up and emulator replies beyond the two
    // one-second waits.
    EXPECT_LT(took, 4500ms);
    EXPECT_TRUE(result.err.empty()) << result.err;
}

TEST_F(RealtimeCommand, AFailedReadingPrintsErrEverywhereAndPollingGoesOn) {
    serve({"no-answer:0x05:2-4"});  // the three attempts of the second reading
    const CliResult result = runCli(arguments({"--interval", "1", "--count", "3"}));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_EQ(afterTime(lines[1]), "21.5,ERR,3");
    // A failed reading still prints its line. Every value becomes ERR and the record-count column
    // is left empty, and the next poll reads normally again.
    EXPECT_EQ(afterTime(lines[2]), "ERR,ERR,");
    EXPECT_EQ(afterTime(lines[3]), "21.5,ERR,3");
    // The reason goes to stderr while the exit code stays 0.
    EXPECT_NE(result.err.find("no answer to read real-time values"), std::string::npos)
        << result.err;
}

TEST_F(RealtimeCommand, AStopSignalEndsAfterTheReadingInProgressWithExit0) {
    serve();
    // Both signals run against the same emulator, each in a fresh child process.
    for (int signal : {SIGINT, SIGTERM}) {
        CliChild child(arguments({"--interval", "1"}));
        // Each line is flushed as printed: the header and the first reading arrive at once.
        ASSERT_TRUE(child.waitForLines(2, 3000ms)) << signal;
        // The signal may arrive during a wait or during a reading. Either way the output must end
        // with complete lines and exit 0.
        child.signal(signal);
        const CliResult result = child.finish();
        EXPECT_EQ(result.exitCode, 0) << signal << result.err;
        const std::vector<std::string> lines = linesOf(result.out);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], kHeader);
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(afterTime(lines[i]), "21.5,ERR,3") << signal;
        // out is not empty here, since at least two lines were asserted. Its last byte must be a
        // newline.
        EXPECT_EQ(result.out.back(), '\n') << "no line cut short";
    }
}

TEST_F(RealtimeCommand, AnUnreachableLoggerExits2AndBadArgumentsExit64) {
    // The test relies on this rule silencing the logger completely, so the connect step fails and
    // nothing reaches stdout.
    serve({"no-answer"});
    const CliResult silent = runCli(arguments({"--count", "1"}));
    EXPECT_EQ(silent.exitCode, 2);
    EXPECT_EQ(silent.out, "");
    // rfind from position 0 checks a prefix: the message must begin stderr, and more detail may
    // follow.
    EXPECT_EQ(silent.err.rfind("设备联机失败，请检查通信情况\n", 0), 0u) << silent.err;

    // Each must be refused as a usage error: no port or device, both --port and --device, a zero
    // or fractional interval, a zero or non-numeric count, and a --speed of 3.
    const std::vector<std::vector<std::string>> bad = {
        {"realtime"},
        {"realtime", "--port", "3", "--device", "/dev/null"},
        {"realtime", "--port", "2", "--interval", "0"},
        {"realtime", "--port", "2", "--interval", "1.5"},
        {"realtime", "--port", "2", "--count", "0"},
        {"realtime", "--port", "2", "--count", "many"},
        {"realtime", "--port", "2", "--speed", "3"},
    };
    for (const auto& arguments : bad) {
        const CliResult result = runCli(arguments);
        // The last argument labels the failing case.
        EXPECT_EQ(result.exitCode, 64) << arguments.back();
        EXPECT_NE(result.err.find("usage: durarodi-cli realtime"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace durarodi
