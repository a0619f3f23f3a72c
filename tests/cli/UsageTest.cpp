// Every subcommand together: `help` lists each with a usage line in the same shape, and each one's
// bad usage exits 64 with a message and its usage line before anything reaches a logger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "e2e/SmallLogger.h"
#include "emulator/LoggerEmulator.h"

namespace durarodi {
namespace {

using testing_support::CliResult;
using testing_support::runCli;
using testing_support::smallLogger;

// In the order `help` lists them.
// clang-format off
const std::vector<std::string> kSubcommands{
    "help", "ports", "info", "emulate", "download", "export", "configure", "clock", "sms",
    "realtime",
#ifndef DURARODI_CLI_WITHOUT_QT
    "report", "print",
#endif
    "system"};
// clang-format on

constexpr const char* kDeviceOptions = "[--config FILE] [--fast] [--trace FILE]";

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string helpOf(const std::string& name) {
    return runCli({"help", name}).out;
}

// A subcommand counts as connecting when its usage line, the first line of its help, mentions
// --port N. This matches both the required form and the optional form.
bool connects(const std::string& name) {
    const std::string help = helpOf(name);
    return has(help.substr(0, help.find("\n")), "--port N");
}

TEST(Usage, HelpListsEverySubcommandWithAUsageLineOfTheSameShape) {
    const CliResult all = runCli({"help"});
    ASSERT_EQ(all.exitCode, 0);
    std::vector<std::string> listed;
    const size_t from = all.out.find("commands:\n");
    ASSERT_NE(from, std::string::npos);
    // "commands:\n" is 10 characters long, so the list starts right after it. Each entry is a line
    // indented by two spaces. The loop stops at the first line that is not indented, and it takes
    // the text before the first space as the name.
    for (size_t at = from + 10; at < all.out.size() && all.out.compare(at, 2, "  ") == 0;) {
        const size_t end = all.out.find('\n', at);
        const std::string line = all.out.substr(at + 2, end - at - 2);
        listed.push_back(line.substr(0, line.find(' ')));
        at = end + 1;
    }
    // The comparison also checks order, so kSubcommands must follow help's order. It must also
    // leave out report and print whenever DURARODI_CLI_WITHOUT_QT is defined.
    EXPECT_EQ(listed, kSubcommands);

    for (const std::string& name : kSubcommands) {
        const CliResult help = runCli({"help", name});
        EXPECT_EQ(help.exitCode, 0) << name;
        EXPECT_EQ(help.out.rfind("usage: durarodi-cli " + name + " ", 0), 0u) << help.out;
        if (!connects(name))
            continue;
        // The logger first, then the options every connecting subcommand shares, each explained.
        const std::string usage = help.out.substr(20 + name.size() + 1);
        // The device choice can be required, in parentheses, or optional, in brackets. In both
        // forms it must come directly before the three shared options, in this order.
        EXPECT_TRUE(
            usage.rfind("(--port N | --device PATH) " + std::string(kDeviceOptions), 0) == 0 ||
            usage.rfind("[--port N | --device PATH] " + std::string(kDeviceOptions), 0) == 0)
            << usage;
        // The leading newline means each option must start a line of the help text, where it is
        // explained. A mention inside the usage line does not count.
        for (const char* option : {"\n--port N ", "\n--device PATH ", "\n--config FILE ",
                                   "\n--fast ", "\n--trace FILE "})
            EXPECT_TRUE(has(help.out, option)) << name << " does not explain" << option;
    }
}

// The fixture starts one emulator for each test. Its request log is the only evidence that a bad
// command line never reached the logger.
class BadUsage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(emulator.start()); }
    LoggerEmulator emulator{smallLogger()};
};

TEST_F(BadUsage, ExitsWith64AMessageAndTheUsageLineBeforeAnyRequest) {
    // This uses the single-argument "--device=PATH" form, so the remaining arguments keep their
    // positions.
    const std::string device = "--device=" + emulator.devicePath();
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    std::vector<Case> cases = {
        {{"help", "info", "ports"}, "at most one command name"},
        {{"help", "nosuch"}, "unknown command \"nosuch\""},
        {{"ports", "--fast"}, "unknown option --fast"},
        {{"info"}, "give either --port N or --device PATH"},
        {{"info", device, "--fast=1"}, "option --fast takes no value"},
        {{"emulate", "--think", "-1"}, "--think takes"},
        {{"emulate", "--trace", "x.log"}, "unknown option --trace"},
        {{"download", device}, "-o FILE"},
        {{"download", device, "-o", "x.pdf"}, ".qd, .csv or .txt"},
        {{"export"}, "give the record file"},
        {{"export", "a.qd", "-o", "b.csv", "--fast"}, "unknown option --fast"},
        {{"configure", device, "--mode", "x"}, "--mode takes manual or auto"},
        {{"configure", device, "--mode", "manual", "--stop", "full"}, "automatic mode"},
        {{"configure", device, "--interval", "24:00:00"}, "--interval takes"},
        {{"clock", device, "extra"}, "unexpected argument \"extra\""},
        {{"sms", device, "--interval", "5"}, "together with --numbers"},
        {{"sms", device, "--numbers", "1,2,3,4"}, "at most three numbers"},
        {{"realtime", device, "--count", "0"}, "--count takes"},
        {{"system", "--temperature", "celsius"}, "--temperature needs --port N or --device PATH"},
        {{"system", device, "--temperature", "kelvin"},
         "--temperature takes celsius or fahrenheit"},
        {{"system", device, "--interval", "1:00:00"}, "--interval takes hh:mm:ss"},
        {{"system", "--trace", "x.log"}, "need --port N or --device PATH"},
        {{"system", "--port", "1", device}, "give either --port N or --device PATH"},
    };
    // Every subcommand except help also gets an unknown-option case. Connecting subcommands get
    // one more case, with --trace given no value.
    for (const std::string& name : kSubcommands) {
        if (name == "help")
            continue;
        // The record file commands ask for their record file first.
        if (name == "export" || name == "report" || name == "print")
            cases.push_back({{name, "in.qd", "--bogus"}, "unknown option --bogus"});
        else
            cases.push_back({{name, "--bogus"}, "unknown option --bogus"});
        // connects runs the CLI once more to read the help for name.
        if (connects(name))
            cases.push_back({{name, device, "--trace"}, "option --trace needs a value"});
    }
    // For each case, shown rebuilds the command line so that a failed expectation names it.
    for (const Case& c : cases) {
        const std::string& name = c.arguments.front();
        const CliResult r = runCli(c.arguments);
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += " " + a;
        EXPECT_EQ(r.exitCode, 64) << shown << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("durarodi-cli: ", 0), 0u) << shown << "\n" << r.err;
        // Only the first line of stderr has to contain the problem text. The usage line must
        // follow it on a later line.
        EXPECT_TRUE(has(r.err.substr(0, r.err.find('\n')), c.problem)) << shown << "\n" << r.err;
        EXPECT_TRUE(has(r.err, "\nusage: durarodi-cli " + name + " ")) << shown << "\n" << r.err;
        EXPECT_EQ(r.out, "") << shown;
        // The log is never cleared between cases. A request sent by one case therefore makes this
        // check fail for that case and for every case after it.
        EXPECT_TRUE(emulator.requestLog().empty()) << shown;
    }
}

}  // namespace
}  // namespace durarodi
