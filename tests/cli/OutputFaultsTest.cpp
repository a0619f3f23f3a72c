// Writing files from the command line under faults: a process killed (even with SIGKILL) or
// stopped by a signal mid-write leaves nothing beside the target, a 250-character name works, and
// a full file system says so with the system's reason.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliProcess.h"
#include "history/HistoryFixtures.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"
#include "platform/LocalTime.h"

namespace durarodi {
namespace {

using namespace std::chrono_literals;
using testing_support::CliChild;
using testing_support::CliResult;
using testing_support::runCli;
namespace fs = std::filesystem;

class OutputFaults : public ::testing::Test {
protected:
    OutputFaults() {
        char pattern[] = "/tmp/durarodi-output-XXXXXX";
        dir = ::mkdtemp(pattern);
        fs::create_directory(dir / "out");
    }
    ~OutputFaults() override { fs::remove_all(dir); }

    // A record file of two channels and `rows` minute rows, in dir.
    std::string recordFile(int rows) {
        const DeviceParameterBlock params = testing::makeParams({0, 2}, 60, rows);
        HistoryStore store;
        store.loadChannels(params);
        EXPECT_TRUE(store.prepareRows(rows));
        const int64_t start = makeLocalTime(2024, 3, 5, 7, 0, 0);
        store.sampleTimes.resize(static_cast<size_t>(rows));
        for (ChannelRecord& c : store.channels)
            c.samples.resize(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            store.sampleTimes[static_cast<size_t>(r)] = start + 60 * r;
            store.channels[0].samples[static_cast<size_t>(r)] = (r % 1000) / 10.0;
            store.channels[1].samples[static_cast<size_t>(r)] = -(r % 700) / 10.0;
        }
        store.sampleCount = rows;
        store.viewLast = rows - 1;
        const std::string path = (dir / "in.qd").string();
        EXPECT_EQ(saveRecordFile(path, store, params), SaveStatus::Saved);
        return path;
    }

    std::vector<std::string> outputs() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "out"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

// SIGKILL cannot be handled: what stays behind is what the file system holds at that moment.
// Killed at random moments while reading and writing, the export leaves no file at all.
TEST_F(OutputFaults, AnExportKilledAtAnyMomentLeavesNothing) {
    // Four million rows: about 1.5 s of reading and formatting a 300 MB CSV.
    const std::string input = recordFile(4'000'000);
    // The whole file, for a kill that comes after the file was linked into place but before the
    // process ended: then the file must be complete.
    const fs::path whole = dir / "whole.csv";
    ASSERT_EQ(runCli({"export", input, "-o", whole.string()}).exitCode, 0);
    const auto wholeSize = fs::file_size(whole);
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> when(20, 1200);
    int killedMidway = 0;
    for (int round = 0; round < 8; ++round) {
        const fs::path target = dir / "out" / "data.csv";
        CliChild child({"export", input, "-o", target.string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(when(rng)));
        child.signal(SIGKILL);
        const CliResult result = child.finish();
        const std::vector<std::string> left = outputs();
        if (result.exitCode == -1 && left.empty())
            ++killedMidway;
        if (!left.empty()) {
            // Finished first (or killed just after the file was complete): only the whole file.
            EXPECT_EQ(left, std::vector<std::string>{"data.csv"}) << "round " << round;
            EXPECT_EQ(fs::file_size(target), wholeSize) << "round " << round;
            fs::remove(target);
        }
    }
    EXPECT_GT(killedMidway, 0);
}

// The stop signals end an export at once, with the shell's status, and leave no file; an old file
// of that name stays as it was.
TEST_F(OutputFaults, AStopSignalEndsAnExportAndLeavesTheOldFile) {
    const std::string input = recordFile(4'000'000);
    const fs::path target = dir / "out" / "data.csv";
    struct Case {
        int signal;
        int exitCode;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
        std::FILE* old = std::fopen(target.c_str(), "w");
        std::fputs("old", old);
        std::fclose(old);
        CliChild child({"export", input, "-o", target.string()});
        std::this_thread::sleep_for(300ms);
        const auto signalled = std::chrono::steady_clock::now();
        child.signal(c.signal);
        const CliResult result = child.finish();
        const auto took = std::chrono::steady_clock::now() - signalled;
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_LT(took, 2s);
        EXPECT_EQ(outputs(), std::vector<std::string>{"data.csv"});
        EXPECT_EQ(fs::file_size(target), 3u);
    }
}

TEST_F(OutputFaults, AnOutputNameOf250CharactersIsWritten) {
    const std::string input = recordFile(100);
    const std::string name = std::string(246, 'x') + ".csv";
    const CliResult result = runCli({"export", input, "-o", (dir / "out" / name).string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(outputs(), std::vector<std::string>{name});
}

// A file system of 64 KiB, mounted in a mount namespace of the test's own (unshare), takes the
// record file's head but not its rows. Skipped where no such namespace can be made.
TEST_F(OutputFaults, AFullFileSystemIsReportedWithTheSystemsReason) {
    const std::string input = recordFile(20'000);
    const fs::path small = dir / "small";
    fs::create_directory(small);
    const std::string probe = "unshare -rm sh -c 'mount -t tmpfs -o size=64k none " +
                              small.string() + "' >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (no unshare -rm)";
    const std::string command =
        "unshare -rm sh -c 'mount -t tmpfs -o size=64k none " + small.string() + " && " +
        testing_support::cliPath() + " export " + input + " -o " + small.string() + "/data.csv 2>" +
        (dir / "err.txt").string() + "; echo $? >" + (dir / "rc.txt").string() + "; ls -A " +
        small.string() + " >" + (dir / "left.txt").string() + "'";
    std::system(command.c_str());
    const auto text = [&](const char* name) {
        std::FILE* f = std::fopen((dir / name).c_str(), "r");
        std::string s;
        for (int ch; f && (ch = std::fgetc(f)) != EOF;)
            s += static_cast<char>(ch);
        if (f)
            std::fclose(f);
        return s;
    };
    EXPECT_EQ(text("rc.txt"), "2\n");
    EXPECT_EQ(text("err.txt"), "写入文件失败\ncannot write " + small.string() +
                                   "/data.csv: No space left on device\n");
    EXPECT_EQ(text("left.txt"), "");
}

}  // namespace
}  // namespace durarodi
