// "打印": the print options dialog, and the whole sequence from the history window's button to
// printed pages (a PDF printer here, checked with pdftotext), with every message.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "HistoryWindowSupport.h"
#include "support/PdfTools.h"
#include "views/ui/ChartPanel.h"
#include "views/ui/PrintChoices.h"
#include "views/ui/PrintDialog.h"

namespace durarodi::testing {
namespace {

// Checks the print options dialog on its own, then the history window's print button from the
// click to printed pages, using a PDF printer whose pages are read back with pdftotext. Dialog
// controls are found through control() by their object names, the decimal form of their control
// ids. PrintWindowTest installs answers for the options question and for the print setup; the
// setup answer records the page count and range the window offered, then points the printer at a
// PDF file in the temporary folder. Option times are built from row indexes at one row a minute
// from firstRowTime(), and every message shown is captured and compared exactly.
template <typename T>
T* control(QWidget& parent, int id) {
    return parent.findChild<T*>(QString::number(id));
}

// ---- the dialog ----

TEST(PrintDialog, ControlsPresetsAndTheRadioButtonsFollowPrintCurve) {
    PrintDialog dialog;
    // The last argument becomes the dialog's channel count, read back below.
    dialog.setRange(makeLocalTime(2024, 3, 5, 7, 8, 9), makeLocalTime(2024, 3, 6, 1, 2, 3), 3);
    EXPECT_EQ(dialog.windowTitle(), "打印数据");
    QStringList labels;
    for (QLabel* l : dialog.findChildren<QLabel*>())
        labels << l->text();
    for (const char* text : {"请选择打印的内容", "请选择打印的时间段", "开始：", "结束："})
        EXPECT_TRUE(labels.contains(text)) << text;
    auto* curve = control<QCheckBox>(dialog, 1061);
    auto* data = control<QCheckBox>(dialog, 1062);
    auto* separate = control<QRadioButton>(dialog, 1100);
    auto* merged = control<QRadioButton>(dialog, 1101);
    ASSERT_TRUE(curve && data && separate && merged);
    EXPECT_EQ(curve->text(), "打印曲线");
    EXPECT_EQ(data->text(), "打印数据");
    EXPECT_EQ(separate->text(), "分离");
    EXPECT_EQ(merged->text(), "合并");
    EXPECT_EQ(control<QPushButton>(dialog, 1)->text(), "确定");
    EXPECT_EQ(control<QPushButton>(dialog, 2)->text(), "取消");
    // Separate is preselected, but both radio buttons stay disabled until 打印曲线 is checked.
    EXPECT_TRUE(separate->isChecked());
    EXPECT_FALSE(separate->isEnabled());
    EXPECT_FALSE(merged->isEnabled());
    EXPECT_EQ(control<QDateEdit>(dialog, 1095)->date(), QDate(2024, 3, 5));
    EXPECT_EQ(control<QTimeEdit>(dialog, 1096)->time(), QTime(7, 8, 9));
    EXPECT_EQ(control<QDateEdit>(dialog, 1097)->date(), QDate(2024, 3, 6));
    EXPECT_EQ(control<QTimeEdit>(dialog, 1098)->time(), QTime(1, 2, 3));
    EXPECT_EQ(dialog.channelCount(), 3);

    curve->setChecked(true);
    EXPECT_TRUE(separate->isEnabled());
    EXPECT_TRUE(merged->isEnabled());
    merged->setChecked(true);
    data->setChecked(true);
    curve->setChecked(false);
    // Unchecking the curve disables the radio buttons again, and options() then reports
    // printSeparate 0 from the merged choice made while they were enabled.
    EXPECT_FALSE(merged->isEnabled());
    const PrintOptions o = dialog.options();
    EXPECT_EQ(o.printCurve, 0);
    EXPECT_EQ(o.printData, 1);
    EXPECT_EQ(o.printSeparate, 0);
    EXPECT_EQ(o.printStart, makeLocalTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(o.printEnd, makeLocalTime(2024, 3, 6, 1, 2, 3));
}

TEST(PrintDialog, StartAfterEndIsRefusedAndTheDialogStaysOpen) {
    MessageCapture messages;
    PrintDialog dialog;
    // The start is a day after the end, so OK must be refused.
    dialog.setRange(makeLocalTime(2024, 3, 6, 0, 0, 0), makeLocalTime(2024, 3, 5, 0, 0, 0), 1);
    dialog.open();
    control<QPushButton>(dialog, 1)->click();
    EXPECT_EQ(messages.texts(), QStringList{"起始时间不能大于结束时间"});
    EXPECT_TRUE(dialog.isVisible());
    // Moving the end date to the start's day makes start and end equal, which is accepted and
    // closes the dialog.
    control<QDateEdit>(dialog, 1097)->setDate(QDate(2024, 3, 6));
    control<QPushButton>(dialog, 1)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ---- the print button ----

class PrintWindowTest : public HistoryWindowTest {
protected:
    void SetUp() override {
        HistoryWindowTest::SetUp();
        resetPrintChoices();
        output = QDir(dir.path()).filePath("printed.pdf").toStdString();
    }
    void TearDown() override {
        resetPrintChoices();
        HistoryWindowTest::TearDown();
    }
    // Answers the options dialog with `options` (times of rows) and the print dialog by printing
    // into `output` with the pages `from`..`to` (0: all).
    void answer(PrintOptions options, int from = 0, int to = 0) {
        printChoices().printOptions = [this, options](QWidget*, int64_t start, int64_t end,
                                                      int channels) {
            // Keeps the range and channel count the window offered, to compare with the whole
            // record set.
            asked = {start, end, channels};
            return std::optional<PrintOptions>(options);
        };
        printChoices().printSetup = [this, from, to](QWidget*, QPrinter& printer, int pages) {
            offeredPages = pages;
            // The page range the window preset on the printer, read before this answer changes it.
            offeredRange = {printer.fromPage(), printer.toPage()};
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(output));
            if (from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            } else {
                printer.setPrintRange(QPrinter::AllPages);
            }
            return true;
        };
    }
    // Times are firstRowTime() plus one minute per row index; for example rows 20..70 run from
    // 07:20 to 08:10.
    static PrintOptions options(int firstRow, int lastRow, int curve, int data, int separate = 1) {
        return {firstRowTime() + 60 * firstRow, firstRowTime() + 60 * lastRow, curve, data,
                separate};
    }
    void clickPrint() {
        window->findChild<QPushButton*>(QString::number(ChartControlId::Print))->click();
    }

    std::string output;
    std::tuple<int64_t, int64_t, int> asked{};
    int offeredPages = -1;
    std::pair<int, int> offeredRange{};
};

TEST_F(PrintWindowTest, DataPagesOfFiftyOneRowsNumberByStoreRowAcrossPages) {
    ASSERT_TRUE(openRows(200));
    // Rows 20 to 70 fill two pages; the second holds row 70, numbered 71 by its store row and
    // timed 08:10:00, while number 70 stays on page one, which starts at 21.
    answer(options(20, 70, 0, 1));
    clickPrint();
    EXPECT_EQ(messages.texts(), QStringList{"打印完毕"});
    // The options question is offered the whole record set, rows 0 to 199, with its two channels.
    EXPECT_EQ(asked, std::make_tuple(firstRowTime(), firstRowTime() + 60 * 199, 2));
    EXPECT_EQ(offeredPages, 2);
    EXPECT_EQ(offeredRange, std::make_pair(1, 2));
    ASSERT_EQ(pdfPageCount(output), 2);
    const std::string second = pdfText(output, "-f 2 -l 2");
    EXPECT_NE(second.find("序号"), std::string::npos) << second;
    EXPECT_NE(second.find("71"), std::string::npos) << second;
    EXPECT_NE(second.find("2024-03-05 08:10:00"), std::string::npos) << second;
    // The trailing space keeps the check from matching 70 inside times or other numbers.
    EXPECT_EQ(second.find("70 "), std::string::npos) << second;
    const std::string first = pdfText(output, "-f 1 -l 1");
    EXPECT_NE(first.find("21 "), std::string::npos) << first;
}

TEST_F(PrintWindowTest, AChosenPageRangePrintsOnlyItsRows) {
    ASSERT_TRUE(openRows(300));
    // Only page 2 is printed: numbers 51 to 100, so number 50's time 07:49:00 from page one must
    // not appear.
    answer(options(0, 299, 0, 1), 2, 2);
    clickPrint();
    EXPECT_EQ(messages.texts(), QStringList{"打印完毕"});
    ASSERT_EQ(pdfPageCount(output), 1);
    const std::string text = pdfText(output);
    EXPECT_NE(text.find("51 "), std::string::npos) << text;
    EXPECT_NE(text.find("100 "), std::string::npos) << text;
    EXPECT_EQ(text.find("101 "), std::string::npos) << text;
    EXPECT_EQ(text.find("2024-03-05 07:49:00"), std::string::npos) << text;
}

TEST_F(PrintWindowTest, CurvesAndDataInOneJobWithTheSongFontEmbedded) {
    ASSERT_TRUE(openRows(120, "three.qd"));
    // Curves and data with separate set to 0: one curve page, then three data pages for the 120
    // rows.
    answer(options(0, 119, 1, 1, 0));
    clickPrint();
    EXPECT_EQ(messages.texts(), QStringList{"打印完毕"});
    ASSERT_EQ(pdfPageCount(output), 1 + 3);
    std::string fonts;
    EXPECT_TRUE(allFontsEmbedded(output, &fonts)) << fonts;
    const std::string curve = pdfText(output, "-f 1 -l 1");
    for (const char* expected :
         {"打印时间：", "设备号：SN123456", "数据总数：120", "曲线开始时间：2024-03-05 07:00:00",
          "通道1,类型:", "通道3,类型:", "通道1", "通道3", "/", "2024-03-05 07:59:30"})
        EXPECT_NE(curve.find(expected), std::string::npos) << expected << "\n" << curve;
    // The merged curves are labelled by their channels' own numbers (1 and 3), never "通道2".
    EXPECT_EQ(curve.find("通道2"), std::string::npos) << curve;
    // The data starts on a page of its own; row 1 of channel 3 is ERR.
    const std::string data = pdfText(output, "-f 2 -l 2");
    EXPECT_NE(data.find("序号"), std::string::npos) << data;
    EXPECT_NE(data.find("ERR"), std::string::npos) << data;
}

TEST_F(PrintWindowTest, MessagesForNothingToPrintAndAnEmptyRange) {
    // The answer asks for a curve, but with no record set open the button does nothing.
    answer(options(0, 0, 1, 0));
    clickPrint();  // no record set yet: nothing at all
    EXPECT_TRUE(messages.texts().isEmpty());
    // Three rows with no channel on leave nothing to print.
    ASSERT_TRUE(open(saveRecordSetFile(dir, "times.qd", 3, {})));
    clickPrint();
    EXPECT_EQ(messages.texts(), QStringList{"无有效数据打印"});

    ASSERT_TRUE(openRows(10));
    messages.clear();
    // Between two rows: no row in the range; data pages cannot be printed.
    PrintOptions between = options(2, 2, 0, 1);
    // Row 2 plus 10 s to row 2 plus 20 s falls between rows 2 and 3, a minute apart, so no row
    // lies in the range.
    between.printStart += 10;
    between.printEnd += 20;
    answer(between);
    clickPrint();
    EXPECT_EQ(messages.texts(), QStringList{"无数据"});
    // The empty range is reported before the print dialog would be offered.
    EXPECT_EQ(offeredPages, -1);  // the print dialog was not shown
    EXPECT_FALSE(QFile::exists(QString::fromStdString(output)));
}

TEST_F(PrintWindowTest, CancelledDialogsAndNoChoicePrintNothing) {
    ASSERT_TRUE(openRows(10));
    // Neither curve nor data is chosen, so the print dialog is never shown.
    answer(options(0, 9, 0, 0));
    clickPrint();
    EXPECT_EQ(offeredPages, -1);
    // An empty optional answers the options dialog as cancelled.
    printChoices().printOptions = [](QWidget*, int64_t, int64_t, int) {
        return std::optional<PrintOptions>();
    };
    clickPrint();
    answer(options(0, 9, 1, 0));
    // A setup answered false is a cancelled print dialog, so nothing is printed and no message
    // follows.
    printChoices().printSetup = [](QWidget*, QPrinter&, int) { return false; };
    clickPrint();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(output)));
}

TEST_F(PrintWindowTest, APrinterThatCannotBeOpenedSaysSo) {
    ASSERT_TRUE(openRows(10));
    answer(options(0, 9, 1, 0));
    printChoices().printSetup = [this](QWidget*, QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // A PDF output in a folder that does not exist cannot be opened, which the window reports
        // as a missing printer.
        printer.setOutputFileName(QDir(dir.path()).filePath("no/such/folder/out.pdf"));
        return true;
    };
    clickPrint();
    EXPECT_EQ(messages.texts(), QStringList{"请检查是否安装打印机"});
}

}  // namespace
}  // namespace durarodi::testing
