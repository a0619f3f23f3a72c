// "保存图片" in the history window: a real PDF checked with qpdf, pdffonts and pdftotext.
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <fstream>

#include "HistoryWindowSupport.h"
#include "history/PdfReport.h"
#include "history/TextExport.h"
#include "support/PdfTools.h"
#include "views/ui/ChartPanel.h"
#include "views/ui/PrintChoices.h"

namespace durarodi::testing {
namespace {

// Checks the history window's PDF report on record files opened through the base fixture, reading
// the written file back with external tools through runTool. The fixture resets the print answers
// around each test, on top of the base fixture's user answers. saveFromMenu answers the save
// button's menu with the picture command and the PDF question with a typed name, then clicks the
// button; the report lands at that name plus .pdf. The failure and cancel tests call savePdfReport
// directly and read the captured messages.
class PdfReportWindowTest : public HistoryWindowTest {
protected:
    void SetUp() override {
        HistoryWindowTest::SetUp();
        resetPrintChoices();
    }
    void TearDown() override {
        resetPrintChoices();
        HistoryWindowTest::TearDown();
    }
    // Answers the save menu with "保存图片" and the file dialog with `typed`, then clicks "保存".
    void saveFromMenu(const QString& typed) {
        userChoices().popupMenu = [](QMenu&, const QPoint&) { return kSavePictureCommand; };
        printChoices().savePdf = [typed](QWidget*) { return typed; };
        window->findChild<QPushButton*>(QString::number(ChartControlId::Save))->click();
    }
};

TEST_F(PdfReportWindowTest, SavePictureWritesAValidReportWithEmbeddedChineseText) {
    ASSERT_TRUE(openRows(500));
    const QString typed = QDir(dir.path()).filePath("report");
    saveFromMenu(typed);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" ").toStdString();
    const std::string path = typed.toStdString() + ".pdf";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));

    // A non-zero exit of qpdf --check fails the test and prints its findings.
    const ToolResult check = runTool("qpdf --check " + quoted(path));
    EXPECT_EQ(check.exitCode, 0) << check.out;
    std::string fonts;
    EXPECT_TRUE(allFontsEmbedded(path, &fonts)) << fonts;
    // The first eight bytes must be the PDF header of version 1.4.
    EXPECT_EQ(runTool("head -c 8 " + quoted(path)).out, "%PDF-1.4");
    EXPECT_EQ(pdfPageCount(path), 1);
    const std::string text = pdfText(path);
    // With 500 rows a minute apart from 07:00 the last is 15:19; channel 1 climbs to 499 / 10 =
    // 49.9 and averages 24.95, shown as 24.9; 11:09:30 lies halfway between the first and last row
    // times.
    for (const char* expected :
         {"打印时间：", "设备号：SN123456", "用户名：", "数据总数：500",
          "曲线开始时间：2024-03-05 07:00:00", "曲线结束时间：2024-03-05 15:19:00", "通道1,类型:",
          ",最大值:49.9,最小值:0.0,平均值:24.9", "通道3,类型:", "2024-03-05 11:09:30"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

TEST_F(PdfReportWindowTest, AReportThatCannotBeCreatedSaysSoAndKeepsTheOldFile) {
    ASSERT_TRUE(openRows(20));
    // A file in a folder that does not exist cannot be created.
    printChoices().savePdf = [&](QWidget*) { return QDir(dir.path()).filePath("no/such/r.pdf"); };
    window->savePdfReport();
    EXPECT_EQ(messages.texts(), QStringList{"打开文件出错!"});

    const QString old = QDir(dir.path()).filePath("old.pdf");
    { std::ofstream(old.toStdString()) << "kept"; }
    // Takes the owner's write permission from the folder, so the report cannot be written there
    // and old.pdf must keep its content.
    QFile(dir.path()).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    printChoices().savePdf = [&](QWidget*) { return old; };
    messages.clear();
    window->savePdfReport();
    // Write permission comes back before the checks, so the temporary folder can still be removed
    // if they fail.
    QFile(dir.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_EQ(messages.texts(), QStringList{"打开文件出错!"});
        std::ifstream in(old.toStdString());
        std::string content;
        in >> content;
        EXPECT_EQ(content, "kept");
    }
}

TEST_F(PdfReportWindowTest, NothingHappensBeforeARecordSetOrWhenCancelled) {
    int asked = 0;
    printChoices().savePdf = [&](QWidget*) {
        ++asked;
        // An empty name answers the file question as cancelled.
        return QString();
    };
    window->savePdfReport();
    // Before a record set is open the question is never asked.
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(openRows(5));
    window->savePdfReport();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
    // Only the opened record file is in the folder, so the cancel wrote nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"set.qd"});
}

}  // namespace
}  // namespace durarodi::testing
