// `durarodi-cli print -o`: curves, merged curves, data pages and page ranges into a PDF file;
// nothing to print, an unknown queue, usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "cli/SampleRecordFile.h"
#include "support/PdfTools.h"

namespace durarodi {
namespace {

namespace fs = std::filesystem;
using testing::allFontsEmbedded;
using testing::pdfPageCount;
using testing::pdfText;
using testing_support::CliResult;
using testing_support::runCli;

// Gives each test a fresh temporary directory holding a 230-row sample record file, and removes
// the directory afterwards.
class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "/cli-print-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        testing_support::writeSampleRecordFile(source(), 230);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string source() const { return dir + "/set.qd"; }
    std::string out(const char* name) const { return dir + "/" + name; }

    std::string dir;
};

TEST_F(PrintCommand, CurvesAndDataPagesIntoAPdf) {
    struct Case {
        std::vector<std::string> options;
        int pages;
        std::vector<std::string> firstPage;
    };
    // Each case lists the options, the expected page count and texts that must appear on page 1.
    // The expected pages fit 50 data rows per page: 230 rows fill 5 pages, and pages 5-9 give only
    // page 5 with rows 201 to 230. The window 07:10:00 to 07:19:00 holds 10 minute rows.
    const std::vector<Case> cases = {
        {{"--curve"}, 2, {"打印时间：", "数据总数：230", "通道1,类型:", "通道3,类型:"}},
        {{"--curve", "--merged"}, 1, {"通道4,类型:", "100.0℃/102.0", "通道3"}},
        {{"--data"}, 5, {"序号", "时间", "通道1℃", "2024-03-05 07:00:00", "ERR"}},
        {{"--data", "--pages", "5-9"}, 1, {"201", "230", "2024-03-05 10:49:00"}},
        {{"--curve", "--data", "--from", "2024-03-05 07:10:00", "--to", "2024-03-05 07:19:00"},
         3,
         {"数据总数：10", "曲线开始时间：2024-03-05 07:10:00", "最大值:1.9,最小值:1.0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"print", source(), "-o", out("p.pdf")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliResult result = runCli(arguments);
        ASSERT_EQ(result.exitCode, 0) << c.options[0] << "\n" << result.err;
        EXPECT_EQ(result.out, "打印完毕\n");
        EXPECT_EQ(pdfPageCount(out("p.pdf")), c.pages) << c.options[0];
        std::string fonts;
        // On failure, the text that allFontsEmbedded fills into fonts is printed.
        EXPECT_TRUE(allFontsEmbedded(out("p.pdf"), &fonts)) << fonts;
        // "-f 1 -l 1" limits the extracted text to page 1.
        const std::string text = pdfText(out("p.pdf"), "-f 1 -l 1");
        for (const std::string& expected : c.firstPage)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

TEST_F(PrintCommand, FailuresExitTwoWithTheMessage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::string empty = out("times.qd");
    {
        // A record file with no channels and no rows, so a curve print has nothing valid to draw.
        const DeviceParameterBlock params = testing::makeParams({}, 60, 0);
        HistoryStore store;
        store.loadChannels(params);
        ASSERT_EQ(saveRecordFile(empty, store, params), SaveStatus::Saved);
    }
    // The cases are: nothing valid to print; a window lying between two minute rows, which holds
    // no row; an unknown queue; and an unwritable path. The last two share the printer message.
    // All must exit 2 with only stderr text and no PDF.
    const std::vector<Case> cases = {
        {{"print", empty, "-o", out("x.pdf"), "--curve"}, "无有效数据打印\n"},
        {{"print", source(), "-o", out("x.pdf"), "--data", "--from", "2024-03-05 07:00:10", "--to",
          "2024-03-05 07:00:20"},
         "无数据\n"},
        {{"print", source(), "--printer", "no-such-queue", "--data"}, "请检查是否安装打印机\n"},
        {{"print", source(), "-o", out("no/such/x.pdf"), "--curve"}, "请检查是否安装打印机\n"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(out("x.pdf")));
    }
}

TEST_F(PrintCommand, BadArgumentsGiveUsageAndExit64) {
    const std::string in = source();
    // The cases are: no output chosen; both -o and --printer; no input; pages reversed, starting
    // at 0 or not numeric; a reversed time range; and a value given to a flag. Each must exit 64.
    const std::vector<std::vector<std::string>> cases = {
        {"print", in, "--curve"},
        {"print", in, "-o", "x.pdf"},
        {"print", in, "-o", "x.pdf", "--printer", "q", "--curve"},
        {"print", "--curve", "-o", "x.pdf"},
        {"print", in, "-o", "x.pdf", "--data", "--pages", "3-2"},
        {"print", in, "-o", "x.pdf", "--data", "--pages", "0-2"},
        {"print", in, "-o", "x.pdf", "--data", "--pages", "two"},
        {"print", in, "-o", "x.pdf", "--curve", "--from", "2024-03-05 08:00:00", "--to",
         "2024-03-05 07:00:00"},
        {"print", in, "-o", "x.pdf", "--curve=yes"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const std::string& a : arguments)
            shown += " " + a;
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 64) << shown << "\n" << result.err;
        // The relative x.pdf would land in the working directory, and no usage error may create
        // it.
        EXPECT_FALSE(fs::exists("x.pdf"));
    }
}

}  // namespace
}  // namespace durarodi
