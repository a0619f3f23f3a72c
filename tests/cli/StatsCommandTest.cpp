// `durarodi-cli stats`: the CSV and readable figures of a record file, narrowed by time and
// channels, another activation energy, damaged inputs refused as `export` refuses them, usage
// errors, and a standard output that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "history/HistoryFixtures.h"
#include "history/HistoryStore.h"
#include "history/RecordFile.h"
#include "platform/LocalTime.h"

namespace durarodi {
namespace {

using testing_support::CliResult;
using testing_support::runCli;
namespace fs = std::filesystem;

// The CSV title row with its newline. Every expected CSV output starts with it, even when the
// range selects no rows.
constexpr const char* kHeader =
    "通道,单位,报警下限,报警上限,记录数,有效记录,最小值,最大值,平均值,平均动力学温度,"
    "高于上限记录,低于下限记录,超限时长(秒),超限事件,最长超限(秒),首次超限时间\n";

// 通道1 (℃, alarm 2.0 .. 8.0 on) and 通道3 (%RH, alarm off), eight rows a minute apart from
// 2024-03-05 07:00:00 with ten minutes missing before row 6 (a breakpoint):
//   row      0  1  2  3    4  5  | 6  7
//   通道1    5  9  9  ERR  9  1  | 9  5      runs outside 2..8: rows 1-2, rows 4-5, row 6
//   通道3   50 51 52 53   54 55  | 56 57
// MKT of 通道1's readings (dH/R = 10000 K): 7.17 ℃; with 60 kJ/mol: 7.05 ℃; of rows 4..6:
// 7.09 ℃; of rows 6..7: 7.24 ℃.
class StatsCommand : public ::testing::Test {
protected:
    StatsCommand() {
        char pattern[] = "/tmp/durarodi-stats-XXXXXX";
        // Each fixture gets a fresh directory under /tmp, removed in the destructor along with
        // everything written there.
        dir = ::mkdtemp(pattern);
        // Channel indexes 0 and 2, shown as 通道1 and 通道3, a 60-second interval and eight rows.
        DeviceParameterBlock params = testing::makeParams({0, 2}, 60, 8);
        params.channelUnit[0] = 1;
        params.channelUnit[2] = 4;
        params.alarmEnabled[0] = 1;
        // Limits are stored as little-endian 16-bit tenths: 20 and 80 come out as 2.0 and 8.0 in
        // every expected output.
        putLe16s(params.alarmLower[0], 20);
        putLe16s(params.alarmUpper[0], 80);
        HistoryStore store;
        store.loadChannels(params);
        EXPECT_TRUE(store.prepareRows(8));
        // Channel 1 in row order, with row 3 as ERR, so 7 of 8 readings are valid. Channel 3 reads
        // 50 + r, all valid.
        const double first[8] = {5, 9, 9, kErrValue, 9, 1, 9, 5};
        for (int r = 0; r < 8; ++r) {
            const double values[2] = {first[r], 50.0 + r};
            store.appendRow(rowTime(r), values, 2);
        }
        store.finishStatistics();
        // Row 6 follows row 5 by eleven minutes instead of one, and the store must mark it as a
        // breakpoint. The expected run counts depend on that.
        EXPECT_EQ(store.breakpoints, std::vector<int>{6});
        EXPECT_EQ(saveRecordFile(source(), store, params), SaveStatus::Saved);
    }
    ~StatsCommand() override { fs::remove_all(dir); }

    static int64_t rowTime(int r) {
        // Rows from 6 on are shifted by 600 s: row 5 is 07:05:00, row 6 is 07:16:00 and row 7 is
        // 07:17:00.
        return makeLocalTime(2024, 3, 5, 7, 0, 0) + 60 * r + (r >= 6 ? 600 : 0);
    }
    std::string source() const { return (dir / "set.qd").string(); }
    std::string noConfig() const { return (dir / "none.ini").string(); }
    // The missing config file is always passed, so defaults such as the activation energy apply.
    // The caller's options follow it.
    CliResult stats(std::vector<std::string> extra) const {
        std::vector<std::string> arguments{"stats", source(), "--config", noConfig()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return runCli(arguments);
    }

    fs::path dir;
};

TEST_F(StatsCommand, CsvGivesTheTitlesAndOneLinePerChannel) {
    const CliResult r = stats({"--csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Channel 1: mean 47/7 = 6.7. Above 8 are rows 1, 2, 4 and 6; below 2 is row 5. The ERR row
    // splits rows 1-2 from 4-5, giving three runs of 120, 120 and 60 s, 300 s in all, the first at
    // 07:01:00. Channel 3's alarm is off, so its alarm columns are empty.
    EXPECT_EQ(r.out, std::string(kHeader) +
                         "通道1,℃,2.0,8.0,8,7,1.0,9.0,6.7,7.2,4,1,300,3,120,2024-03-05 07:01:00\n"
                         "通道3,%RH,,,8,8,50.0,57.0,53.5,,,,,,,\n");
}

TEST_F(StatsCommand, OptionsNarrowTheWindowTheChannelsAndTheEnergy) {
    struct Case {
        std::vector<std::string> options;
        std::string lines;
    };
    // With "3,1" the output still lists 通道1 before 通道3, so the order follows the file, not the
    // option.
    const std::vector<Case> cases = {
        {{"--channels", "3"}, "通道3,%RH,,,8,8,50.0,57.0,53.5,,,,,,,\n"},
        {{"--channels", "3,1"},
         "通道1,℃,2.0,8.0,8,7,1.0,9.0,6.7,7.2,4,1,300,3,120,2024-03-05 07:01:00\n"
         "通道3,%RH,,,8,8,50.0,57.0,53.5,,,,,,,\n"},
        // Rows 4..6: a run of two, then the breakpoint row starts a run of its own.
        {{"--from", "2024-03-05 07:04:00", "--to", "2024-03-05 07:16:00", "--channels", "1"},
         "通道1,℃,2.0,8.0,3,3,1.0,9.0,6.3,7.1,2,1,180,2,120,2024-03-05 07:04:00\n"},
        // An end left out is the last row; a range between two rows selects none.
        {{"--from", "2024-03-05 07:16:00", "--channels", "1"},
         "通道1,℃,2.0,8.0,2,2,5.0,9.0,7.0,7.2,1,0,60,1,60,2024-03-05 07:16:00\n"},
        {{"--from", "2024-03-05 07:10:00", "--to", "2024-03-05 07:12:00", "--channels", "1"},
         "通道1,℃,2.0,8.0,0,0,,,,,0,0,0,0,0,\n"},
        {{"--activation-energy", "60", "--channels", "1"},
         "通道1,℃,2.0,8.0,8,7,1.0,9.0,6.7,7.0,4,1,300,3,120,2024-03-05 07:01:00\n"},
    };
    for (const Case& c : cases) {
        // The options are copied so --csv can be added. The failure labels show only the first two
        // options.
        std::vector<std::string> options = c.options;
        options.push_back("--csv");
        const CliResult r = stats(options);
        EXPECT_EQ(r.exitCode, 0) << c.options[0] << " " << c.options[1] << "\n" << r.err;
        EXPECT_EQ(r.out, kHeader + c.lines) << c.options[0] << " " << c.options[1];
    }
}

TEST_F(StatsCommand, ReadableFormShowsDurationsInDaysHoursMinutesSeconds) {
    const CliResult r = stats({});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : {
             "时间范围：2024-03-05 07:00:00 至 2024-03-05 07:17:00\n",
             "记录数：8  记录间隔：60秒  活化能：83.144 kJ/mol\n",
             "通道1  单位：℃\n",
             "  记录数：8  有效记录：7\n",
             "  最小值：1.0  最大值：9.0  平均值：6.7\n",
             "  平均动力学温度：7.2℃\n",
             "  报警下限：2.0  报警上限：8.0\n",
             "  高于上限记录：4  低于下限记录：1\n",
             "  超限时长：0天0小时5分0秒 (300秒)\n",
             "  超限事件：3  最长超限：0天0小时2分0秒 (120秒)\n",
             "  首次超限时间：2024-03-05 07:01:00\n",
             "通道3  单位：%RH\n",
             "  报警：关闭\n",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// Three inputs: the saved file cut by three bytes, the same bytes under an upper-case .QD name,
// and a path that does not exist. Each must fail, with stats matching export's exit code and
// stderr exactly.
TEST_F(StatsCommand, InputsThatCannotBeReadAreRefusedAsExportRefusesThem) {
    std::ifstream in(source(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string truncated = (dir / "truncated.qd").string();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // any run reads it.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() - 3);
    const std::string upper = (dir / "upper.QD").string();
    std::ofstream(upper, std::ios::binary) << bytes;
    const std::string missing = (dir / "missing.qd").string();
    for (const std::string& path : {truncated, upper, missing}) {
        const CliResult statsRun = runCli({"stats", path, "--csv"});
        const CliResult exportRun = runCli({"export", path, "-o", (dir / "x.csv").string()});
        EXPECT_NE(statsRun.exitCode, 0) << path;
        EXPECT_EQ(statsRun.exitCode, exportRun.exitCode) << path;
        EXPECT_EQ(statsRun.err, exportRun.err) << path;
        EXPECT_EQ(statsRun.out, "") << path;
    }
    // The readable form refuses the truncated file with exit code 2 as well.
    EXPECT_EQ(runCli({"stats", truncated}).exitCode, 2);
}

TEST_F(StatsCommand, BadArgumentsGiveUsageAndExit64) {
    const std::string in = source();
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {{"stats"}, "give the record file to stats"},
        {{"stats", in, in}, "give one record file to stats"},
        {{"stats", in, "--from", "2024-02-30 00:00:00"}, "--from takes a time"},
        {{"stats", in, "--to", "2024-03-05T07:00:00"}, "--to takes a time"},
        {{"stats", in, "--channels", "9"}, "--channels takes channel numbers"},
        {{"stats", in, "--channels", "1,,3"}, "--channels takes channel numbers"},
        {{"stats", in, "--channels", "2"}, "the record file has no channel 2"},
        {{"stats", in, "--activation-energy", "0"}, "--activation-energy takes"},
        {{"stats", in, "--activation-energy", "-83"}, "--activation-energy takes"},
        {{"stats", in, "--activation-energy", "83kJ"}, "--activation-energy takes"},
        {{"stats", in, "--activation-energy", "nan"}, "--activation-energy takes"},
        {{"stats", in, "--activation-energy", "inf"}, "--activation-energy takes"},
        {{"stats", in, "--activation-energy", ""}, "--activation-energy"},
        {{"stats", in, "--csv=yes"}, "--csv"},
        {{"stats", in, "--output", "x"}, "unknown option --output"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The --config pair goes after the case's own arguments, so the first case still has no
        // input file.
        arguments.insert(arguments.end(), {"--config", noConfig()});
        const CliResult r = runCli(arguments);
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += " " + a;
        EXPECT_EQ(r.exitCode, 64) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find("usage: durarodi-cli stats IN.qd"), std::string::npos) << shown;
        EXPECT_EQ(r.out, "") << shown;
    }
    // A reversed range passes parsing but is refused afterwards: exit 64 with only this message,
    // no usage text.
    const CliResult reversed =
        stats({"--from", "2024-03-05 07:05:00", "--to", "2024-03-05 07:04:00"});
    EXPECT_EQ(reversed.exitCode, 64);
    EXPECT_EQ(reversed.err, "起始时间不能大于结束时间\n");
    EXPECT_EQ(reversed.out, "");
}

TEST_F(StatsCommand, AStandardOutputThatCannotBeWrittenFails) {
    // The shell does the redirections, so system() is used rather than runCli. Paths are
    // single-quoted for the shell. /dev/full takes the open, but each write fails with ENOSPC.
    const std::string command = "'" + testing_support::cliPath() + "' stats '" + source() +
                                "' --csv --config '" + noConfig() + "' >/dev/full 2>'" +
                                (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    // system() returns a wait status, and WEXITSTATUS is meaningful only when the shell exited
    // normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir / "err.txt");
    const std::string text{std::istreambuf_iterator<char>(err), {}};
    EXPECT_NE(text.find("cannot write to standard output: No space left on device"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace durarodi
