// The unit table: built-in rows and the insert-on-lookup rule for unknown codes.
#include "settings/UnitTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace durarodi {
namespace {

// Compares the whole map, so codes 33 to 41 must be absent rather than present with empty text; a
// fresh table holds 38 rows, 33 for codes 0 to 32 and 5 for codes 42 to 46.
TEST(UnitTable, BuiltInRows) {
    const std::map<int, std::string> expected = {
        {0, ""},       {1, "℃"},      {2, "×100度"}, {3, "千度"},    {4, "%RH"},
        {5, "PH值"},   {6, "KLux"},   {7, "MPa"},    {8, "KPa"},     {9, "Pa"},
        {10, "KV"},    {11, "V"},     {12, "mV"},    {13, "A"},      {14, "mA"},
        {15, "次数"},  {16, "PPM"},   {17, "10PPM"}, {18, "KPPM"},   {19, "立方米/小时"},
        {20, "米/秒"}, {21, "弧度"},  {22, "分贝"},  {23, "us/cm2"}, {24, "x10us/cm2"},
        {25, "PPB"},   {26, "W"},     {27, "KW"},    {28, "x10W"},   {29, "MW"},
        {30, "%"},     {31, "uS/cm"}, {32, "℉"},     {42, "KV"},     {43, "V"},
        {44, "mV"},    {45, "A"},     {46, "mA"}};
    EXPECT_EQ(UnitTable().rows(), expected);
}

TEST(UnitTable, UnknownCodeYieldsEmptyTextAndIsEnteredOnce) {
    UnitTable units;
    EXPECT_EQ(units.unitText(32), "℉");
    EXPECT_EQ(units.rows().count(35), 0u);
    // Looking up a code with no row returns empty text and adds that code as a row with empty
    // text, so 38 rows become 39.
    EXPECT_EQ(units.unitText(35), "");
    const auto rows = units.rows();
    ASSERT_EQ(rows.count(35), 1u);
    EXPECT_EQ(rows.at(35), "");
    EXPECT_EQ(rows.size(), 39u);
    // A second lookup of 35 finds the row entered before and adds nothing, while -1 is new and
    // brings the count to 40.
    EXPECT_EQ(units.unitText(35), "");
    EXPECT_EQ(units.unitText(-1), "");
    EXPECT_EQ(units.rows().size(), 40u);
}

}  // namespace
}  // namespace durarodi
