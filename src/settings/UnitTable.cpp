// The unit code -> display text table.
#include "settings/UnitTable.h"

#include <iterator>

namespace durarodi {

namespace {

struct UnitRow {
    int code;
    const char* text;
};

// Codes 33..41 do not exist; 42..46 repeat the texts of 10..14.
constexpr UnitRow kUnitRows[] = {
    {0, ""},       {1, "℃"},      {2, "×100度"}, {3, "千度"},    {4, "%RH"},
    {5, "PH值"},   {6, "KLux"},   {7, "MPa"},    {8, "KPa"},     {9, "Pa"},
    {10, "KV"},    {11, "V"},     {12, "mV"},    {13, "A"},      {14, "mA"},
    {15, "次数"},  {16, "PPM"},   {17, "10PPM"}, {18, "KPPM"},   {19, "立方米/小时"},
    {20, "米/秒"}, {21, "弧度"},  {22, "分贝"},  {23, "us/cm2"}, {24, "x10us/cm2"},
    {25, "PPB"},   {26, "W"},     {27, "KW"},    {28, "x10W"},   {29, "MW"},
    {30, "%"},     {31, "uS/cm"}, {32, "℉"},     {42, "KV"},     {43, "V"},
    {44, "mV"},    {45, "A"},     {46, "mA"},
};
static_assert(std::size(kUnitRows) == 33 + 5);  // codes 0..32 and 42..46

}  // namespace

UnitTable::UnitTable() {
    for (const UnitRow& row : kUnitRows) {
        table_.emplace(row.code, row.text);
    }
}

std::string UnitTable::unitText(int code) {
    std::lock_guard<std::mutex> guard(lock_);
    // operator[] enters an unknown code with the empty text, so it stays known from now on.
    return table_[code];
}

std::map<int, std::string> UnitTable::rows() const {
    std::lock_guard<std::mutex> guard(lock_);
    return table_;
}

}  // namespace durarodi
