// The QPainter canvas keeps the raster-device semantics the chart code relies on.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "views/ui/QtCanvas.h"

namespace durarodi {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// Lines are written straight into 32-bit images and go through QPainter on other devices; the
// line tests run on both.
QImage::Format gFormat = QImage::Format_RGB32;

QImage paint(int w, int h, const std::function<void(Canvas&)>& draw) {
    QImage image(w, h, gFormat);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    EXPECT_EQ(canvas.writesPixels(), gFormat == QImage::Format_RGB32);
    draw(canvas);
    return image;
}

class QtCanvasLines : public ::testing::TestWithParam<QImage::Format> {
protected:
    void SetUp() override { gFormat = GetParam(); }
    void TearDown() override { gFormat = QImage::Format_RGB32; }
    bool exact() const { return GetParam() == QImage::Format_RGB32; }
};

INSTANTIATE_TEST_SUITE_P(Devices, QtCanvasLines,
                         ::testing::Values(QImage::Format_RGB32, QImage::Format_RGB888));

// The pixels of row y (or column x) that are not white, as a string of '#' and '.'.
std::string row(const QImage& image, int y) {
    std::string s;
    for (int x = 0; x < image.width(); ++x)
        s += image.pixel(x, y) == kWhite ? '.' : '#';
    return s;
}

TEST_P(QtCanvasLines, LineToLeavesOutTheEndPixelWithTheDefaultBlackPen) {
    const QImage image = paint(12, 4, [](Canvas& c) {
        c.moveTo(1, 1);
        c.lineTo(10, 1);
        c.lineTo(10, 3);  // continues from the current position
    });
    EXPECT_EQ(row(image, 1), ".##########.");  // 1..9 from the first line, 10 from the second
    EXPECT_EQ(row(image, 2), "..........#.");
    EXPECT_EQ(row(image, 3), "............");
    EXPECT_EQ(image.pixel(5, 1), qRgb(0, 0, 0));
}

TEST_P(QtCanvasLines, EveryDirectionCoversItsStartAndLeavesOutItsEnd) {
    struct Case {
        CanvasPoint from, to;
    };
    for (const Case& c :
         {Case{{2, 5}, {9, 5}}, Case{{9, 5}, {2, 5}}, Case{{5, 2}, {5, 9}}, Case{{5, 9}, {5, 2}}}) {
        const QImage image = paint(12, 12, [&](Canvas& canvas) {
            canvas.moveTo(c.from.x, c.from.y);
            canvas.lineTo(c.to.x, c.to.y);
        });
        int drawn = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                drawn += image.pixel(x, y) != kWhite;
        EXPECT_EQ(drawn, 7);
        EXPECT_NE(image.pixel(c.from.x, c.from.y), kWhite) << c.from.x << "," << c.from.y;
        EXPECT_EQ(image.pixel(c.to.x, c.to.y), kWhite) << c.to.x << "," << c.to.y;
    }
    // Slanted lines in every octant: the start in, the end out, one pixel per step of the
    // longer axis (through QPainter at most one more at the start).
    for (int dx = -5; dx <= 5; ++dx) {
        for (int dy = -5; dy <= 5; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            const QImage image = paint(20, 20, [&](Canvas& canvas) {
                canvas.moveTo(10, 10);
                canvas.lineTo(10 + dx, 10 + dy);
            });
            int drawn = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    drawn += image.pixel(x, y) != kWhite;
            const int steps = std::max(std::abs(dx), std::abs(dy));
            EXPECT_GE(drawn, steps) << dx << "," << dy;
            EXPECT_LE(drawn, exact() ? steps : steps + 1) << dx << "," << dy;
            EXPECT_NE(image.pixel(10, 10), kWhite) << dx << "," << dy;
            EXPECT_EQ(image.pixel(10 + dx, 10 + dy), kWhite) << dx << "," << dy;
        }
    }
}

TEST_P(QtCanvasLines, ZeroLengthLinesDrawNothing) {
    const QImage image = paint(6, 6, [](Canvas& c) {
        c.moveTo(2, 2);
        c.lineTo(2, 2);
        const CanvasPoint same[] = {{4, 4}, {4, 4}};
        c.polyline(same, 2);
    });
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(row(image, y), "......");
}

TEST_P(QtCanvasLines, PolylineCoversTheSamePixelsAsLineTo) {
    // Turning points at the top and bottom of upright runs, repeats, slanted joins.
    const std::vector<CanvasPoint> points = {{0, 5},   {7, 5},   {7, 5},  {7, 30},  {7, 12},
                                             {7, 35},  {8, 3},   {19, 2}, {19, 40}, {19, 20},
                                             {33, 38}, {20, 38}, {20, 1}};
    const Pen pen{0x00FF00, 1, PenStyle::Solid};
    const QImage a = paint(40, 45, [&](Canvas& c) {
        c.setPen(pen);
        c.polyline(points.data(), points.size());
    });
    const QImage b = paint(40, 45, [&](Canvas& c) {
        c.setPen(pen);
        c.moveTo(points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            c.lineTo(points[i].x, points[i].y);
    });
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.pixel(3, 5), qRgb(0, 255, 0));
}

TEST_P(QtCanvasLines, LinesFarOutsideTheImageKeepTheirCourse) {
    const QImage image = paint(20, 30, [](Canvas& c) {
        c.moveTo(5, 3);
        c.lineTo(5, 50000000);
        c.moveTo(2, -10000000);
        c.lineTo(12, 10000000);  // passes x = 7 across the whole image
        c.moveTo(-40000000, 25);
        c.lineTo(40000000, 25);
    });
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(image.pixel(5, y) != kWhite, y >= 3) << y;
        // Exactly x = 7 when written directly; QPainter's fixed point may round to 6.
        EXPECT_TRUE(image.pixel(7, y) != kWhite || (!exact() && image.pixel(6, y) != kWhite)) << y;
    }
    EXPECT_EQ(row(image, 25), "####################");
}

TEST(QtCanvas, TransformedPainterDrawsThroughQPainter) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(2, 3);
        QtCanvas canvas(painter);
        EXPECT_FALSE(canvas.writesPixels());
        canvas.moveTo(0, 0);
        canvas.lineTo(4, 0);
    }
    EXPECT_EQ(row(image, 3), "..####....");
}

TEST(QtCanvas, ColoursAreBlueGreenRed) {
    const QImage image = paint(4, 1, [](Canvas& c) {
        c.fillRect({0, 0, 1, 1}, 0x0000FF);
        c.fillRect({1, 0, 1, 1}, 0xFF0000);
        c.fillRect({2, 0, 1, 1}, 0xC1B6FF);
    });
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 182, 193));
    EXPECT_EQ(image.pixel(3, 0), kWhite);
}

TEST_P(QtCanvasLines, DottedAndDashedLinesLeaveGaps) {
    for (PenStyle style : {PenStyle::Dotted, PenStyle::Dashed}) {
        const QImage image = paint(60, 1, [&](Canvas& c) {
            c.setPen(Pen{0, 1, style});
            c.moveTo(0, 0);
            c.lineTo(60, 0);
        });
        const std::string line = row(image, 0);
        const auto drawn = std::count(line.begin(), line.end(), '#');
        EXPECT_GT(drawn, 10) << line;
        EXPECT_LT(drawn, 50) << line;
        EXPECT_EQ(line[0], '#');
    }
}

TEST_P(QtCanvasLines, RectOutlineIsTheBorderOfTheRectangle) {
    const QImage image = paint(8, 6, [](Canvas& c) { c.rectOutline({1, 1, 5, 4}); });
    EXPECT_EQ(row(image, 0), "........");
    EXPECT_EQ(row(image, 1), ".#####..");
    EXPECT_EQ(row(image, 2), ".#...#..");
    EXPECT_EQ(row(image, 4), ".#####..");
    EXPECT_EQ(row(image, 5), "........");
}

// Bounding box of the pixels of one colour.
QRect pixelsOf(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(QtCanvas, TextCellStartsAtItsTopLeftCorner) {
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    CanvasSize size;
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.setFont({"", 16, 0, false});
        size = canvas.textSize("通道1:25.0");
        canvas.drawText(30, 20, "通道1:25.0", TextStyle{0x000000, 0x00FFFF, true});
    }
    ASSERT_GT(size.width, 40);
    ASSERT_GE(size.height, 16);
    const QRect background = pixelsOf(image, qRgb(255, 255, 0));
    EXPECT_EQ(background.topLeft(), QPoint(30, 20));
    EXPECT_EQ(background.bottomRight(), QPoint(30 + size.width - 1, 20 + size.height - 1));
    const QRect ink = pixelsOf(image, qRgb(0, 0, 0));
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(background.contains(ink)) << ink.x() << "," << ink.y();
}

TEST(QtCanvas, TransparentAndClippedText) {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.setFont({"", 16, 0, false});
        canvas.drawText(5, 5, "ERR", TextStyle{0x0000FF, 0x00FFFF, false});
        canvas.drawTextClipped({100, 30, 20, 10}, "2024-03-05 07:08:09",
                               TextStyle{0x000000, 0x00FF00, true});
    }
    EXPECT_TRUE(pixelsOf(image, qRgb(255, 255, 0)).isEmpty());
    EXPECT_FALSE(pixelsOf(image, qRgb(255, 0, 0)).isEmpty());
    // Nothing of the clipped text outside its rectangle.
    for (int y = 25; y < 60; ++y)
        for (int x = 90; x < 200; ++x) {
            if (!QRect(100, 30, 20, 10).contains(x, y)) {
                EXPECT_EQ(image.pixel(x, y), kWhite) << x << "," << y;
            }
        }
    EXPECT_EQ(pixelsOf(image, qRgb(0, 255, 0)).topLeft(), QPoint(100, 30));
}

}  // namespace
}  // namespace durarodi

namespace durarodi {
namespace {

// Step k of a line lights the pixel nearest the ideal line along the shorter axis, ties toward
// the larger coordinate: minor0 + floor((2 k d + steps) / (2 steps)).
int64_t nearestMinor(int64_t minor0, int64_t k, int64_t d, int64_t steps) {
    const int64_t n = 2 * k * d + steps, q = n / (2 * steps);
    return minor0 + ((n % (2 * steps) != 0 && n < 0) ? q - 1 : q);
}

TEST(QtCanvasSlantedLines, EveryStepLightsTheNearestPixelAlsoWhenClipped) {
    constexpr int kW = 40, kH = 30;
    std::srand(7);
    for (int trial = 0; trial < 400; ++trial) {
        // Ends well outside the image as well, so clipping starts lines part-way.
        const int x0 = std::rand() % 120 - 40, y0 = std::rand() % 100 - 35;
        const int x1 = std::rand() % 120 - 40, y1 = std::rand() % 100 - 35;
        if (x0 == x1 && y0 == y1)
            continue;
        const QImage image = paint(kW, kH, [&](Canvas& c) {
            c.moveTo(x0, y0);
            c.lineTo(x1, y1);
        });
        QImage expected(kW, kH, QImage::Format_RGB32);
        expected.fill(Qt::white);
        const int64_t dx = x1 - x0, dy = y1 - y0;
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int64_t steps = std::max(std::abs(dx), std::abs(dy));
        for (int64_t k = 0; k < steps; ++k) {
            const int64_t x = xMajor ? x0 + (dx < 0 ? -k : k) : nearestMinor(x0, k, dx, steps);
            const int64_t y = xMajor ? nearestMinor(y0, k, dy, steps) : y0 + (dy < 0 ? -k : k);
            if (x >= 0 && x < kW && y >= 0 && y < kH)
                expected.setPixel(static_cast<int>(x), static_cast<int>(y), qRgb(0, 0, 0));
        }
        ASSERT_EQ(image, expected) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
}

}  // namespace
}  // namespace durarodi

namespace durarodi {
namespace {

// Lines held in a batch and put down band by band end exactly as drawn one by one: same pixels,
// and where lines of different colours cross, the later one on top. A fill or a text in the
// middle of a batch lands between the lines before and after it.
TEST(QtCanvasBatch, HeldLinesEndAsDrawnOneByOne) {
    constexpr int kW = 90, kH = 200;  // several bands of scan lines
    const Colour colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808000};
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dotted, PenStyle::Dashed};
    auto scene = [&](Canvas& c, bool batch) {
        std::srand(11);
        if (batch)
            c.beginLineBatch();
        for (int i = 0; i < 300; ++i) {
            c.setPen(Pen{colours[i % 4], 1, styles[(i / 4) % 3]});
            c.moveTo(std::rand() % 130 - 20, std::rand() % 260 - 30);
            c.lineTo(std::rand() % 130 - 20, std::rand() % 260 - 30);
            if (i == 150) {
                c.fillRect({10, 60, 40, 70}, 0x00FFFF);
                c.drawText(5, 100, "12.5", TextStyle{});
            }
        }
        if (batch)
            c.endLineBatch();
    };
    const QImage oneByOne = paint(kW, kH, [&](Canvas& c) { scene(c, false); });
    const QImage batched = paint(kW, kH, [&](Canvas& c) { scene(c, true); });
    EXPECT_EQ(batched, oneByOne);
}

}  // namespace
}  // namespace durarodi
