// The progress of `download`: one line rewritten in place when stderr is a terminal, the progress
// dialog's texts line by line when it is a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "emulator/LoggerEmulator.h"
#include "emulator/LoggerResponder.h"
#include "emulator/LoggerState.h"
#include "emulator/LoggerStateFile.h"
#include "history/HistoryDownload.h"
#include "history/ProgressLine.h"
#include "platform/LocalTime.h"

// Declared so that posix_spawn can hand the child the test's own environment unchanged.
extern char** environ;

namespace durarodi {
namespace {

using testing_support::cliPath;
using testing_support::runCli;

// Two channels, 200 records: several history blocks.
constexpr const char* kLogger = R"([logger]
base = blank
record_interval = 60
channel_mask = 0x05
capacity = 500
accumulate = off
[channel1]
type = 1
unit = 1
curve = 4.5, 3, 14, 0.4
[channel3]
type = 2
unit = 4
curve = 62, 9, 5, 1.5
[history]
generate = 200
end = 2024-05-01 18:00:00
)";

// Runs durarodi-cli with stderr on a pseudo-terminal; returns what it wrote there and its status.
std::string stderrOnTerminal(const std::vector<std::string>& arguments, int& exitCode) {
    // The child gets the slave end as its stderr and the test reads the master end, so the CLI
    // sees a terminal on file descriptor 2. If openpty fails, the result is empty text and
    // exitCode stays as the caller set it.
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stderr goes to the terminal. Stdout is opened on /dev/null, so the CLI's choice between
    // a rewritten line and plain lines depends on stderr alone.
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The child gets no copy of the master end.
    posix_spawn_file_actions_addclose(&actions, master);
    std::string program = cliPath();
    // posix_spawn wants non-const char* arguments, so the strings are copied and their data()
    // pointers are used. The copies and program must outlive the posix_spawn call.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies)
        argv.push_back(a.data());
    // posix_spawn needs argv to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        // A 30 s silence or a poll error also ends the read, so a stuck child cannot hang the
        // test.
        if (::poll(&p, 1, 30000) <= 0)
            break;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;  // EIO once the child has closed its side
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(master);
    int status = 0;
    // A real exit code is kept only when the spawn gave a pid, waitpid reaped it and the child
    // exited normally. A death by signal or a failed wait gives -1.
    exitCode =
        pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

TEST(DownloadProgress, OneUpdatingLineOnATerminalAndLinesOnAPipe) {
    LoggerState logger;
    std::string error;
    ASSERT_TRUE(parseLoggerState(kLogger, currentTime(), logger, error)) << error;
    LoggerEmulator emulator(logger);
    ASSERT_TRUE(emulator.start());
    const std::string out = ::testing::TempDir() + "/progress-test.qd";
    const std::vector<std::string> arguments{"download", "--device", emulator.devicePath(), "-o",
                                             out,        "--config", out + ".none.ini"};

    // Ceiling division: the last, partly filled block counts too. For example, with 64 records per
    // block, (200 + 63) / 64 = 4 blocks.
    const int blocks =
        static_cast<int>((logger.history.size() + recordsPerHistoryBlock(logger) - 1) /
                         recordsPerHistoryBlock(logger));
    // At least three blocks are needed so that there are rewritten progress lines as well as a
    // distinct finishing line to check.
    ASSERT_GE(blocks, 3);
    // On a pipe, the expected stderr is the start text followed by one plain progress text per
    // finished block, 1 to blocks, with no rate or time left.
    std::string lines = "数据开始下载\n";
    for (int done = 1; done <= blocks; ++done)
        lines += progressText(done, blocks) + "\n";

    const testing_support::CliResult piped = runCli(arguments);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.err, lines);

    int exitCode = -1;
    const std::string shown = stderrOnTerminal(arguments, exitCode);
    ASSERT_EQ(exitCode, 0) << shown;
    // The terminal turns "\n" into "\r\n". The start text, then one line rewritten after every
    // block, which ends once: two line ends in all.
    std::vector<std::string> rewrites;
    // Each rewrite starts with "\r" and the progress prefix and runs up to the
    // erase-to-end-of-line escape "\033[K". If no escape follows, find gives npos and substr takes
    // the rest of the text.
    for (size_t at = shown.find("\r数据下载进度"); at != std::string::npos;
         at = shown.find("\r数据下载进度", at + 1))
        rewrites.push_back(shown.substr(at + 1, shown.find("\033[K", at) - at - 1));
    EXPECT_EQ(shown.rfind("数据开始下载\r\n", 0), 0u) << shown;
    // Only blocks - 1 rewrites carry the progress prefix, because after the last block the line
    // shows the finishing text checked below.
    ASSERT_EQ(rewrites.size(), static_cast<size_t>(blocks - 1)) << shown;
    const std::string first =
        progressText(1, blocks) + "  1/" + std::to_string(blocks) + " blocks  ";
    EXPECT_EQ(rewrites[0].rfind(first, 0), 0u) << rewrites[0];
    EXPECT_NE(rewrites[0].find(" records/s  "), std::string::npos) << rewrites[0];
    EXPECT_NE(rewrites[0].find(" left"), std::string::npos) << rewrites[0];
    // The finishing line has the block count followed by a rate, but no time left.
    const std::string last = "\r下载完毕，初始化中  " + std::to_string(blocks) + "/" +
                             std::to_string(blocks) + " blocks  ";
    EXPECT_NE(shown.find(last), std::string::npos) << shown;
    size_t lineEnds = 0;
    // Counts the "\n" characters: one after the start text and one after the finishing line.
    for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 1))
        ++lineEnds;
    EXPECT_EQ(lineEnds, 2u) << shown;
    // Removes the record file that the terminal run saved.
    std::remove(out.c_str());
}

TEST(DownloadProgress, LineTextsWithRateAndTimeLeft) {
    // The expected texts fit a rate of records / seconds and a time left of seconds × remaining
    // blocks / done blocks. For example, 2.0 s × 7999 / 1 = 15998 s = 4:26:38, and 25 / 2.0 = 12.5
    // is shown as 13. When done equals the total, the finishing text replaces the percentage and
    // drops the time left. Zero elapsed seconds drops both rate and time.
    const std::pair<std::string, std::string> cases[] = {
        {progressLineText(1, 4, 25, 0.5),
         "数据下载进度：25.0%  1/4 blocks  50 records/s  0:00:02 left"},
        {progressLineText(15, 120, 3000, 60.0),
         "数据下载进度：12.5%  15/120 blocks  50 records/s  0:07:00 left"},
        {progressLineText(1, 8000, 25, 2.0),
         "数据下载进度：0.0%  1/8000 blocks  13 records/s  4:26:38 left"},
        {progressLineText(4, 4, 100, 2.0), "下载完毕，初始化中  4/4 blocks  50 records/s"},
        {progressLineText(1, 4, 25, 0.0), "数据下载进度：25.0%  1/4 blocks"},
    };
    for (const auto& [shown, expected] : cases)
        EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace durarodi
