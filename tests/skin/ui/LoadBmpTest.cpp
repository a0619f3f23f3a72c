// Loading a panel's skin and painting its background: the pixels land where the stretch rules
// put them, and every kind of bad skin ends unskinned (with the message where a picture fails).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <functional>

#include "SkinFixture.h"
#include "skin/ui/SkinnedPanel.h"
#include "widgets/MessageBox.h"

namespace durarodi {
namespace {

using testing::SkinFixture;

// Where the painted pixel at (x, y) came from in a coordinates picture.
QPoint sourceAt(const QImage& painted, int x, int y) {
    // Reads x back as red + 256 x blue and y as green, so columns past 255 stay distinct: x = 600
    // reads red 88, blue 2.
    const QRgb c = painted.pixel(x, y);
    return {qRed(c) + 256 * qBlue(c), qGreen(c)};
}

QImage painted(SkinnedPanel& panel, QSize client) {
    QImage image(client, QImage::Format_RGB32);
    // Magenta marks any pixel the panel leaves unpainted, so a missed area shows up as a wrong
    // source.
    image.fill(Qt::magenta);
    QPainter p(&image);
    panel.paintBackground(p, client);
    return image;
}

// Each test gets a fresh skin directory, a capture of the message boxes shown, and a parentless
// panel.
class LoadBmpTest : public ::testing::Test {
protected:
    SkinFixture skin;
    MessageCapture messages;
    SkinnedPanel panel{nullptr};
};

TEST_F(LoadBmpTest, LoadsTheFourPicturesAndSizesThePanel) {
    skin.panel("p.ini", {120, 30});
    // Moving the panel first shows that load places it at 0,0 as well as giving it the design
    // size.
    panel.move(40, 50);
    ASSERT_TRUE(panel.load(skin.dir(), "p.ini"));
    EXPECT_TRUE(panel.skinned());
    EXPECT_EQ(panel.designSize(), QSize(120, 30));
    EXPECT_EQ(panel.centre(), QPoint(60, 15));
    EXPECT_EQ(panel.geometry(), QRect(0, 0, 120, 30));
    EXPECT_EQ(panel.fullPicture(SkinCatalogue::Over).pixelColor(5, 5), SkinFixture::kOver);
    // Without "Background" the normal picture is the background.
    EXPECT_EQ(painted(panel, {120, 30}).pixelColor(3, 3), SkinFixture::kUp);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LoadBmpTest, WiderPanelCopiesBothHalvesAndStretchesColumn400) {
    // An 800 x 60 design drawn at 1200 x 60.
    skin.panel("p.ini", {800, 60}, "Background=back.bmp\n");
    skin.picture("back.bmp", SkinFixture::coordinates({800, 60}));
    ASSERT_TRUE(panel.load(skin.dir(), "p.ini"));
    // 1200 is 400 wider than the design: x below 400 is copied, 400 to 799 repeat column 400, and
    // from 800 on x reads x - 400.
    const QImage out = painted(panel, {1200, 60});
    const struct {
        int x;
        int fromX;
    } probes[] = {{0, 0},     {399, 399}, {400, 400}, {600, 400},
                  {799, 400}, {800, 400}, {801, 401}, {1199, 799}};
    for (const auto& probe : probes)
        for (int y : {0, 29, 59})
            EXPECT_EQ(sourceAt(out, probe.x, y), QPoint(probe.fromX, y)) << probe.x << "," << y;
}

TEST_F(LoadBmpTest, NinePartsAndSmallerClients) {
    skin.panel("p.ini", {100, 40}, "Background=back.bmp\n");
    skin.picture("back.bmp", SkinFixture::coordinates({100, 40}));
    ASSERT_TRUE(panel.load(skin.dir(), "p.ini"));
    // 250 x 90 against 100 x 40 adds 150 and 50; the halves split at cx = 50 and cy = 20.
    const QImage nine = painted(panel, {250, 90});
    const struct {
        QPoint at;
        QPoint from;
    } probes[] = {
        {{0, 0}, {0, 0}},      {{49, 19}, {49, 19}},   // top-left corner in place
        {{120, 5}, {50, 5}},   {{120, 80}, {50, 30}},  // top and bottom edges: column 50
        {{7, 45}, {7, 20}},    {{230, 45}, {80, 20}},  // left and right edges: row 20
        {{120, 45}, {50, 20}},                         // the centre: pixel (50, 20)
        {{200, 0}, {50, 0}},   {{249, 89}, {99, 39}},  // corners moved by (150, 50)
        {{0, 89}, {0, 39}},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(sourceAt(nine, probe.at.x(), probe.at.y()), probe.from)
            << probe.at.x() << "," << probe.at.y();
    // Smaller than the design: the top-left part, one to one.
    const QImage small = painted(panel, {60, 25});
    // 60 x 25 fits within the design, so even the bottom-right pixel reads its own coordinates.
    EXPECT_EQ(sourceAt(small, 59, 24), QPoint(59, 24));
}

TEST_F(LoadBmpTest, WithoutBackImageUpTheLoadFailsSilently) {
    // Without BackImage_Up the load fails, as do a missing file, a missing directory and an empty
    // directory, and none of them shows a message.
    skin.file("p.ini", "[MainSettings]\nMainWindow_Size=100,20\nBackImage_Over=b.bmp\n");
    EXPECT_FALSE(panel.load(skin.dir(), "p.ini"));
    EXPECT_FALSE(panel.load(skin.dir(), "missing.ini"));
    EXPECT_FALSE(panel.load(skin.dir() + "/no-such-directory", "p.ini"));
    EXPECT_FALSE(panel.load("", "p.ini"));
    EXPECT_FALSE(panel.skinned());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LoadBmpTest, MissingOverPictureStopsTheLoadWithTheMessageNamingIt) {
    skin.panel("p.ini", {100, 20});
    // Only b.bmp is deleted; the single message names its full path.
    QFile::remove(QString::fromStdString(skin.path("b.bmp")));
    EXPECT_FALSE(panel.load(skin.dir(), "p.ini"));
    EXPECT_FALSE(panel.skinned());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(
        messages.texts()[0],
        QStringLiteral("导入背景图片: %1 失败!").arg(QString::fromStdString(skin.path("b.bmp"))));
}

// A 24-bit bitmap header claiming w x h with no pixel data after it.
QByteArray claimingHeader(quint32 w, quint32 h) {
    // The file size field says 54, so any width and height above zero promise rows that are not
    // there.
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    return b;
}

TEST_F(LoadBmpTest, BadSkinsEndUnskinned) {
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The buffer writes a real PNG into png before the cases use it.
        QImage(10, 10, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    const struct {
        const char* name;
        std::function<void(SkinFixture&)> spoil;
        bool message;
    } cases[] = {
        {"a PNG under a bitmap name", [&](auto& s) { s.file("b.bmp", png); }, true},
        {"a bitmap claiming 60000 x 60000",
         [](auto& s) { s.file("c.bmp", claimingHeader(60000, 60000)); }, true},
        {"a truncated bitmap", [](auto& s) { s.file("d.bmp", claimingHeader(100, 20)); }, true},
        {"a directory as picture",
         [](auto& s) {
             QFile::remove(QString::fromStdString(s.path("b.bmp")));
             QDir().mkpath(QString::fromStdString(s.path("b.bmp")));
         },
         true},
        {"an empty picture file", [](auto& s) { s.file("a.bmp", {}); }, true},
        {"an absurd panel size",
         [](auto& s) {
             // A broken skin file ends unskinned without a message; only picture failures show
             // one.
             s.file("p.ini",
                    "[MainSettings]\nMainWindow_Size=100000,100000\nBackImage_Up=a.bmp\n"
                    "BackImage_Over=b.bmp\nBackImage_Down=c.bmp\n"
                    "BackImage_Disable=d.bmp\n");
         },
         false},
        {"a panel larger than its picture",
         [](auto& s) {
             // Declared 101 wide, where the fixture's panel is 100 x 20; this refusal is also
             // silent.
             s.file("p.ini",
                    "[MainSettings]\nMainWindow_Size=101,20\nBackImage_Up=a.bmp\n"
                    "BackImage_Over=b.bmp\nBackImage_Down=c.bmp\n"
                    "BackImage_Disable=d.bmp\n");
         },
         false},
        {"a binary skin file",
         [](auto& s) {
             QByteArray garbage;
             // i * 131 is odd times i, so the low bytes cover all 256 values.
             for (int i = 0; i < 5000; ++i)
                 garbage.append(static_cast<char>((i * 131) & 0xFF));
             s.file("p.ini", garbage);
         },
         false},
        {"a skin file that is a directory",
         [](auto& s) {
             QFile::remove(QString::fromStdString(s.path("p.ini")));
             QDir().mkpath(QString::fromStdString(s.path("p.ini")));
         },
         false},
    };
    // Each case gets its own fixture and panel so no state carries over; message says whether
    // exactly one message box is expected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinFixture bad;
        bad.panel("p.ini", {100, 20});
        c.spoil(bad);
        // Clearing here counts only this case's messages.
        messages.clear();
        SkinnedPanel victim(nullptr);
        EXPECT_FALSE(victim.load(bad.dir(), "p.ini"));
        EXPECT_FALSE(victim.skinned());
        EXPECT_EQ(messages.texts().size(), c.message ? 1 : 0);
        if (c.message && !messages.texts().isEmpty()) {
            EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("导入背景图片: ")));
        }
        // An unskinned panel paints nothing of its own and keeps working.
        victim.resize(50, 10);
        // grab renders the unskinned panel; a non-null image shows it still paints after the
        // failed load.
        EXPECT_FALSE(victim.grab().isNull());
    }
}

TEST_F(LoadBmpTest, PicturesOfOnePanelShareABudget) {
    // Each picture is within the per-picture limit; three of them exceed the panel's budget.
    const QSize big(4096, 2800);
    // 4096 x 2800 is 11,468,800 pixels and three of them 34,406,400; the test means something only
    // if that exceeds the budget.
    ASSERT_GT(3LL * big.width() * big.height(), SkinnedPanel::kPanelPixelBudget);
    skin.panel("p.ini", {100, 20}, "Background=big1.bmp\n");
    skin.solid("big1.bmp", big, Qt::red);
    // One big picture, as background alone, stays within the budget and loads.
    EXPECT_TRUE(panel.load(skin.dir(), "p.ini"));
    skin.solid("big2.bmp", big, Qt::green);
    skin.solid("big3.bmp", big, Qt::blue);
    skin.file("p.ini",
              "[MainSettings]\nMainWindow_Size=100,20\nBackImage_Up=big1.bmp\n"
              "BackImage_Over=big2.bmp\nBackImage_Down=big3.bmp\n"
              "BackImage_Disable=d.bmp\n");
    // The message names big3.bmp, the third big picture, where the panel's running total passes
    // the budget.
    EXPECT_FALSE(panel.load(skin.dir(), "p.ini"));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("big3.bmp")));
}

}  // namespace
}  // namespace durarodi
