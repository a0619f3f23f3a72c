// `--trace FILE` and `--fast` on every subcommand that talks to a logger: each one's trace holds
// its own frames and outcomes, and each one polls the line instead of sleeping the waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "cli/TraceFile.h"
#include "e2e/SmallLogger.h"
#include "emulator/LoggerEmulator.h"

namespace durarodi {
namespace {

using testing_support::answerDelays;
using testing_support::CliResult;
using testing_support::runCli;
using testing_support::smallLogger;
using testing_support::traceEvents;
using testing_support::traceOutcomes;

// The protocol's first wait after a request: a paced link hears no answer before it.
constexpr double kFirstWaitMs = 200;
constexpr int kThinkMs = 30;

std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "/" + name;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ConnectionOptions : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatorOptions options;
        options.thinkMs = kThinkMs;
        emulator = std::make_unique<LoggerEmulator>(smallLogger(), options);
        ASSERT_TRUE(emulator->start());
    }

    // Runs `command` on the emulated logger with a trace, a configuration of its own (Celsius)
    // and `extra` arguments.
    CliResult run(const std::string& command, const std::vector<std::string>& extra,
                  const std::string& trace) {
        // Named after the test too: ctest runs the tests of this fixture side by side.
        const std::string config =
            tempPath("connection-options-" + command + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
        std::ofstream(config) << "[Config]\nTemperature_Type=17\n";
        std::vector<std::string> arguments{
            command, "--device", emulator->devicePath(), "--config", config, "--trace", trace};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        emulator->clearRequestLog();
        return runCli(arguments);
    }

    std::unique_ptr<LoggerEmulator> emulator;
};

TEST_F(ConnectionOptions, EverySubcommandTracesItsOwnFramesOnTheFastLink) {
    struct Case {
        std::string command;
        std::vector<std::string> options;
        std::string lastOutcome;  // the subcommand's own last transaction
    };
    const std::string qd = tempPath("connection-options.qd");
    const Case cases[] = {
        {"info", {}, "outcome 0x06 attempts 1 result 0"},
        // A block transaction's result is the length of the block: the small logger's one block.
        {"download", {"-o", qd}, "outcome 0x1A attempts 1 result 39"},
        {"realtime", {"--count", "1"}, "outcome 0x05 attempts 1 result 0"},
        {"clock", {}, "outcome 0x1E attempts 1 result 0"},
        {"sms", {}, "outcome 0x28 attempts 1 result 0"},
        {"configure", {}, "outcome 0x06 attempts 1 result 0"},
        {"system", {"--temperature", "fahrenheit"}, "outcome 0x1E attempts 1 result 0"},
    };
    for (const Case& c : cases) {
        const std::string trace = tempPath("connection-options-" + c.command + ".log");
        std::vector<std::string> options = c.options;
        options.push_back("--fast");
        const CliResult r = run(c.command, options, trace);
        ASSERT_EQ(r.exitCode, 0) << c.command << ": " << r.err;
        const auto events = traceEvents(trace);
        const auto outcomes = traceOutcomes(events);
        ASSERT_FALSE(outcomes.empty()) << c.command << " wrote no trace";
        EXPECT_EQ(outcomes.back(), c.lastOutcome) << c.command;
        EXPECT_EQ(outcomes.size(), emulator->requestLog().size()) << c.command;
        // The answers come after the logger's thinking time, not after the paced first wait.
        const std::vector<double> delays = answerDelays(events);
        ASSERT_EQ(delays.size(), outcomes.size()) << c.command;
        const auto slow = std::count_if(delays.begin(), delays.end(),
                                        [](double ms) { return ms >= kFirstWaitMs; });
        EXPECT_LE(slow, 1) << c.command << " slept the paced waits";
    }
}

TEST_F(ConnectionOptions, ClockTracesTheSetClockAndApplyFrames) {
    const std::string trace = tempPath("connection-options-clock-frames.log");
    const CliResult r = run("clock", {}, trace);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto events = traceEvents(trace);
    std::vector<std::string> texts;
    for (const auto& e : events)
        texts.push_back(e.text);
    const auto setClock = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("> 3C 00 13 00 08 ", 0) == 0;  // six bytes of local time follow
    });
    ASSERT_NE(setClock, texts.end());
    EXPECT_TRUE(contains(texts, "> 3C 00 1E 00 02 5C 3E"));
    const auto outcomes = traceOutcomes(events);
    ASSERT_GE(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[outcomes.size() - 2], "outcome 0x13 attempts 1 result 0");
    EXPECT_EQ(outcomes.back(), "outcome 0x1E attempts 1 result 0");
}

TEST_F(ConnectionOptions, WithoutFastTheSameSubcommandSleepsThePacedWaits) {
    // The contrast to the fast link above: what the delays look like when the waits are slept.
    const std::string trace = tempPath("connection-options-sms-paced.log");
    const CliResult r = run("sms", {}, trace);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<double> delays = answerDelays(traceEvents(trace));
    ASSERT_EQ(delays.size(), 6u);  // connect (4), numbers, interval
    for (double ms : delays)
        EXPECT_GE(ms, kFirstWaitMs);
}

}  // namespace
}  // namespace durarodi
