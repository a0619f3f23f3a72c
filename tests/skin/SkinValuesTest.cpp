// The value forms of skin files: sizes, rectangles, colours, flags and clipping.
#include <gtest/gtest.h>

#include "skin/SkinValues.h"

namespace durarodi {
namespace {

using namespace SkinValues;

// Each field takes its leading integer after blanks and an optional sign, so "5 6" gives 5 and
// "+4" gives 4; empty or non-numeric fields are 0 and values beyond kNumberLimit are clamped to
// plus or minus kNumberLimit.
TEST(SkinValues, RectanglesIgnoreSpacesAndMissingFieldsAreZero) {
    const struct {
        const char* text;
        SkinRect expected;
    } cases[] = {
        {"10,20,30,40", {10, 20, 30, 40}},
        {"  10 , 20,30 ,  40  ", {10, 20, 30, 40}},
        {"\t-5,\t-6, 7, 8", {-5, -6, 7, 8}},
        {"1,2", {1, 2, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"a,b,c,d", {0, 0, 0, 0}},
        {"12px,3x,+4,5 6", {12, 3, 4, 5}},  // leading digits of each field
        {"1,2,3,4,5,6", {1, 2, 3, 4}},      // extra fields are ignored
        {",,,9", {0, 0, 0, 9}},
        {"99999999999999999999,-99999999999999999999,0,0",
         {kNumberLimit, -kNumberLimit, 0, 0}},  // absurd numbers saturate, never overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRect(c.text), c.expected);
    }
}

TEST(SkinValues, SizesColoursAndFlags) {
    EXPECT_EQ(parseSize(" 800 , 60 "), (SkinSize{800, 60}));
    // A single number fills the width and leaves the height 0.
    EXPECT_EQ(parseSize("800"), (SkinSize{800, 0}));
    // Colours are 0x00BBGGRR; each number keeps its low byte like the configuration's colours.
    EXPECT_EQ(parseColour("255, 0, 0"), 0x0000FFu);
    // Red goes in the lowest byte: 0x00 | 0x80 << 8 | 0xFF << 16 = 0xFF8000.
    EXPECT_EQ(parseColour("0,128,255"), 0xFF8000u);
    EXPECT_EQ(parseColour("12,34"), 0x00220Cu);
    // 256 keeps the low byte 0x00, 257 keeps 0x01 and -1 keeps 0xFF, giving 0xFF0100.
    EXPECT_EQ(parseColour("256,257,-1"), 0xFF0100u);
    EXPECT_EQ(parseColour(""), 0u);
    EXPECT_TRUE(parseFlag("1"));
    // Any non-zero integer counts as set, negative ones too; text that is not a number reads
    // false.
    EXPECT_TRUE(parseFlag(" -3 "));
    EXPECT_FALSE(parseFlag("0"));
    EXPECT_FALSE(parseFlag(""));
    EXPECT_FALSE(parseFlag("yes"));
}

// Each rectangle is cut to 0,0 to 100,50; a result with no positive width or height becomes the
// empty default rectangle.
TEST(SkinValues, ClippingKeepsOnlyThePartInsideTheBounds) {
    const SkinSize bounds{100, 50};
    const struct {
        const char* name;
        SkinRect in;
        SkinRect out;
    } cases[] = {
        {"inside", {10, 10, 20, 20}, {10, 10, 20, 20}},
        {"over the right and bottom", {90, 40, 200, 100}, {90, 40, 100, 50}},
        {"over the left and top", {-10, -10, 5, 5}, {0, 0, 5, 5}},
        {"inverted", {20, 20, 10, 10}, {}},
        {"zero width", {20, 20, 20, 30}, {}},
        {"wholly outside", {150, 0, 160, 10}, {}},
        {"absurd", {-kNumberLimit, -kNumberLimit, kNumberLimit, kNumberLimit}, {0, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clipped(c.in, bounds), c.out);
    }
    // Right lying left of left makes the rectangle empty even though its height is positive.
    EXPECT_TRUE((SkinRect{5, 5, 4, 9}).isEmpty());
    // Width is right minus left, 30 - 10, and height bottom minus top, 60 - 20.
    EXPECT_EQ((SkinRect{10, 20, 30, 60}).width(), 20);
    EXPECT_EQ((SkinRect{10, 20, 30, 60}).height(), 40);
}

}  // namespace
}  // namespace durarodi
