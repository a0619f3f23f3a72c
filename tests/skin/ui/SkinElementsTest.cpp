// Skinned elements: buttons with per-state pictures from files or cut from the panel's pictures,
// their captions, colours and tooltips, text fields, and the title bar's fourteen buttons.
#include <gtest/gtest.h>

#include <QPainter>

#include "SkinFixture.h"
#include "skin/SkinCatalogue.h"
#include "skin/ui/SkinLabel.h"
#include "skin/ui/SkinnedButton.h"
#include "skin/ui/SkinnedCommandBar.h"
#include "skin/ui/SkinnedPanel.h"
#include "skin/ui/SkinnedPropertyTitle.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::SkinFixture;

// Samples the middle pixel, e.g. (10, 10) of a 20 x 20 picture; the pictures checked with it are
// cut from one-coloured files, so the centre stands for all of it.
QColor centreOf(const QPixmap& picture) {
    return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
}

// Indexed by the State values 0..3 that the loops cast, so the order Up, Over, Down, Disable must
// match that enum and the fixture's a.bmp..d.bmp colours.
const QColor kStates[] = {SkinFixture::kUp, SkinFixture::kOver, SkinFixture::kDown,
                          SkinFixture::kDisable};

class SkinElementsTest : public ::testing::Test {
protected:
    SkinFixture skin;
    MessageCapture messages;
};

TEST_F(SkinElementsTest, ButtonShowsThePictureOfItsState) {
    // Positions are left, top, right, bottom: 10,5,50,35 gives the 40 x 30 geometry checked below,
    // which is why each state picture is 40 x 30.
    skin.panel("p.ini", {200, 40},
               "[B]\nGo_IsVisible=1\nGo_Position=10,5,50,35\nGo_Up=u.bmp\nGo_Over=o.bmp\n"
               "Go_Down=d2.bmp\nGo_Disable=x.bmp\nGo_Text=开始\nGo_TextColor=255,0,0\n"
               "Go_TipText=开始记录\n");
    const char* files[] = {"u.bmp", "o.bmp", "d2.bmp", "x.bmp"};
    for (int s = 0; s < 4; ++s)
        skin.solid(files[s], {40, 30}, kStates[s]);
    SkinnedPanel panel(nullptr);
    ASSERT_TRUE(panel.load(skin.dir(), "p.ini"));
    auto* button = new SkinnedButton(&panel);
    // Set before skinning, so the check below shows that TipText replaces it.
    button->setToolTip("before");
    ASSERT_TRUE(panel.skinButton(button, "B", "Go", true));
    EXPECT_EQ(button->geometry(), QRect(10, 5, 40, 30));
    EXPECT_EQ(button->caption(), QStringLiteral("开始"));
    EXPECT_EQ(button->captionColour(), QColor(255, 0, 0));
    EXPECT_EQ(button->toolTip(), QStringLiteral("开始记录"));

    panel.show();
    EXPECT_EQ(button->currentState(), SkinnedButton::Up);
    // The state follows the widget's flags: under the mouse gives Over, down gives Down;
    // setDown(false) comes first so that only the disabled flag is left for the last check.
    button->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_EQ(button->currentState(), SkinnedButton::Over);
    button->setDown(true);
    EXPECT_EQ(button->currentState(), SkinnedButton::Down);
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_EQ(button->currentState(), SkinnedButton::Disable);
    // What is painted: the state's picture (a corner away from the caption) and the caption.
    EXPECT_EQ(button->grab().toImage().pixelColor(1, 1), SkinFixture::kDisable);
    for (int s = 0; s < 4; ++s) {
        // render takes the state directly, so each state's picture is checked while the button
        // stays disabled.
        const QImage shown = button->render(static_cast<SkinnedButton::State>(s)).toImage();
        EXPECT_EQ(shown.pixelColor(1, 1), kStates[s]) << s;
        // Some caption pixels are drawn in the red caption colour (faded when disabled).
        bool red = false;
        for (int y = 0; y < shown.height() && !red; ++y)
            for (int x = 0; x < shown.width() && !red; ++x) {
                const QColor c = shown.pixelColor(x, y);
                // A caption pixel must beat the background's red by more than 40 with no more
                // green: on Up (10, 20, 30) that means red above 50 and green at most 20.
                red = c.red() > kStates[s].red() + 40 && c.green() <= kStates[s].green();
            }
        EXPECT_TRUE(red) << s;
    }
}

TEST_F(SkinElementsTest, ElementWithoutVisibilityFlagHasNoPlace) {
    skin.panel("p.ini", {200, 40},
               "[B]\nGo_Position=10,5,50,35\nGo_Up=a.bmp\n"
               "[F]\nT_Position=1,1,100,20\nT_TextColor=1,2,3\n");
    SkinnedPanel panel(nullptr);
    ASSERT_TRUE(panel.load(skin.dir(), "p.ini"));
    auto* button = new SkinnedButton(&panel);
    // Set first so that the empty geometry checked below shows that skinning cleared it.
    button->setGeometry(1, 2, 3, 4);
    // Without IsVisible, skinButton still returns true, but the button gets no place.
    ASSERT_TRUE(panel.skinButton(button, "B", "Go", true));
    EXPECT_TRUE(button->geometry().isEmpty());
    auto* field = new SkinLabel(&panel);
    panel.skinTextField(field, "F", "T");
    EXPECT_TRUE(field->geometry().isEmpty());
    EXPECT_EQ(field->textColour(), QColor(1, 2, 3));
}

TEST_F(SkinElementsTest, TextFieldPaintsItsBackColourOnlyWhenValid) {
    skin.panel("p.ini", {200, 40},
               "[F]\nOn_IsVisible=1\nOn_Position=0,0,100,20\nOn_BackColor=0,128,0\n"
               "On_TextColor=255,255,255\nOn_BackValide=1\n"
               "Off_IsVisible=1\nOff_Position=100,0,200,20\nOff_BackColor=0,128,0\n");
    SkinnedPanel panel(nullptr);
    ASSERT_TRUE(panel.load(skin.dir(), "p.ini"));
    auto* on = new SkinLabel(&panel);
    auto* off = new SkinLabel(&panel);
    // Off has the same back colour but no BackValide key.
    panel.skinTextField(on, "F", "On");
    panel.skinTextField(off, "F", "Off");
    EXPECT_EQ(on->geometry(), QRect(0, 0, 100, 20));
    EXPECT_TRUE(on->backValid());
    EXPECT_FALSE(off->backValid());
    panel.show();
    const QImage shot = panel.grab().toImage();
    // (99, 19) is On's bottom-right pixel and shows its green; (199, 19) is the same corner of
    // Off, where the panel's up picture a.bmp shows instead.
    EXPECT_EQ(shot.pixelColor(99, 19), QColor(0, 128, 0));
    EXPECT_EQ(shot.pixelColor(199, 19), SkinFixture::kUp);  // the panel shows through
}

TEST_F(SkinElementsTest, PropertyCloseIsCutFromTheStripOrTheFullPictures) {
    // Without "ButtonImage": the same rectangle of each full picture.
    skin.panel("Property_TitleBar_config.ini", {260, 26},
               "[MainButtons]\nClose_IsVisible=1\nClose_Position=236,3,256,23\n"
               "Close_UpPosition=0,0,20,20\n");
    {
        // Only the directory is given, so the skin file is written under this fixed name.
        SkinnedPropertyTitle strip(nullptr, skin.dir());
        ASSERT_TRUE(strip.skinned());
        SkinnedButton close(nullptr);
        strip.skinCloseButton(&close);
        EXPECT_EQ(close.geometry(), QRect(236, 3, 20, 20));
        for (int s = 0; s < 4; ++s) {
            const QPixmap& picture = close.picture(static_cast<SkinnedButton::State>(s));
            // Without ButtonImage, each state's picture is the UpPosition rectangle 0,0,20,20 cut
            // from the matching full picture a.bmp..d.bmp.
            EXPECT_EQ(picture.size(), QSize(20, 20));
            EXPECT_EQ(centreOf(picture), kStates[s]) << s;
        }
    }
    // With a strip: the "%s_%sPosition" rectangles of the strip.
    QImage cells(80, 20, QImage::Format_RGB32);
    // Cell s is (200, 10 * s, 5); each temporary QPainter ends with its statement, before the
    // image is saved.
    for (int s = 0; s < 4; ++s)
        QPainter(&cells).fillRect(s * 20, 0, 20, 20, QColor(200, 10 * s, 5));
    skin.picture("strip.bmp", cells);
    // The same file name is written again, now with ButtonImage before the first section, and a
    // second title object reads it.
    skin.panel("Property_TitleBar_config.ini", {260, 26},
               "ButtonImage=strip.bmp\n[MainButtons]\nClose_IsVisible=1\n"
               "Close_Position=236,3,256,23\nClose_UpPosition=0,0,20,20\n"
               "Close_OverPosition=20,0,40,20\nClose_DownPosition=40,0,60,20\n"
               "Close_DisablePosition=60,0,80,20\n");
    SkinnedPropertyTitle strip(nullptr, skin.dir());
    SkinnedButton close(nullptr);
    strip.skinCloseButton(&close);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(centreOf(close.picture(static_cast<SkinnedButton::State>(s))),
                  QColor(200, 10 * s, 5))
            << s;
}

// A title bar skin in which every button is visible with four pictures.
void writeTitleBar(SkinFixture& skin) {
    QString keys = "[MainButtons]\n";
    int x = 0;
    // Buttons sit side by side, each 20 px wide, from x 0 in catalogue order; the test below
    // expects each one at that place.
    for (const auto& b : SkinCatalogue::kTitleBarButtons) {
        keys += QStringLiteral("%1_IsVisible=1\n%1_Position=%2,0,%3,20\n")
                    .arg(b.name)
                    .arg(x)
                    .arg(x + 20);
        for (const char* state : SkinCatalogue::kStateWords)
            keys += QStringLiteral("%1_%2=btn_%2.bmp\n").arg(b.name, state);
        x += 20;
    }
    skin.panel("TitleBar_config.ini", {400, 30}, keys);
    for (int s = 0; s < 4; ++s)
        skin.solid(QStringLiteral("btn_%1.bmp").arg(SkinCatalogue::kStateWords[s]), {20, 20},
                   kStates[s]);
}

TEST_F(SkinElementsTest, TitleBarSkinsEveryButtonByItsIdentifier) {
    writeTitleBar(skin);
    SkinnedCommandBar bar(nullptr, skin.dir());
    ASSERT_TRUE(bar.skinned());
    for (const auto& b : SkinCatalogue::kTitleBarButtons) {
        // Children are named by their decimal id, and the checks below find each button by that
        // name after skinButtons.
        auto* button = new SkinnedButton(&bar);
        button->setObjectName(QString::number(b.id));
    }
    bar.skinButtons();
    int x = 0;
    for (const auto& b : SkinCatalogue::kTitleBarButtons) {
        auto* button = bar.findChild<SkinnedButton*>(QString::number(b.id));
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->geometry(), QRect(x, 0, 20, 20)) << b.name;
        EXPECT_EQ(bar.buttonRect(b.id, {}), QRect(x, 0, 20, 20)) << b.name;
        EXPECT_TRUE(button->hasPictures()) << b.name;
        x += 20;
    }
    // A skinned bar reports the MainWindow_Size width 400 that the fixture wrote, not the
    // argument.
    EXPECT_EQ(bar.designWidth(1000), 400);
}

TEST_F(SkinElementsTest, TitleBarWithAMissingButtonPictureStaysUnskinned) {
    writeTitleBar(skin);
    // Every button names this picture, so removing it leaves the whole bar unskinned.
    QFile::remove(QString::fromStdString(skin.path("btn_Down.bmp")));
    SkinnedCommandBar bar(nullptr, skin.dir());
    EXPECT_FALSE(bar.skinned());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], QStringLiteral("导入背景图片: %1 失败!")
                                       .arg(QString::fromStdString(skin.path("btn_Down.bmp"))));
    const QRect own(5, 6, 7, 8);
    // Unskinned, buttonRect hands back whatever fallback it is given, and designWidth returns the
    // width passed in.
    EXPECT_EQ(bar.buttonRect(1134, own), own);
    EXPECT_EQ(bar.designWidth(1000), 1000);
}

}  // namespace
}  // namespace durarodi
