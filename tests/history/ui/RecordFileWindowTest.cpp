// Opening record files into the history window and saving its record set.
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <mutex>

#include "HistoryWindowSupport.h"
#include "history/ChannelTexts.h"
#include "history/TextExport.h"
#include "views/MinMaxIndex.h"
#include "views/ui/ChannelTableWidget.h"
#include "views/ui/ChartPanel.h"
#include "views/ui/DataListModel.h"
#include "views/ui/HistoryChartWidget.h"
#include "views/ui/SummaryTableWidget.h"

namespace durarodi::testing {
namespace {

// Collects every summary cell in column order so that one comparison covers the whole row.
QStringList summaryTexts(const HistoryWindow& w) {
    QStringList texts;
    for (int c = 0; c < kSummaryColumnCount; ++c)
        texts << w.summaryTable()->cellText(c);
    return texts;
}

// Returns a marker instead of null when no label has the id, so a missing label fails the
// comparison rather than crashing the test.
QString labelText(const HistoryWindow& w, int id) {
    auto* label = w.findChild<QLabel*>(QString::number(id));
    return label ? label->text() : QStringLiteral("<missing>");
}

TEST_F(HistoryWindowTest, OpeningAFileFillsEveryViewAndListsTheRowsFromOne) {
    // 120 rows 60 s apart: the last is 07:00 + 119 min = 08:59:00, and the middle label is the
    // midpoint of the two, 07:59:30.
    ASSERT_TRUE(openRows(120));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(window->dataReady(), 1);
    EXPECT_EQ(window->listPending(), 1);
    EXPECT_EQ(summaryTexts(*window), (QStringList{"SN123456", "文件", "2", "60", "120",
                                                  "2024-03-05 07:00:00", "2024-03-05 08:59:00"}));
    // serialNumber is read as exactly 8 characters, without relying on a terminator.
    EXPECT_EQ(std::string(window->recordSetParams().serialNumber, 8), "SN123456");

    ChannelTableWidget* table = window->channelTable();
    // Only channels 1 and 3 are recorded, so the table has two rows, each named with its channel
    // number.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->cellText(0, kColumnChannel), "通道1");
    EXPECT_EQ(table->cellText(1, kColumnChannel), "通道3");
    EXPECT_EQ(table->cellText(0, kColumnMaximum), "11.9");
    EXPECT_EQ(table->cellText(1, kColumnMinimum), "38.1");
    EXPECT_TRUE(table->cellText(0, kColumnSelected).isEmpty());
    EXPECT_TRUE(table->rowChecked(0) && table->rowChecked(1));

    DataListModel* list = window->dataList();
    ASSERT_EQ(list->rowCount(), 120);
    // Four list columns: number, time and one per channel, whose header adds the unit text from
    // the settings.
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->headerData(2, Qt::Horizontal).toString(),
              QString::fromStdString("通道1(" + settings().units.unitText(1) + ")"));
    EXPECT_EQ(list->cellText(0, 0), "1");
    EXPECT_EQ(list->cellText(0, 1), "2024-03-05 07:00:00");
    // Row 1 of the second channel holds a value shown as ERR.
    EXPECT_EQ(list->cellText(1, 3), "ERR");
    EXPECT_EQ(list->cellText(119, 0), "120");
    EXPECT_EQ(list->cellText(119, 2), "11.9");

    EXPECT_EQ(labelText(*window, ChartControlId::StartLabel), "2024-03-05 07:00:00");
    EXPECT_EQ(labelText(*window, ChartControlId::EndLabel), "2024-03-05 08:59:00");
    EXPECT_EQ(labelText(*window, ChartControlId::MiddleLabel), "2024-03-05 07:59:30");
    EXPECT_TRUE(waitUntil([&] { return window->chart()->hasPicture(); }));
}

// A file that cannot be shown leaves the record set on show, its views and its data list alone.
struct RefusedFile {
    const char* name;
    const char* fileName;
    // false leaves the path absent, for the missing-file case.
    bool create;
    int keepBytes;    // < 0: the whole file
    bool appendByte;  // one byte more than the layout accounts for
    const char* text;
    const char* caption;
};

class RefusedFileTest : public HistoryWindowTest,
                        public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedFileTest, LeavesTheShownRecordSet) {
    const RefusedFile& c = GetParam();
    // A 30-row file is shown first; every check after the refused open compares against it.
    ASSERT_TRUE(openRows(30, "shown.qd"));
    const QStringList summaryBefore = summaryTexts(*window);
    const int redraws = window->chart()->redrawCount();

    std::string path = QDir(dir.path()).filePath(c.fileName).toStdString();
    if (c.create) {
        // The bad file is built from a valid 50-row file, then cut to keepBytes or given a
        // trailing byte.
        const std::string full = saveRecordSetFile(dir, "other.qd", 50);
        std::ifstream in(full, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (c.keepBytes >= 0)
            bytes.resize(static_cast<size_t>(c.keepBytes));
        if (c.appendByte)
            bytes += 'x';
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Exactly one message with the case's text and caption; the store, summary, list, chart
    // redraws and dataReady stay as they were.
    EXPECT_FALSE(open(path));
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.text)});
    EXPECT_EQ(messages.captions().value(0), QString::fromUtf8(c.caption));
    EXPECT_EQ(window->store().sampleCount, 30);
    EXPECT_EQ(summaryTexts(*window), summaryBefore);
    EXPECT_EQ(window->dataList()->rowCount(), 30);
    EXPECT_EQ(window->chart()->redrawCount(), redraws);
    EXPECT_EQ(window->dataReady(), 1);
}

// A 300-byte cut and an extra byte both count as damage; the extension check is case-sensitive, so
// .QD is refused with its own text and caption.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(RefusedFile{"Truncated", "cut.qd", true, 300, false, kDamagedFileText,
                                  kDefaultMessageCaption},
                      RefusedFile{"TrailingByte", "long.qd", true, -1, true, kDamagedFileText,
                                  kDefaultMessageCaption},
                      RefusedFile{"UpperCaseExtension", "set.QD", true, -1, false,
                                  kWrongExtensionText, kWrongExtensionCaption},
                      RefusedFile{"Missing", "gone.qd", false, -1, false, kOpenFileFailedText,
                                  kDefaultMessageCaption}),
    [](const auto& info) { return std::string(info.param.name); });

// The chart's block index comes with the opened file (built on the reading thread): it belongs
// to the record set now shown, also when a file replaces another one.
TEST_F(HistoryWindowTest, AnOpenedFileBringsTheChartIndexOfItsOwnRows) {
    // 640 rows, then 130: the second open must replace the index with one for its own rows rather
    // than keep the first file's.
    for (const int rows : {640, 130}) {
        ASSERT_TRUE(openRows(rows));
        const MinMaxIndex& index = window->chart()->chart().index();
        // The store is read under its lock while the index is compared with it.
        std::lock_guard guard(window->store().storeLock);
        EXPECT_EQ(window->store().sampleCount, rows);
        EXPECT_TRUE(index.current(window->store())) << rows;
        // Only whole blocks are indexed: rows divided by kBlockRows in integer arithmetic, times
        // kBlockRows, drops a partial last block.
        EXPECT_EQ(index.indexedRows(), rows / MinMaxIndex::kBlockRows * MinMaxIndex::kBlockRows);
    }
}

TEST_F(HistoryWindowTest, CancellingTheOpenDialogChangesNothing) {
    ASSERT_TRUE(openRows(10));
    // open with an empty path returns false without a message and keeps the 10 rows.
    EXPECT_FALSE(open(""));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(window->store().sampleCount, 10);
}

// ---- save ----

// What the save menu was asked to show.
struct MenuSeen {
    // Filled by the stub answerMenu installs: how often it ran, each action's text and data id,
    // and where it was asked to open.
    int calls = 0;
    QStringList texts;
    QList<int> ids;
    QPoint at;
};

void answerMenu(MenuSeen& seen, int choice) {
    // seen is captured by reference, so it must outlive every call of the stub; choice is copied
    // and returned as the user's pick.
    userChoices().popupMenu = [&seen, choice](QMenu& menu, const QPoint& at) {
        ++seen.calls;
        for (QAction* a : menu.actions()) {
            seen.texts << a->text();
            seen.ids << a->data().toInt();
        }
        seen.at = at;
        return choice;
    };
}

QPushButton* saveButton(HistoryWindow& w) {
    return w.findChild<QPushButton*>(QString::number(ChartControlId::Save));
}

// With no file open yet, the click shows neither the menu nor a message.
TEST_F(HistoryWindowTest, SaveButtonDoesNothingBeforeARecordSetIsReady) {
    MenuSeen seen;
    answerMenu(seen, 0);
    saveButton(*window)->click();
    EXPECT_EQ(seen.calls, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(HistoryWindowTest, SaveButtonRefusesARecordSetWithoutChannelsOrRows) {
    MenuSeen seen;
    answerMenu(seen, 0);
    // A 3-row file with no channels, then a file with no rows: each click gives the same message
    // and neither shows the menu.
    ASSERT_TRUE(open(saveRecordSetFile(dir, "times.qd", 3, {})));
    saveButton(*window)->click();
    ASSERT_TRUE(open(saveRecordSetFile(dir, "empty.qd", 0)));
    saveButton(*window)->click();
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(messages.texts(), (QStringList{"无有效数据保存", "无有效数据保存"}));
}

TEST_F(HistoryWindowTest, SaveMenuOpensAtTheButtonsLowerLeftWithBothCommands) {
    ASSERT_TRUE(openRows(10));
    MenuSeen seen;
    answerMenu(seen, 0);
    QPushButton* button = saveButton(*window);
    button->click();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.texts, (QStringList{"保存文本", "保存图片"}));
    EXPECT_EQ(seen.ids, (QList<int>{1013, 1014}));
    // The menu opens at the button's lower-left corner in screen coordinates; answering 0 leads to
    // no further message.
    EXPECT_EQ(seen.at, button->mapToGlobal(button->rect().bottomLeft()));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Splits on newline only, so CRLF lines keep their trailing carriage return, which the checks
// below expect.
std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// "保存文本" from the menu: the file type decides format and extension; text exports hold the
// view window only, with the channel table's texts as shown.
TEST_F(HistoryWindowTest, SaveTextWritesTheViewWindowInTheChosenFormat) {
    ASSERT_TRUE(openRows(100));
    window->applyTimeQuery(firstRowTime() + 60 * 10, firstRowTime() + 60 * 19);
    ASSERT_TRUE(waitIdle());
    MenuSeen seen;
    answerMenu(seen, kSaveTextCommand);
    const QString typed = QDir(dir.path()).filePath("data.CSV");
    // File type 2 writes CSV: the typed name data.CSV still gets .csv appended, which gives
    // data.CSV.csv.
    userChoices().saveText = [&](QWidget*) { return SaveChoice{typed, 2}; };
    saveButton(*window)->click();
    EXPECT_TRUE(messages.texts().isEmpty());

    const std::vector<std::string> lines = fileLines(typed.toStdString() + ".csv");
    ASSERT_EQ(lines.size(), 3u + 2u + 10u);  // time, device, 2 channels, header, 10 rows
    // rfind(x, 0) == 0 tests a prefix. Entries 5 and 14 are the first and last data rows, numbered
    // 10 and 19 by row index, unlike the list, which restarts at 1.
    EXPECT_EQ(lines[5].rfind("10,2024-03-05 07:10:00,1.0,49.0\r", 0), 0u) << lines[5];
    EXPECT_EQ(lines[14].rfind("19,2024-03-05 07:19:00,1.9,48.1\r", 0), 0u) << lines[14];
    // The channel lines carry the statistics of the window, as the table shows them.
    const std::string maxText = window->channelTable()->cellText(0, kColumnMaximum).toStdString();
    EXPECT_EQ(maxText, "1.9");
    // The first channel line holds the same maximum text as the table, set between commas.
    EXPECT_NE(lines[2].find("," + maxText + ","), std::string::npos) << lines[2];
}

TEST_F(HistoryWindowTest, SaveAsRecordFileWritesAllRowsAndOpensAgain) {
    ASSERT_TRUE(openRows(100));
    window->applyTimeQuery(firstRowTime() + 60 * 10, firstRowTime() + 60 * 19);
    ASSERT_TRUE(waitIdle());
    const QString typed = QDir(dir.path()).filePath("again");
    // Type 3 writes a record file with .qd added; it keeps all 100 rows even though the view was
    // narrowed to 10.
    userChoices().saveText = [&](QWidget*) { return SaveChoice{typed, 3}; };
    window->saveRecordSet();
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_TRUE(QFile::exists(typed + ".qd"));

    ASSERT_TRUE(open(typed.toStdString() + ".qd"));
    EXPECT_EQ(window->store().sampleCount, 100);
    // After reopening, the maximum is still 1.9 rather than the whole file's, so the saved file
    // carries the statistics of the narrowed window.
    EXPECT_EQ(window->dataList()->rowCount(), 100);
    // The statistics were those of the narrowed window when saved.
    EXPECT_EQ(window->channelTable()->cellText(0, kColumnMaximum), "1.9");
}

TEST_F(HistoryWindowTest, SaveIntoAMissingFolderSaysTheFileCannotBeCreatedAndWhy) {
    ASSERT_TRUE(openRows(10));
    const QString typed = QDir(dir.path()).filePath("no/such/folder/data");
    // Each of the three file types fails the same way.
    for (int type : {1, 2, 3}) {
        userChoices().saveText = [&](QWidget*) { return SaveChoice{typed, type}; };
        window->saveRecordSet();
    }
    // The fixed text, a newline, then the system's error text for the failed create.
    const QString shown = "创建文件失败\nNo such file or directory";
    EXPECT_EQ(messages.texts(), (QStringList{shown, shown, shown}));
}

TEST_F(HistoryWindowTest, CancellingTheSaveDialogWritesNothing) {
    ASSERT_TRUE(openRows(10));
    int asked = 0;
    userChoices().saveText = [&](QWidget*) {
        ++asked;
        // A default SaveChoice answers the dialog as cancelled.
        return SaveChoice{};
    };
    window->saveRecordSet();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
    // The folder holds only set.qd, the file openRows wrote.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"set.qd"});
}

}  // namespace
}  // namespace durarodi::testing
