// The background stretch geometry: which picture rectangle goes where for a client size.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "skin/StretchPainter.h"

namespace durarodi {
namespace {}  // namespace

void PrintTo(const StretchPiece& p, std::ostream* out) {
    const auto put = [out](const SkinRect& r) {
        *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    };
    put(p.source);
    *out << (p.stretched ? " stretched to " : " copied to ");
    put(p.target);
}

namespace {

SkinRect r(int x, int y, int w, int h) {
    return {x, y, x + w, y + h};
}

// Which source pixel ends on each target pixel, for the one-to-one pieces and the stretched
// pieces whose source is one pixel wide or high (all of them here).
std::pair<int, int> sourceOf(const std::vector<StretchPiece>& pieces, int x, int y) {
    for (const StretchPiece& p : pieces) {
        const SkinRect& t = p.target;
        if (x < t.left || x >= t.right || y < t.top || y >= t.bottom)
            continue;
        const SkinRect& s = p.source;
        const int sx = s.width() == 1 ? s.left : s.left + (x - t.left);
        const int sy = s.height() == 1 ? s.top : s.top + (y - t.top);
        return {sx, sy};
    }
    return {-1, -1};
}

TEST(StretchPainter, WiderOnlyCopiesBothHalvesAndStretchesTheCentreColumn) {
    // An 800 x 60 design drawn at 1200 x 60.
    const auto pieces = StretchPainter::pieces({800, 60}, {1200, 60});
    const std::vector<StretchPiece> expected{
        {r(0, 0, 400, 60), r(0, 0, 400, 60), false},
        {r(400, 0, 400, 60), r(800, 0, 400, 60), false},
        {r(400, 0, 1, 60), r(400, 0, 400, 60), true},
    };
    EXPECT_EQ(pieces, expected);
    // Columns 0..399 in place, column 400 over 400..799, columns 400..799 at 800..1199.
    for (int x : {0, 399})
        EXPECT_EQ(sourceOf(pieces, x, 30), std::make_pair(x, 30));
    for (int x : {400, 600, 799})
        EXPECT_EQ(sourceOf(pieces, x, 30), std::make_pair(400, 30));
    for (int x : {800, 1199})
        EXPECT_EQ(sourceOf(pieces, x, 30), std::make_pair(x - 400, 30));
}

TEST(StretchPainter, TallerOnlyCopiesBothHalvesAndStretchesTheCentreRow) {
    const auto pieces = StretchPainter::pieces({6, 600}, {6, 900});
    const std::vector<StretchPiece> expected{
        {r(0, 0, 6, 300), r(0, 0, 6, 300), false},
        {r(0, 300, 6, 300), r(0, 600, 6, 300), false},
        {r(0, 300, 6, 1), r(0, 300, 6, 300), true},
    };
    EXPECT_EQ(pieces, expected);
}

TEST(StretchPainter, NinePartsCoverTheClientExactlyOnce) {
    const SkinSize design{100, 40};
    const SkinSize client{250, 90};
    const auto pieces = StretchPainter::pieces(design, client);
    ASSERT_EQ(pieces.size(), 9u);
    // Corners one-to-one, moved by (150, 50) where right of cx = 50 or below cy = 20.
    EXPECT_EQ(pieces[0], (StretchPiece{r(0, 0, 50, 20), r(0, 0, 50, 20), false}));
    EXPECT_EQ(pieces[1], (StretchPiece{r(50, 0, 50, 20), r(200, 0, 50, 20), false}));
    EXPECT_EQ(pieces[2], (StretchPiece{r(0, 20, 50, 20), r(0, 70, 50, 20), false}));
    EXPECT_EQ(pieces[3], (StretchPiece{r(50, 20, 50, 20), r(200, 70, 50, 20), false}));
    // The centre pixel over the centre rectangle (cx, cy, CW - W, CH - H).
    EXPECT_EQ(pieces[8], (StretchPiece{r(50, 20, 1, 1), r(50, 20, 150, 50), true}));
    // Every client pixel is covered by exactly one piece; no piece reads outside the picture.
    int area = 0;
    for (const StretchPiece& p : pieces) {
        area += p.target.width() * p.target.height();
        EXPECT_GE(p.source.left, 0);
        EXPECT_GE(p.source.top, 0);
        EXPECT_LE(p.source.right, design.width);
        EXPECT_LE(p.source.bottom, design.height);
        if (!p.stretched) {
            EXPECT_EQ(p.source.width(), p.target.width());
            EXPECT_EQ(p.source.height(), p.target.height());
        }
    }
    EXPECT_EQ(area, client.width * client.height);
    for (int y = 0; y < client.height; ++y)
        for (int x = 0; x < client.width; ++x)
            ASSERT_NE(sourceOf(pieces, x, y).first, -1) << x << "," << y;
    // Edges: the top edge takes column cx, the left edge row cy, the centre the pixel (cx, cy).
    EXPECT_EQ(sourceOf(pieces, 120, 5), std::make_pair(50, 5));
    EXPECT_EQ(sourceOf(pieces, 7, 45), std::make_pair(7, 20));
    EXPECT_EQ(sourceOf(pieces, 120, 45), std::make_pair(50, 20));
    EXPECT_EQ(sourceOf(pieces, 249, 89), std::make_pair(99, 39));
}

TEST(StretchPainter, OddDesignSizesStillReachTheClientEdge) {
    const auto pieces = StretchPainter::pieces({101, 41}, {200, 41});
    ASSERT_EQ(pieces.size(), 3u);
    // cx = 50: the right part is 51 wide and ends at the client's right edge.
    EXPECT_EQ(pieces[1], (StretchPiece{r(50, 0, 51, 41), r(149, 0, 51, 41), false}));
}

TEST(StretchPainter, SmallerOrEqualClientsCopyTheTopLeftPart) {
    const struct {
        SkinSize client;
        SkinRect part;
    } cases[] = {
        {{800, 60}, r(0, 0, 800, 60)},
        {{300, 20}, r(0, 0, 300, 20)},
        {{800, 20}, r(0, 0, 800, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client.width);
        const auto pieces = StretchPainter::pieces({800, 60}, c.client);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0], (StretchPiece{c.part, c.part, false}));
    }
}

TEST(StretchPainter, WiderButLowerStillStretchesTheFullHeightColumn) {
    // Only the width grows: the halves and the column keep the picture's full height, the
    // panel's own clipping cuts them.
    const auto pieces = StretchPainter::pieces({800, 60}, {900, 50});
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[2], (StretchPiece{r(400, 0, 1, 60), r(400, 0, 100, 60), true}));
    const auto taller = StretchPainter::pieces({800, 60}, {700, 80});
    ASSERT_EQ(taller.size(), 3u);
    EXPECT_EQ(taller[2], (StretchPiece{r(0, 30, 800, 1), r(0, 30, 800, 20), true}));
}

TEST(StretchPainter, OnePixelDesignLeavesOutTheEmptyParts) {
    // cx = cy = 0: only the right and bottom parts and the stretched pixel remain.
    const auto pieces = StretchPainter::pieces({1, 1}, {5, 4});
    const std::vector<StretchPiece> expected{
        {r(0, 0, 1, 1), r(4, 3, 1, 1), false},
        {r(0, 0, 1, 1), r(0, 3, 4, 1), true},
        {r(0, 0, 1, 1), r(4, 0, 1, 3), true},
        {r(0, 0, 1, 1), r(0, 0, 4, 3), true},
    };
    EXPECT_EQ(pieces, expected);
}

// A design size larger than its picture: the pieces are cut to the picture, the rest of the
// panel stays unpainted.
TEST(StretchPainter, PiecesAreCutToASmallerPicture) {
    const struct {
        const char* name;
        SkinSize design, picture, client;
        std::vector<StretchPiece> expected;
    } cases[] = {
        {"the right half is cut, the centre column lies inside",
         {900, 60},
         {800, 60},
         {1000, 60},
         {{r(0, 0, 450, 60), r(0, 0, 450, 60), false},
          {r(450, 0, 350, 60), r(550, 0, 350, 60), false},
          {r(450, 0, 1, 60), r(450, 0, 100, 60), true}}},
        {"the right half and the centre column lie outside",
         {100, 20},
         {40, 20},
         {200, 20},
         {{r(0, 0, 40, 20), r(0, 0, 40, 20), false}}},
        {"cut on both sides",
         {100, 40},
         {60, 30},
         {100, 40},
         {{r(0, 0, 60, 30), r(0, 0, 60, 30), false}}},
        {"the centre row lies outside, the stretched width is kept",
         {40, 80},
         {40, 30},
         {40, 100},
         {{r(0, 0, 40, 30), r(0, 0, 40, 30), false}}},
        {"a picture as large as the design changes nothing",
         {800, 60},
         {800, 60},
         {1200, 60},
         StretchPainter::pieces({800, 60}, {1200, 60})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            StretchPainter::cutToPicture(StretchPainter::pieces(c.design, c.client), c.picture),
            c.expected);
    }
}

TEST(StretchPainter, EmptyDesignOrClientDrawsNothing) {
    EXPECT_TRUE(StretchPainter::pieces({0, 60}, {100, 60}).empty());
    EXPECT_TRUE(StretchPainter::pieces({800, 60}, {0, 60}).empty());
    EXPECT_TRUE(StretchPainter::pieces({800, -1}, {100, 60}).empty());
}

}  // namespace
}  // namespace durarodi
