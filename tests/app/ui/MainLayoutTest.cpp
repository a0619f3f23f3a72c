// The main window's layout rules: panel rectangles restored and maximised, element anchoring,
// the rounded window shape.
#include <gtest/gtest.h>

#include "app/ui/MainLayout.h"

namespace durarodi {
namespace {

// Every metric different, so a formula that takes the wrong one shows.
PanelMetrics oddMetrics() {
    PanelMetrics m;
    m.titleWidth = 700;
    m.titleHeight = 50;
    m.leftWidth = 5;
    m.leftHeight = 300;
    m.rightWidth = 7;
    m.rightHeight = 310;
    m.bottomWidth = 640;
    m.bottomHeight = 20;
    m.propertyWidth = 200;
    return m;
}

TEST(MainLayout, StartSizeIsTitleWidthByTheThreeHeights) {
    EXPECT_EQ(MainLayout::initialSize(oddMetrics()), QSize(700, 20 + 300 + 50));
    EXPECT_EQ(MainLayout::initialSize(PanelMetrics{}), QSize(1000, 26 + 600 + 72));
}

struct LayoutCase {
    const char* name;
    QSize client;
    bool maximised;
    bool propertyVisible;
    PanelRects expected;
};

TEST(MainLayout, PanelRectanglesFollowTheRules) {
    const PanelMetrics m = oddMetrics();
    // W x H = 900 x 500, T = 50, B = 20: bars between y = 50 and y = 480 are 430 high.
    const LayoutCase cases[] = {
        {"restored, panel shown",
         {900, 500},
         false,
         true,
         {QRect(0, 0, 900, 50), QRect(0, 50, 5, 300), QRect(893, 50, 7, 310),
          QRect(0, 480, 640, 20), QRect(6, 51, 200, 428), QRect(207, 51, 900 - 7 - 207 - 1, 428)}},
        {"restored, panel hidden",
         {900, 500},
         false,
         false,
         {QRect(0, 0, 900, 50), QRect(0, 50, 5, 300), QRect(893, 50, 7, 310),
          QRect(0, 480, 640, 20), QRect(6, 51, 200, 428), QRect(6, 51, 900 - 7 - 6 - 1, 428)}},
        {"maximised, panel shown",
         {900, 500},
         true,
         true,
         {QRect(0, 0, 900, 50), QRect(0, 50, 5, 430), QRect(893, 50, 7, 430),
          QRect(0, 480, 900, 20), QRect(6, 51, 200, 428), QRect(207, 51, 900 - 7 - 207 - 1, 428)}},
        {"maximised, panel hidden",
         {900, 500},
         true,
         false,
         {QRect(0, 0, 900, 50), QRect(0, 50, 5, 430), QRect(893, 50, 7, 430),
          QRect(0, 480, 900, 20), QRect(6, 51, 200, 428), QRect(6, 51, 900 - 7 - 6 - 1, 428)}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelRects r = MainLayout::panelRects(c.client, m, c.maximised, c.propertyVisible);
        EXPECT_EQ(r.title, c.expected.title);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        EXPECT_EQ(r.property, c.expected.property);
        EXPECT_EQ(r.dataWindow, c.expected.dataWindow);
    }
}

TEST(MainLayout, HidingThePropertyPanelMovesTheDataWindowsLeftEdge) {
    const PanelMetrics m;  // the program's own metrics
    const QSize client = MainLayout::initialSize(m);
    const QRect shown = MainLayout::panelRects(client, m, false, true).dataWindow;
    const QRect hidden = MainLayout::panelRects(client, m, false, false).dataWindow;
    EXPECT_EQ(shown.left(), m.propertyWidth + m.leftWidth + 2);
    EXPECT_EQ(hidden.left(), m.leftWidth + 1);
    // The right edge stays one pixel left of the right bar either way.
    EXPECT_EQ(shown.right(), client.width() - m.rightWidth - 2);
    EXPECT_EQ(hidden.right(), shown.right());
}

TEST(MainLayout, ElementsShiftRightOnlyWhileMaximised) {
    const QRect design(870, 4, 120, 18);
    EXPECT_EQ(MainLayout::elementRect(design, 1600, 1000, false), design);
    EXPECT_EQ(MainLayout::elementRect(design, 1600, 1000, true), QRect(1470, 4, 120, 18));
    // A client narrower than the design moves the element left.
    EXPECT_EQ(MainLayout::elementRect(design, 900, 1000, true), QRect(770, 4, 120, 18));
}

TEST(MainLayout, RoundedShapeCutsOnlyTheCorners) {
    const QSize size(200, 100);
    const QRegion shape = MainLayout::roundedRegion(size);
    for (QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    // Edges away from the corners and the middle are inside.
    for (QPoint inside : {QPoint(100, 0), QPoint(100, 99), QPoint(0, 50), QPoint(199, 50),
                          QPoint(4, 0), QPoint(0, 5), QPoint(100, 50)})
        EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
    // The cut stays within the 8 x 10 corner ellipse's quarter (4 x 5 pixels per corner).
    EXPECT_TRUE(shape.contains(QPoint(4, 1)));
    EXPECT_TRUE(shape.contains(QPoint(1, 5)));
    // Point symmetric about the centre.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(shape.contains(QPoint(x, y)), shape.contains(QPoint(199 - x, 99 - y)))
                << x << "," << y;
    EXPECT_TRUE(MainLayout::roundedRegion(QSize(0, 10)).isEmpty());
}

}  // namespace
}  // namespace durarodi
