// `--trace FILE`: the lines a connect leaves in the trace, a silent logger's attempts, and a trace
// that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "cli/TraceFile.h"
#include "e2e/SmallLogger.h"
#include "emulator/FaultPlan.h"
#include "emulator/LoggerEmulator.h"
#include "platform/PortMap.h"

namespace durarodi {
namespace {

using testing_support::CliResult;
using testing_support::runCli;
using testing_support::smallLogger;

// Each test uses its own trace file name under the test framework's temporary directory, so one
// test never reads a trace that another test wrote.
std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "/" + name;
}

using Event = testing_support::TraceEvent;

std::vector<Event> events(const std::string& path) {
    return testing_support::traceEvents(path);
}

std::vector<std::string> outcomes(const std::vector<Event>& trace) {
    return testing_support::traceOutcomes(trace);
}

TEST(Trace, OneConnectFrameByFrame) {
    LoggerEmulator emulator(smallLogger());
    ASSERT_TRUE(emulator.start());
    const std::string trace = tempPath("trace-connect.log");
    // The config path is in the temporary directory and this test never creates that file.
    CliResult result = runCli({"info", "--device", emulator.devicePath(), "--config",
                               tempPath("trace-no-config.ini"), "--trace", trace});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const std::vector<Event> all = events(trace);
    ASSERT_FALSE(all.empty());
    // Event times must never go backwards from one line to the next; equal times are allowed.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(all[i - 1].ms, all[i].ms) << all[i].text;
    // Channels 1 and 3 are on: parameter block, two channel settings, device information.
    EXPECT_EQ(outcomes(all), (std::vector<std::string>{
                                 "outcome 0x01 attempts 1 result 0",
                                 "outcome 0x02 attempts 1 result 0",
                                 "outcome 0x02 attempts 1 result 0",
                                 "outcome 0x06 attempts 1 result 0",
                             }));
    // The first transaction in full: its request exactly, the answer's bytes adding up to the
    // 113-byte frame that starts "(" and echoes 0x01.
    ASSERT_GE(all.size(), 4u);
    // The trace holds one group of lines per transaction: open, the request, one or more answer
    // lines, close, and then its outcome. The checks below walk through the first group.
    EXPECT_EQ(all[0].text.rfind("open COM", 0), 0u);
    EXPECT_EQ(all[1].text, "> 3C 00 01 00 02 3F 3E");
    size_t bytes = 0;
    size_t i = 2;
    for (; i < all.size() && all[i].text[0] == '<'; ++i)
        bytes += (all[i].text.size() - 1) / 3;
    // 113 is the 106-byte parameter payload plus 7 framing bytes. Other frames in this document
    // have the same overhead, such as 34 + 7 = 41.
    EXPECT_EQ(bytes, 113u);
    EXPECT_EQ(all[2].text.rfind("< 28 00 01", 0), 0u);
    ASSERT_LT(i + 1, all.size());
    EXPECT_EQ(all[i].text, "close");
    EXPECT_EQ(all[i + 1].text, "outcome 0x01 attempts 1 result 0");
    // The line at i + 2, right after the first outcome, is not checked. The line at i + 3 is the
    // request of the second transaction.
    EXPECT_EQ(all[i + 3].text, "> 3C 00 02 00 03 01 42 3E");  // channel 1's settings
}

TEST(Trace, ASilentLoggerShowsThreeAttemptsAndTheFailure) {
    EmulatorOptions options;
    // Only command 0x06 goes unanswered, so the three earlier transactions still succeed and give
    // three of the four outcomes.
    options.faults.push_back(*parseFaultRule("no-answer:0x06"));
    LoggerEmulator emulator(smallLogger(), options);
    ASSERT_TRUE(emulator.start());
    const std::string trace = tempPath("trace-silent.log");
    CliResult result = runCli({"info", "--device", emulator.devicePath(), "--config",
                               tempPath("trace-no-config.ini"), "--trace", trace, "--fast"});
    // This run expects exit code 2 when a command gets no answer. The usage errors below expect 64
    // instead.
    EXPECT_EQ(result.exitCode, 2);
    const std::vector<Event> all = events(trace);
    const std::vector<std::string> ends = outcomes(all);
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_EQ(ends.back(), "outcome 0x06 attempts 3 result -3");
    size_t requests = 0;
    // Counts the exact 0x06 request frame. Three copies show that all three allowed attempts were
    // sent before the command failed.
    for (const Event& e : all)
        requests += e.text == "> 3C 00 06 00 02 44 3E";
    EXPECT_EQ(requests, 3u);
}

TEST(Trace, AFileThatCannotBeWrittenFailsBeforeAnyRequest) {
    LoggerEmulator emulator(smallLogger());
    ASSERT_TRUE(emulator.start());
    // The folder is never created, so the trace file cannot be opened.
    const std::string trace = tempPath("no-such-folder/trace.log");
    CliResult result = runCli({"info", "--device", emulator.devicePath(), "--trace", trace});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "durarodi-cli: cannot write the trace " + trace + ": No such file or directory\n");
    // The empty request log shows that the trace file is opened before any request reaches the
    // logger.
    EXPECT_TRUE(emulator.requestLog().empty());
}

TEST(Trace, OptionsBelongToConnectingSubcommandsOnly) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"ports", "--trace", "x.log"},
          std::vector<std::string>{"ports", "--fast"},
          std::vector<std::string>{"info", "--port", "1", "--trace"},
          std::vector<std::string>{"info", "--port", "1", "--fast=1"}}) {
        // Each case is a usage error: an option given to ports, which never connects, --trace
        // without its value, or --fast given a value.
        EXPECT_EQ(runCli(arguments).exitCode, 64) << arguments[1];
    }
}

}  // namespace
}  // namespace durarodi
