// The property panel: it shows the core's tree for each source, rewrites its three remembered
// lines on a refresh, keeps its tree in place and paints the dialog background colour.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QTreeWidget>

#include "config/PropertyLines.h"
#include "config/ui/DeviceInfoDialog.h"
#include "config/ui/PropertyPanel.h"
#include "config/ui/PropertyTitleStrip.h"
#include "settings/ProgramSettings.h"

namespace durarodi {
namespace {

// One shown line: depth, text, expanded, and the tooltip, which holds the whole line (a narrow
// panel cuts long lines).
struct Shown {
    int depth;
    QString text;
    bool expanded;
    QString tip;
    // Defaulted equality lets whole vectors of lines be compared in one EXPECT_EQ, field by field.
    bool operator==(const Shown&) const = default;
};

// Depth-first, parent before children, each level one deeper; this matches the PropertyLine
// overload below so both flattened lists line up entry by entry.
void collect(QTreeWidgetItem* item, int depth, std::vector<Shown>& out) {
    out.push_back({depth, item->text(0), item->isExpanded(), item->toolTip(0)});
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), depth + 1, out);
}

// Flattens every top-level branch of the panel's tree in display order.
std::vector<Shown> shownLines(const PropertyPanel& panel) {
    std::vector<Shown> out;
    for (int i = 0; i < panel.tree()->topLevelItemCount(); ++i)
        collect(panel.tree()->topLevelItem(i), 0, out);
    return out;
}

// The tooltip expected for a core line is its own full text, since the panel's tooltip holds the
// whole line.
void collect(const PropertyLine& line, int depth, std::vector<Shown>& out) {
    out.push_back({depth, QString::fromStdString(line.text), line.expanded,
                   QString::fromStdString(line.text)});
    for (const PropertyLine& child : line.children)
        collect(child, depth + 1, out);
}

// Flattens the core's branches for a source with the current unit setting, giving the reference
// the panel's lines must equal.
std::vector<Shown> coreLines(int source, DeviceParameterBlock copy) {
    std::vector<Shown> out;
    for (const PropertyLine& branch : buildPropertyTree(copy, source, settings().units).branches)
        collect(branch, 0, out);
    return out;
}

// Zero or several matches return "<n lines>", and a tooltip differing from the text returns
// "<tooltip ...>", so a failed comparison shows what went wrong instead of touching an empty list.
QString lineText(const PropertyPanel& panel, const QString& prefix) {
    const auto found = panel.tree()->findItems(prefix, Qt::MatchStartsWith | Qt::MatchRecursive);
    if (found.size() != 1)
        return QString("<%1 lines>").arg(found.size());
    const QTreeWidgetItem* item = found.first();
    return item->toolTip(0) == item->text(0) ? item->text(0)
                                             : QString("<tooltip %1>").arg(item->toolTip(0));
}

// A recording logger: channels 1, 3 and 5, a timed start and a stop by count.
DeviceParameterBlock loggerBlock() {
    // Zero-initialised, so every field not set below, and the tail of each text field, is zero.
    DeviceParameterBlock b{};
    setUserName(b, "冷库");
    setTitle(b, "温度");
    b.workState = 1;
    b.startMode = StartMode::Timed;
    // Shown as 2024-03-05 07:08:09 under the timed-start line.
    b.timedStartTime = {24, 3, 5, 7, 8, 9};
    b.stopMode = StopMode::ByCount;
    putBe16(b.stopCount, 500);
    putBe32(b.recordInterval, 60);
    putBe32(b.capacity, 1000);
    // 990 records still to take at 60 seconds each is 59400 seconds, the "0天16时30分0秒" of remaining
    // time checked in a later test.
    putBe32(b.recordCount, 10);
    // 0x15 sets bits 0, 2 and 4, shown as channels 1, 3 and 5.
    b.channelMask = b.enabledChannels = 0x15;
    b.channelType[0] = 1;
    b.channelUnit[0] = 1;
    return b;
}

class PropertyBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record set is not recording, so its work-state line reads "停止状态" even while the
        // logger's block says it is recording.
        recordSet.workState = 0;
        settings().dialogBackground = 0x00336699;  // red 0x99, green 0x66, blue 0x33
        // The panel takes the title strip's design width, and a height large enough for the layout
        // checks.
        panel.resize(PropertyTitleStrip::kDesignWidth, 500);
    }
    // The block of the source: the logger's, or that of a record set on show (not recording).
    DeviceParameterBlock& blockOf(int source) {
        // History shows the record set's block; Device and Headings both use the logger's block.
        return source == PanelSource::History ? recordSet : logger;
    }
    DeviceParameterBlock logger = loggerBlock();
    DeviceParameterBlock recordSet = loggerBlock();
    PropertyPanel panel{nullptr};
};

TEST_F(PropertyBarTest, StartsWithTheHeadingsOnly) {
    const std::vector<Shown> lines = shownLines(panel);
    EXPECT_EQ(panel.source(), PanelSource::Headings);
    // Two headings with 13 work lines and 8 channel lines: the work heading at 0 with its lines at
    // 1..13, the channel heading at 14 with its lines at 15..22.
    ASSERT_EQ(lines.size(), 2u + 13u + 8u);
    EXPECT_EQ(lines[0].text, QStringLiteral("工作属性"));
    EXPECT_EQ(lines[1].text, QStringLiteral("启动时间："));
    EXPECT_EQ(lines[13].text, QStringLiteral("停机原因："));
    EXPECT_EQ(lines[14].text, QStringLiteral("通道属性"));
    EXPECT_EQ(lines[22].text, QStringLiteral("通道量程下限："));
    EXPECT_EQ(lines, coreLines(PanelSource::Headings, blockOf(PanelSource::Headings)));
    // Nothing is remembered: a refresh changes no line.
    panel.refreshWorkState(logger);
    // On the headings source neither refresh has remembered lines to rewrite.
    panel.refreshRecordCount(logger);
    EXPECT_EQ(shownLines(panel), lines);
}

TEST_F(PropertyBarTest, ShowsEveryLineOfEachSourceAsTheCoreBuildsIt) {
    for (int source : {PanelSource::Device, PanelSource::History, PanelSource::Headings}) {
        // Labels any failure inside the loop with the source number.
        SCOPED_TRACE(source);
        panel.showBlock(source, blockOf(source));
        EXPECT_EQ(panel.source(), source);
        EXPECT_EQ(shownLines(panel), coreLines(source, blockOf(source)));
    }
    // The loop ended on Headings, so the logger's block is shown again before looking up single
    // lines.
    panel.showBlock(PanelSource::Device, blockOf(PanelSource::Device));
    // A few lines by their exact text: child lines sit under their parents, expanded.
    EXPECT_EQ(lineText(panel, "剩余时间："), QStringLiteral("剩余时间：0天16时30分0秒"));
    EXPECT_EQ(lineText(panel, "启动通道："), QStringLiteral("启动通道：1，3，5"));
    const auto timed =
        panel.tree()->findItems("定时启动时间：", Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(timed.size(), 1);
    EXPECT_EQ(timed.first()->text(0), QStringLiteral("定时启动时间：2024-03-05 07:08:09"));
    EXPECT_EQ(timed.first()->parent()->text(0), QStringLiteral("启动方式：定时启动"));
    EXPECT_TRUE(timed.first()->parent()->isExpanded());
    EXPECT_EQ(lineText(panel, "停止次数："), QStringLiteral("停止次数：500"));
}

TEST_F(PropertyBarTest, RefreshRewritesTheRememberedLinesOfTheLoggerBlock) {
    panel.showBlock(PanelSource::Device, blockOf(PanelSource::Device));
    // With the record count now equal to the capacity of 1000, the remaining time falls to zero.
    putBe32(logger.recordCount, 1000);
    logger.workState = 0;

    panel.refreshRecordCount(logger);
    EXPECT_EQ(lineText(panel, "记录次数："), QStringLiteral("记录次数：1000"));
    EXPECT_EQ(lineText(panel, "剩余时间："), QStringLiteral("剩余时间：0天0时0分0秒"));
    // refreshRecordCount leaves the work-state line alone, so it still reads recording although
    // workState is now 0.
    EXPECT_EQ(lineText(panel, "工作状态："), QStringLiteral("工作状态：正在记录"));

    panel.refreshWorkState(logger);
    EXPECT_EQ(lineText(panel, "工作状态："), QStringLiteral("工作状态：停止状态"));

    putBe32(logger.recordCount, 20);
    // The logger now holds 20 records, but this refresh rewrites the work state only, so the count
    // line keeps 1000.
    panel.refreshWorkState(logger);  // the working state only
    EXPECT_EQ(lineText(panel, "记录次数："), QStringLiteral("记录次数：1000"));
}

TEST_F(PropertyBarTest, RefreshChangesNothingWhileTheHistoryBlockIsShown) {
    panel.showBlock(PanelSource::Device, blockOf(PanelSource::Device));
    // Once the history block is shown, refreshes from the logger's block are ignored, so the lines
    // stay those of the non-recording record set.
    panel.showBlock(PanelSource::History, blockOf(PanelSource::History));
    const std::vector<Shown> before = shownLines(panel);
    putBe32(logger.recordCount, 999);
    logger.workState = 1;
    panel.refreshRecordCount(logger);
    panel.refreshWorkState(logger);
    EXPECT_EQ(shownLines(panel), before);
    EXPECT_EQ(lineText(panel, "工作状态："), QStringLiteral("工作状态：停止状态"));
}

TEST_F(PropertyBarTest, TreeSitsInsideThePanelWithTwentyPixelRows) {
    panel.show();
    panel.showBlock(PanelSource::Device, blockOf(PanelSource::Device));
    // The tree is inset one pixel left, right and below the strip, leaving a 3-pixel band at the
    // bottom; at 300 by 400 that gives width 298 and height 400 minus the strip minus 4.
    const int strip = panel.titleStrip()->height();
    EXPECT_EQ(panel.titleStrip()->geometry(),
              QRect(0, 0, PropertyTitleStrip::kDesignWidth, PropertyTitleStrip::kDesignHeight));
    EXPECT_EQ(panel.tree()->geometry(),
              QRect(1, strip + 1, panel.width() - 2, panel.height() - strip - 1 - 3));
    panel.resize(300, 400);
    EXPECT_EQ(panel.tree()->geometry(), QRect(1, strip + 1, 298, 400 - strip - 1 - 3));
    QTreeWidgetItem* first = panel.tree()->topLevelItem(0);
    // Top-level and child rows both use the panel's fixed item height.
    EXPECT_EQ(panel.tree()->visualItemRect(first).height(), PropertyPanel::kItemHeight);
    EXPECT_EQ(panel.tree()->visualItemRect(first->child(0)).height(), PropertyPanel::kItemHeight);
}

TEST_F(PropertyBarTest, BackgroundIsTheDialogColour) {
    panel.show();
    const QImage picture = panel.grab().toImage();
    // The 3-pixel band under the tree shows the panel's own background.
    EXPECT_EQ(picture.pixelColor(10, panel.height() - 2), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(picture.pixelColor(0, panel.height() / 2), QColor(0x99, 0x66, 0x33));
}

TEST_F(PropertyBarTest, FullLengthPictureHoldsEveryLine) {
    panel.showBlock(PanelSource::Device, blockOf(PanelSource::Device));
    const QSize before = panel.size();
    // The picture must be tall enough for the strip plus one row per core line, and taking it must
    // leave the panel's size as it was.
    const QPixmap picture = panel.fullLengthPicture();
    const int lines =
        static_cast<int>(coreLines(PanelSource::Device, blockOf(PanelSource::Device)).size());
    EXPECT_GE(picture.height(), panel.titleStrip()->height() + lines * PropertyPanel::kItemHeight);
    EXPECT_EQ(panel.size(), before);
}

TEST_F(PropertyBarTest, DeviceInformationDialogListsTheFourCoreLines) {
    DeviceParameterBlock& b = logger;
    // Copied without terminators; the zeroed bytes of the block end the strings.
    std::memcpy(b.model, "DRL-806TH", 9);
    std::memcpy(b.serialNumber, "20240517", 8);
    // Firmware 12 shows as "1.2", and the capacity of 1000 comes from loggerBlock.
    b.firmwareVersion = 12;
    DeviceInfoDialog dialog(logger);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设备信息"));
    QStringList shown;
    for (int i = 0; i < dialog.list()->count(); ++i)
        shown << dialog.list()->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"设备型号：DRL-806TH", "序 列 号：20240517", "存储容量：1000",
                                  "固件版本：1.2"}));

    // At its opening size the list stands clear of the dialog's edges and shows every line whole.
    dialog.show();
    QCoreApplication::processEvents();
    const QRect list = dialog.list()->geometry();
    // Strict inequalities keep the list at least one pixel off each dialog edge.
    EXPECT_GT(list.left(), 0);
    EXPECT_GT(list.top(), 0);
    EXPECT_LT(list.right(), dialog.width() - 1);
    EXPECT_LT(list.bottom(), dialog.height() - 1);
    // Every item's rectangle must lie within the viewport, so no line is clipped or needs
    // scrolling.
    const QRect viewport = dialog.list()->viewport()->rect();
    for (int i = 0; i < dialog.list()->count(); ++i)
        EXPECT_TRUE(viewport.contains(dialog.list()->visualItemRect(dialog.list()->item(i))))
            << dialog.list()->item(i)->text().toStdString();
}

}  // namespace
}  // namespace durarodi
