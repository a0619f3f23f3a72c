// The main window with the shipped skins, with a broken skin and with none: panel metrics and
// element places come from the skin files, the maximised shift, and a usable program throughout.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QScreen>
#include <filesystem>

#include "UiTestSupport.h"
#include "app/ui/BottomBar.h"
#include "app/ui/LeftBar.h"
#include "app/ui/RightBar.h"
#include "config/ui/PropertyPanel.h"
#include "config/ui/PropertyTitleStrip.h"
#include "skin/SkinCatalogue.h"
#include "skin/SkinElements.h"
#include "skin/ui/SkinnedButton.h"
#include "widgets/ControlIds.h"
#include "widgets/MessageBox.h"
#include "widgets/PanelTheme.h"

namespace durarodi {
namespace {

using testing::buttonOf;
using testing::startMainWindow;
using testing::TestConfiguration;

// The build's binary directory: the shipped skin directories lie here beside the program, and
// every expectation reads its skin from here.
const std::string kBin = DURARODI_BIN_DIR;

// Converts a skin rectangle into a QRect at its left/top corner with its width and height, so skin
// positions compare directly with widget geometry.
QRect rectOf(const SkinRect& r) {
    return {r.left, r.top, r.width(), r.height()};
}

// What a skin file of the shipped skin says, read with the core reader.
struct ShippedSkin {
    // Loads the five panel files of the named skin with the same reader the program uses, so the
    // expectations follow the skin files and state no numbers of their own; no load result is
    // checked here.
    explicit ShippedSkin(const std::string& name) : dir(kBin + "/" + name) {
        title.load(dir + "/" + SkinCatalogue::kTitleBarFile);
        bottom.load(dir + "/" + SkinCatalogue::kBottomBarFile);
        left.load(dir + "/" + SkinCatalogue::kLeftBarFile);
        right.load(dir + "/" + SkinCatalogue::kRightBarFile);
        property.load(dir + "/" + SkinCatalogue::kPropertyTitleFile);
    }
    // Each panel's designed size is the MainWindow_Size key of the MainSettings section in that
    // panel's own file.
    SkinSize size(const SkinFile& f) const { return f.size("MainSettings", "MainWindow_Size"); }
    // A command bar button's place comes from the MainButtons section of the title bar file, under
    // the button's skin name.
    QRect button(const char* name) const {
        return rectOf(SkinElements::readButton(title, "MainButtons", name).position);
    }
    // The time label's place comes from the TimeInfo text field in the InfoBox section of the
    // bottom bar file.
    QRect time() const {
        return rectOf(SkinElements::readTextField(bottom, "InfoBox", "TimeInfo").position);
    }
    std::string dir;
    SkinFile title, bottom, left, right, property;
};

// A fresh TestConfiguration is made for each test, and its destructor resets the port map and the
// program directory; messages collects the texts the tests check for none or exactly one message.
class SkinnedMainWindowTest : public ::testing::Test {
protected:
    // TestConfiguration's constructor has already chosen the test skin, so this overrides it; it
    // has to come before startMainWindow, which reads the setting.
    void useSkin(const std::string& path) { settings().skinPath = path; }
    TestConfiguration config;
    MessageCapture messages;
};

// The catalogue's title bar entries and the command bar identifiers must line up index by index; a
// mismatch would give one button another's pictures or place.
TEST(SkinCatalogue, TitleBarButtonsMatchTheCommandBarIdentifiers) {
    ASSERT_EQ(SkinCatalogue::kTitleBarButtons.size(), kCommandBarButtons.size());
    for (size_t i = 0; i < kCommandBarButtons.size(); ++i)
        EXPECT_EQ(SkinCatalogue::kTitleBarButtons[i].id, kCommandBarButtons[i]) << i;
    EXPECT_EQ(SkinCatalogue::kPropertyClose.id, kPropertyCloseButton);
}

TEST_F(SkinnedMainWindowTest, DefaultSkinGivesTheMetricsAndPlaces) {
    useSkin("SkinConfig");
    const ShippedSkin skin("SkinConfig");
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
    EXPECT_TRUE(w->titleBar()->skinned());
    EXPECT_TRUE(w->leftBar()->skinned());
    EXPECT_TRUE(w->rightBar()->skinned());
    EXPECT_TRUE(w->bottomBar()->skinned());
    EXPECT_TRUE(w->propertyPanel()->titleStrip()->skinned());

    const PanelMetrics& m = w->metrics();
    EXPECT_EQ(SkinSize(m.titleWidth, m.titleHeight), skin.size(skin.title));
    EXPECT_EQ(SkinSize(m.leftWidth, m.leftHeight), skin.size(skin.left));
    EXPECT_EQ(SkinSize(m.rightWidth, m.rightHeight), skin.size(skin.right));
    EXPECT_EQ(SkinSize(m.bottomWidth, m.bottomHeight), skin.size(skin.bottom));
    EXPECT_EQ(m.propertyWidth, skin.size(skin.property).width);
    // The window opens at the origin with the size MainLayout derives from the metrics, so the
    // skin sizes set the starting window size.
    EXPECT_EQ(w->geometry(), QRect(QPoint(0, 0), MainLayout::initialSize(m)));

    // Every button is owner-drawn with the skin's pictures, under its identifier.
    for (const auto& named : SkinCatalogue::kTitleBarButtons) {
        // buttonOf finds a button by the object name equal to its decimal identifier; a null cast
        // means either no such button or one that is not a SkinnedButton.
        auto* b = qobject_cast<SkinnedButton*>(buttonOf(*w, named.id));
        ASSERT_TRUE(b) << named.name;
        EXPECT_TRUE(b->hasPictures()) << named.name;
        EXPECT_EQ(b->geometry(), skin.button(named.name)) << named.name;
    }
    EXPECT_EQ(w->bottomBar()->timeLabel()->geometry(), skin.time());

    // The background is the skin's picture: the program icon drawn into it, pixel for pixel.
    w->show();
    // The sample points lie on the program icon at the left end of the title bar, where no button
    // covers the background.
    const QImage background(QString::fromStdString(skin.dir + "/Title/Background.bmp"));
    const QImage bar = w->titleBar()->grab().toImage();
    for (QPoint at : {QPoint(20, 30), QPoint(32, 40), QPoint(45, 50)})
        EXPECT_EQ(bar.pixelColor(at), background.pixelColor(at)) << at.x() << "," << at.y();
}

TEST_F(SkinnedMainWindowTest, MaximisedWindowButtonsAndTimeShiftByTheExtraWidth) {
    useSkin("SkinConfig");
    const ShippedSkin skin("SkinConfig");
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    w->show();
    w->toggleMaximised();
    ASSERT_TRUE(w->isMaximised());
    // Each bar shifts by the window width minus that bar's own designed width. For example, a 1920
    // wide maximised window and a title design 1000 wide move the right-hand buttons 920 to the
    // right.
    const int titleShift = w->width() - skin.size(skin.title).width;
    const int bottomShift = w->width() - skin.size(skin.bottom).width;
    // The shift has either sign: the screen may be narrower than the bar's design.
    ASSERT_NE(titleShift, 0);
    for (const auto* name : {"Close", "Minimize", "Maximize"}) {
        // Maps each skin name to its button identifier, so the lookup and the skin place refer to
        // the same button.
        const int id = name == std::string("Close")      ? ButtonId::Close
                       : name == std::string("Minimize") ? ButtonId::Minimize
                                                         : ButtonId::Maximize;
        EXPECT_EQ(buttonOf(*w, id)->geometry(), skin.button(name).translated(titleShift, 0))
            << name;
    }
    // The action buttons stay where the skin puts them.
    EXPECT_EQ(buttonOf(*w, ButtonId::FileHandle)->geometry(), skin.button("FileHandle"));
    // The time label follows the bottom bar's own shift, which can differ from the title bar's
    // when the two designs differ in width.
    EXPECT_EQ(w->bottomBar()->timeLabel()->geometry(), skin.time().translated(bottomShift, 0));
    // Restoring the window must put the buttons and the label back exactly where the skin puts
    // them.
    w->toggleMaximised();
    EXPECT_EQ(buttonOf(*w, ButtonId::Close)->geometry(), skin.button("Close"));
    EXPECT_EQ(w->bottomBar()->timeLabel()->geometry(), skin.time());
}

TEST_F(SkinnedMainWindowTest, WiderBarMovesItsRightPartAndStretchesItsCentreColumn) {
    useSkin("SkinConfig");
    const ShippedSkin skin("SkinConfig");
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    const QImage background(QString::fromStdString(skin.dir + "/Title/Background.bmp"));
    const int extra = 400;
    // The bar is made 400 wider than its background. With a 1000 wide background, cx is 500, and
    // bar pixel 700 must match background pixel 500: the centre column fills the extra width, and
    // the right edge moves by all 400.
    w->titleBar()->resize(background.width() + extra, background.height());
    const QImage bar = w->titleBar()->grab().toImage();
    const int cx = background.width() / 2;
    // Rows 2, 69 and the last row are sampled because no button covers them there, so the grab
    // shows only background.
    for (int y : {2, 69, background.height() - 1}) {  // rows no button covers
        EXPECT_EQ(bar.pixelColor(bar.width() - 1, y),
                  background.pixelColor(background.width() - 1, y))
            << y;
        EXPECT_EQ(bar.pixelColor(cx + extra / 2, y), background.pixelColor(cx, y)) << y;
    }
    // The left part stays in place: the icon at the left end.
    EXPECT_EQ(bar.pixelColor(32, 40), background.pixelColor(32, 40));
}

TEST_F(SkinnedMainWindowTest, SecondSkinChangesTheLookAndTheMetrics) {
    useSkin("SkinConfig");
    // The light window is destroyed before the dark skin is chosen, so only one main window exists
    // at a time.
    auto light = startMainWindow();
    ASSERT_TRUE(light);
    light->show();
    const PanelMetrics lightMetrics = light->metrics();
    // The pixel at (150, 4) of the title bar is compared between skins; the dark one must be at
    // least 100 lightness steps darker.
    const QColor lightBar = light->titleBar()->grab().toImage().pixelColor(150, 4);
    light.reset();

    useSkin("SkinConfig-Dark");
    const ShippedSkin skin("SkinConfig-Dark");
    auto dark = startMainWindow();
    ASSERT_TRUE(dark);
    dark->show();
    EXPECT_TRUE(dark->titleBar()->skinned());
    EXPECT_EQ(dark->metrics().titleHeight, skin.size(skin.title).height);
    EXPECT_NE(dark->metrics().titleHeight, lightMetrics.titleHeight);
    EXPECT_NE(dark->metrics().leftWidth, lightMetrics.leftWidth);
    const QColor darkBar = dark->titleBar()->grab().toImage().pixelColor(150, 4);
    EXPECT_LT(darkBar.lightness(), lightBar.lightness() - 100);
}

TEST_F(SkinnedMainWindowTest, BrokenSkinGivesTheMessageAndAUsableProgram) {
    namespace fs = std::filesystem;
    // The default skin is copied into a temporary program directory without one title picture, and
    // programDirectory points there, so the skin name "Broken" resolves to the copy.
    QTemporaryDir program;
    const fs::path copy = fs::path(program.path().toStdString()) / "Broken";
    fs::copy(kBin + "/SkinConfig", copy, fs::copy_options::recursive);
    fs::remove(copy / "Title" / "Over.bmp");
    settings().programDirectory = program.path().toStdString() + "/";
    useSkin("Broken");

    auto w = startMainWindow();
    ASSERT_TRUE(w);
    // Exactly one message comes, and it names the full path of the missing picture.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0],
              QStringLiteral("导入背景图片: %1 失败!")
                  .arg(QString::fromStdString((copy / "Title/Over.bmp").string())));
    // The command bar is drawn as without a skin; the other panels keep theirs.
    EXPECT_FALSE(w->titleBar()->skinned());
    EXPECT_TRUE(w->bottomBar()->skinned());
    // The command bar falls back to the default metrics of a default PanelMetrics, and its buttons
    // to the theme's places, with no pictures.
    EXPECT_EQ(w->metrics().titleWidth, PanelMetrics{}.titleWidth);
    EXPECT_EQ(w->metrics().titleHeight, PanelMetrics{}.titleHeight);
    EXPECT_EQ(buttonOf(*w, ButtonId::Close)->geometry(), PanelTheme::closeButtonRect());
    for (int id : kCommandBarButtons)
        EXPECT_FALSE(qobject_cast<SkinnedButton*>(buttonOf(*w, id))->hasPictures()) << id;
    // Still a working command bar: the window menu opens with its three items.
    EXPECT_EQ(w->titleBar()->buildMenu(ButtonId::DeviceReset)->actions().size(), 3);
}

// A skin directory that does not exist gives the unskinned look on every panel, the default
// metrics and no message at all, unlike a skin that is only partly broken.
TEST_F(SkinnedMainWindowTest, MissingSkinDirectoryIsTheUnskinnedLookWithoutAMessage) {
    useSkin("No-Such-Skin");
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(w->titleBar()->skinned());
    EXPECT_FALSE(w->bottomBar()->skinned());
    EXPECT_FALSE(w->propertyPanel()->titleStrip()->skinned());
    const PanelMetrics unskinned;
    EXPECT_EQ(w->metrics().titleHeight, unskinned.titleHeight);
    EXPECT_EQ(w->metrics().leftWidth, unskinned.leftWidth);
    EXPECT_EQ(w->metrics().bottomHeight, unskinned.bottomHeight);
    // Without a skin the time label sits at the theme's fixed rectangle.
    EXPECT_EQ(w->bottomBar()->timeLabel()->geometry(), PanelTheme::timeInfoRect());
}

}  // namespace
}  // namespace durarodi
