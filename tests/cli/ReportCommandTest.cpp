// `durarodi-cli report`: the PDF report of a record file, narrowed and with chosen channels;
// the document checked with qpdf, pdffonts and pdftotext; failures and usage errors.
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
using testing::quoted;
using testing::runTool;
using testing_support::CliResult;
using testing_support::runCli;

// Three channels (通道1, 通道3, 通道4), 200 rows a minute apart.
class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the buffer must be writable and the chosen name
        // is read back from pattern. Each test gets its own directory with a 200-row source file.
        std::string pattern = ::testing::TempDir() + "/cli-report-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        testing_support::writeSampleRecordFile(source(), 200);
    }
    // Deletes the directory together with every report the test wrote into it.
    void TearDown() override { fs::remove_all(dir); }

    std::string source() const { return dir + "/set.qd"; }
    // The name is joined as given, so out("narrow") has no extension.
    std::string out(const char* name) const { return dir + "/" + name; }

    std::string dir;
};

TEST_F(ReportCommand, WritesAllChannelsTwoAPageWithEmbeddedFonts) {
    const CliResult result = runCli({"report", source(), "-o", out("all.pdf")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // qpdf --check exits 0 only when it finds no structural error in the file.
    EXPECT_EQ(runTool("qpdf --check " + quoted(out("all.pdf"))).exitCode, 0);
    std::string fonts;
    // The font listing is filled in, so a failure shows which font is not embedded.
    EXPECT_TRUE(allFontsEmbedded(out("all.pdf"), &fonts)) << fonts;
    EXPECT_EQ(pdfPageCount(out("all.pdf")), 2);
    const std::string text = pdfText(out("all.pdf"));
    // The last row is 199 minutes after 07:00:00, giving 10:19:00. 08:39:30 lies halfway between
    // the first and last times.
    for (const char* expected :
         {"数据总数：200", "曲线开始时间：2024-03-05 07:00:00", "曲线结束时间：2024-03-05 10:19:00",
          "通道1,类型:", "通道3,类型:", "通道4,类型:", "2024-03-05 08:39:30"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(ReportCommand, ARangeAndAChannelListNarrowTheReport) {
    const CliResult result =
        runCli({"report", source(), "-o", out("narrow"), "--from", "2024-03-05 07:10:00", "--to",
                "2024-03-05 07:19:00", "--channels", "4,1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The output was named without an extension; the command adds ".pdf".
    ASSERT_TRUE(fs::exists(out("narrow.pdf")));
    EXPECT_EQ(pdfPageCount(out("narrow.pdf")), 1);
    const std::string text = pdfText(out("narrow.pdf"));
    // 07:10:00 to 07:19:00 inclusive covers rows 10..19, ten rows. Channel 1 reads r/10, so 1.0 to
    // 1.9 with a mean of 1.45, shown as 1.4.
    EXPECT_NE(text.find("数据总数：10"), std::string::npos) << text;
    EXPECT_NE(text.find("通道1,类型:温度,单位:℃,最大值:1.9,最小值:1.0,平均值:1.4"),
              std::string::npos)
        << text;
    // The list "4,1" keeps channels 4 and 1 and drops 3. Two channels fit on one page.
    EXPECT_NE(text.find("通道4,"), std::string::npos);
    EXPECT_EQ(text.find("通道3,"), std::string::npos);
    // The query's limits: the maximum + 5 and the minimum - 0.5.
    EXPECT_NE(text.find("6.9℃"), std::string::npos) << text;
}

// --excursions adds one page after the channel pages with the shown channels' table; the channel
// pages stay as they are without it.
TEST_F(ReportCommand, ExcursionsAddAPageWithTheTable) {
    // A plain report is made first to compare page counts: the table page appears only with
    // --excursions.
    const CliResult plain = runCli({"report", source(), "-o", out("plain.pdf")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const CliResult result = runCli({"report", source(), "-o", out("exc.pdf"), "--excursions",
                                     "--channels", "1,3", "--activation-energy", "60"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(runTool("qpdf --check " + quoted(out("exc.pdf"))).exitCode, 0);
    std::string fonts;
    EXPECT_TRUE(allFontsEmbedded(out("exc.pdf"), &fonts)) << fonts;
    EXPECT_EQ(pdfPageCount(out("plain.pdf")), 2);
    EXPECT_EQ(pdfPageCount(out("exc.pdf")), 2);  // channels 1 and 3 on one page, then the table
    EXPECT_EQ(pdfText(out("plain.pdf")).find("超限统计"), std::string::npos);

    // "-f 2 -l 2" are passed as first- and last-page options, so only the table page's text is
    // searched.
    const std::string page = pdfText(out("exc.pdf"), "-f 2 -l 2");
    for (const char* expected :
         {"超限统计", "统计开始时间：2024-03-05 07:00:00", "统计结束时间：2024-03-05 10:19:00",
          "数据总数：200", "记录间隔：60秒", "活化能：60 kJ/mol", "平均动力学温度", "首次超限时间",
          "通道1", "通道3", "℃"})
        EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    // Channel 4 was left out of --channels, so it must not appear in the table.
    EXPECT_EQ(page.find("通道4"), std::string::npos) << page;
    // 通道1 reads 0.0 .. 19.9, 通道3 50.0 .. 30.1 with one ERR: 200 rows, 199 valid.
    EXPECT_NE(page.find("199"), std::string::npos) << page;
    // 19.9 is channel 1's maximum (row 199 reads 199/10) and 30.1 is channel 3's minimum (50 -
    // 19.9).
    EXPECT_NE(page.find("19.9"), std::string::npos) << page;
    EXPECT_NE(page.find("30.1"), std::string::npos) << page;
}

TEST_F(ReportCommand, FailuresExitTwoAndLeaveAnOldFileAlone) {
    { std::ofstream(out("old.pdf")) << "old"; }
    const CliResult missing = runCli({"report", dir + "/none.qd", "-o", out("old.pdf")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("打开文件失败"), std::string::npos) << missing.err;
    // The output's parent folders do not exist, so the output cannot be opened.
    const CliResult folder = runCli({"report", source(), "-o", out("no/such/r.pdf")});
    EXPECT_EQ(folder.exitCode, 2);
    // The message must start stderr. The brackets make stray whitespace visible when the check
    // fails.
    EXPECT_EQ(folder.err.rfind("打开文件出错!\n", 0), 0u) << "[" << folder.err << "]";
    std::ifstream in(out("old.pdf"));
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "old");
}

TEST_F(ReportCommand, BadArgumentsGiveUsageAndExit64) {
    const std::string in = source();
    // Usage errors: missing input or output, two inputs, a channel number out of range, an empty
    // list item, a channel the file did not record, a reversed range, an unparsable time, and an
    // activation energy given without --excursions or given as negative.
    const std::vector<std::vector<std::string>> cases = {
        {"report"},
        {"report", in},
        {"report", "-o", "r.pdf"},
        {"report", in, in, "-o", "r.pdf"},
        {"report", in, "-o", "r.pdf", "--channels", "9"},
        {"report", in, "-o", "r.pdf", "--channels", "1,,3"},
        {"report", in, "-o", "r.pdf", "--channels", "2"},  // not recorded
        {"report", in, "-o", "r.pdf", "--from", "2024-03-05 08:00:00", "--to",
         "2024-03-05 07:00:00"},
        {"report", in, "-o", "r.pdf", "--to", "yesterday"},
        {"report", in, "-o", "r.pdf", "--activation-energy", "60"},  // without --excursions
        {"report", in, "-o", "r.pdf", "--excursions", "--activation-energy", "-1"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const std::string& a : arguments)
            shown += " " + a;
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 64) << shown << "\n" << result.err;
        // "r.pdf" is relative, so this checks the test's working directory: no refused case may
        // create the output.
        EXPECT_FALSE(fs::exists("r.pdf"));
    }
}

}  // namespace
}  // namespace durarodi
