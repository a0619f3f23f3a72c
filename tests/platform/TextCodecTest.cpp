// GBK <-> UTF-8: fixed fields, unencodable characters, zero-terminated and cut input.
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace durarodi {
namespace {

const std::string kFifteenChinese = "温湿度记录仪一号冷库东侧货架区";  // 15 characters

TEST(TextCodec, KnownEncodings) {
    EXPECT_EQ(utf8ToGbk("中文"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(utf8ToGbk("℃"), "\xA1\xE6");
    EXPECT_EQ(utf8ToGbk("AB 1"), "AB 1");
    EXPECT_EQ(utf8ToGbk("€"), "\x80");  // the single-byte euro of code page 936
    EXPECT_EQ(gbkToUtf8("\xD6\xD0\xCE\xC4", 4), "中文");
}

TEST(TextCodec, FifteenChineseCharactersFillAThirtyByteFieldAndComeBackWhole) {
    char field[30];
    std::memset(field, 0x7F, sizeof field);
    EXPECT_EQ(writeGbkField(kFifteenChinese, field, sizeof field), 30u);
    // Full field: no terminator, so decoding must stop at the field size.
    char withNeighbour[31];
    std::memcpy(withNeighbour, field, 30);
    withNeighbour[30] = 'X';
    EXPECT_EQ(gbkToUtf8(withNeighbour, 30), kFifteenChinese);
}

TEST(TextCodec, FieldNeverEndsInHalfACharacter) {
    // 16 characters need 32 bytes; 15 fit into 31 and the last byte is padding.
    const std::string sixteen = kFifteenChinese + "甲";
    char field[31];
    std::memset(field, 0x7F, sizeof field);
    EXPECT_EQ(writeGbkField(sixteen, field, sizeof field), 30u);
    EXPECT_EQ(field[30], '\0');
    EXPECT_EQ(gbkToUtf8(field, sizeof field), kFifteenChinese);

    EXPECT_EQ(utf8ToGbk("a中", 2), "a");
    EXPECT_EQ(utf8ToGbk("中文", 3), "\xD6\xD0");
}

TEST(TextCodec, ShortTextIsZeroPadded) {
    char field[8];
    std::memset(field, 0x7F, sizeof field);
    EXPECT_EQ(writeGbkField("ab", field, sizeof field), 2u);
    EXPECT_EQ(std::string(field, sizeof field), std::string("ab\0\0\0\0\0\0", 8));
}

TEST(TextCodec, UnencodableCharactersBecomeQuestionMarks) {
    const std::pair<std::string, std::string> cases[] = {
        {"a😀b", "a?b"},           // outside GBK entirely
        {"x\xFFy", "x?y"},        // not UTF-8
        {"\xE4\xB8", "??"},       // cut-off UTF-8 sequence
        {"\xED\xA0\x80", "???"},  // an encoded surrogate is malformed UTF-8
        {"温😀度", "\xCE\xC2?\xB6\xC8"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(utf8ToGbk(input), expected) << input;
    }
    // The replacement also respects the byte limit.
    EXPECT_EQ(utf8ToGbk("😀😀😀", 2), "??");
}

TEST(TextCodec, DecodingStopsAtZeroOrLimitAndReplacesBadBytes) {
    EXPECT_EQ(gbkToUtf8("ab\0cd", 5), "ab");
    EXPECT_EQ(gbkToUtf8("abcdef", 3), "abc");
    EXPECT_EQ(gbkToUtf8("\xD6\xD0\xCE", 3), "中?");  // lead byte cut off by the limit
    EXPECT_EQ(gbkToUtf8("\xFF"
                        "a",
                        2),
              "?a");  // 0xFF starts no character
    EXPECT_EQ(gbkToUtf8("\x81\x7F"
                        "a",
                        3),
              "?\x7F"
              "a");  // bad second byte: only the lead lost
    EXPECT_EQ(gbkToUtf8("\xFF\xD6\xD0", 3), "?中");
    EXPECT_EQ(gbkToUtf8(nullptr, 4), "");
    EXPECT_EQ(gbkToUtf8("abc", 0), "");
}

TEST(TextCodec, LongTextsRoundTrip) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += i % 3 == 0 ? "记" : "a";
    }
    const std::string gbk = utf8ToGbk(text);
    EXPECT_EQ(gbk.size(), 1000u * 2 + 2000u);
    EXPECT_EQ(gbkToUtf8(gbk.data(), gbk.size()), text);
}

}  // namespace
}  // namespace durarodi
