// Printing through a real CUPS queue: `durarodi-cli print --printer` against a private cupsd
// whose queue writes the job to a file, then the job's pages read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PrivateCups.h"
#include "cli/CliProcess.h"
#include "cli/SampleRecordFile.h"
#include "support/PdfTools.h"

namespace durarodi {
namespace {

namespace fs = std::filesystem;
using testing_support::PrivateCups;

TEST(CupsPrint, CurvesAndDataPagesReachTheQueue) {
    if (testing_support::cupsdPath().empty())
        GTEST_SKIP() << "cupsd is not installed (scripts/bootstrap installs the cups package)";
    PrivateCups cups;
    ASSERT_TRUE(cups.ready()) << cups.error();

    std::string pattern = ::testing::TempDir() + "/cups-print-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string source = pattern + "/set.qd";
    testing_support::writeSampleRecordFile(source, 120);

    // The job goes to the private scheduler only.
    ::setenv("CUPS_SERVER", cups.server().c_str(), 1);
    const testing_support::CliResult result = testing_support::runCli(
        {"print", source, "--printer", PrivateCups::kQueue, "--curve", "--data"});
    ::unsetenv("CUPS_SERVER");
    fs::remove_all(pattern);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "打印完毕\n");

    ASSERT_TRUE(cups.waitForJob()) << "no job arrived at " << cups.jobFile();
    EXPECT_EQ(testing::pdfPageCount(cups.jobFile()), 2 + 3);
    const std::string curve = testing::pdfText(cups.jobFile(), "-f 1 -l 1");
    for (const char* expected :
         {"打印时间：", "数据总数：120", "曲线开始时间：2024-03-05 07:00:00", "通道1,类型:"})
        EXPECT_NE(curve.find(expected), std::string::npos) << expected << "\n" << curve;
    const std::string data = testing::pdfText(cups.jobFile(), "-f 5 -l 5");
    EXPECT_NE(data.find("序号"), std::string::npos) << data;
    EXPECT_NE(data.find("120"), std::string::npos) << data;
    EXPECT_NE(data.find("2024-03-05 08:59:00"), std::string::npos) << data;
}

}  // namespace
}  // namespace durarodi
