// Mainland China's provinces and their prefecture- and county-level divisions, under the six-digit
// region codes of GB/T 2260 that open a mainland identity-card number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quenlor {

// A province-level division: the first two digits of a region code and its name.
struct ChinaProvince {
  std::int16_t code;
  std::string_view name;
};

// A prefecture- or county-level division: the region code split as the number carries it
// (two digits of province, four more digits) and its name as the birthplace wording uses it, in
// Traditional Chinese and in the Simplified Chinese of the GB/T 2260 lists.
struct ChinaCounty {
  std::int16_t province;
  std::int16_t rest;
  std::string_view name;
  std::string_view simplified;
};

// A character that the Simplified names write otherwise than the Traditional ones.
struct ChinaSimplifiedChar {
  char32_t traditional;
  char32_t simplified;
};

// The county table as it is stored, without pointers, so that it takes few bytes in the
// WebAssembly module: the six-digit code of each row in ascending order, no code twice; the
// Traditional name of each row, in the same order, each followed by a zero byte; and the
// characters, in ascending order of Traditional code point, that a row's Simplified name
// replaces in its Traditional one, character for character (any other character is the same in
// both). Generated from public GB/T 2260 data by tables/gen_china_counties.py.
struct ChinaCountyData {
  std::span<const std::int32_t> codes;
  std::string_view names;
  std::span<const ChinaSimplifiedChar> simplified_chars;
};

extern const ChinaCountyData ChinaCountyPacked;

// The rows of the county table, unpacked from ChinaCountyPacked into one array the first time
// any is asked for; the array lives as long as the program. A contiguous range of ChinaCounty,
// so that a std::span can view it or part of it.
class ChinaCountyRows {
 public:
  const ChinaCounty* begin() const { return Rows().data(); }
  const ChinaCounty* end() const { return Rows().data() + Rows().size(); }
  const ChinaCounty* data() const { return Rows().data(); }
  std::size_t size() const { return Rows().size(); }
  bool empty() const { return Rows().empty(); }
  const ChinaCounty& operator[](std::size_t i) const { return Rows()[i]; }
  const ChinaCounty& front() const { return Rows().front(); }
  const ChinaCounty& back() const { return Rows().back(); }

 private:
  static std::span<const ChinaCounty> Rows();
};

// The 31 province-level divisions in ascending order of code. Taiwan (71), Hong Kong (81) and
// Macao (82) have codes in GB/T 2260 but no rows here.
inline constexpr std::array<ChinaProvince, 31> ChinaProvinceTable{{
    {11, "北京市"},       {12, "天津市"},         {13, "河北省"},           {14, "山西省"},
    {15, "內蒙古自治區"}, {21, "遼寧省"},         {22, "吉林省"},           {23, "黑龍江省"},
    {31, "上海市"},       {32, "江蘇省"},         {33, "浙江省"},           {34, "安徽省"},
    {35, "福建省"},       {36, "江西省"},         {37, "山東省"},           {41, "河南省"},
    {42, "湖北省"},       {43, "湖南省"},         {44, "廣東省"},           {45, "廣西壯族自治區"},
    {46, "海南省"},       {50, "重慶市"},         {51, "四川省"},           {52, "貴州省"},
    {53, "雲南省"},       {54, "西藏自治區"},     {61, "陝西省"},           {62, "甘肅省"},
    {63, "青海省"},       {64, "寧夏回族自治區"}, {65, "新疆維吾爾自治區"},
}};

// Every prefecture- and county-level division, sorted by six-digit code with no code twice.
inline constexpr ChinaCountyRows ChinaCountyTable{};

}  // namespace quenlor
