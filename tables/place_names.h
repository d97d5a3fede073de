// The names that the Simplified Chinese and English verdicts use for places and holders: the
// mainland's provinces, Taiwan's areas, the holders of the mainland's residence permits and the
// categories of Taiwan's resident certificates. The mainland's counties have their Simplified and
// English names in the county table itself (ChinaCounty::simplified, ChinaCounty::english); in
// English a county's name comes before its province's English name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quenlor {

// A province's names: Simplified as GB/T 2260 writes them, English as a writer uses them in
// "born in Guangdong", without "Province", "Municipality" or "Autonomous Region".
struct ChinaProvinceNames {
  std::int16_t code;
  std::string_view simplified;
  std::string_view english;
};

// The 31 provinces in ascending order of code, row for row beside ChinaProvinceTable.
inline constexpr std::array<ChinaProvinceNames, 31> ChinaProvinceNamesTable{{
    {11, "北京市", "Beijing"},
    {12, "天津市", "Tianjin"},
    {13, "河北省", "Hebei"},
    {14, "山西省", "Shanxi"},
    {15, "内蒙古自治区", "Inner Mongolia"},
    {21, "辽宁省", "Liaoning"},
    {22, "吉林省", "Jilin"},
    {23, "黑龙江省", "Heilongjiang"},
    {31, "上海市", "Shanghai"},
    {32, "江苏省", "Jiangsu"},
    {33, "浙江省", "Zhejiang"},
    {34, "安徽省", "Anhui"},
    {35, "福建省", "Fujian"},
    {36, "江西省", "Jiangxi"},
    {37, "山东省", "Shandong"},
    {41, "河南省", "Henan"},
    {42, "湖北省", "Hubei"},
    {43, "湖南省", "Hunan"},
    {44, "广东省", "Guangdong"},
    {45, "广西壮族自治区", "Guangxi"},
    {46, "海南省", "Hainan"},
    {50, "重庆市", "Chongqing"},
    {51, "四川省", "Sichuan"},
    {52, "贵州省", "Guizhou"},
    {53, "云南省", "Yunnan"},
    {54, "西藏自治区", "Tibet"},
    // Shaanxi keeps its double a, which tells it from its neighbour Shanxi (14).
    {61, "陕西省", "Shaanxi"},
    {62, "甘肃省", "Gansu"},
    {63, "青海省", "Qinghai"},
    {64, "宁夏回族自治区", "Ningxia"},
    {65, "新疆维吾尔自治区", "Xinjiang"},
}};

// An area's names: Simplified in the characters of the mainland, English as the places and
// Taiwan's government write them (the older spellings kept: Taipei, Keelung, Kaohsiung, Hsinchu).
struct TaiwanAreaNames {
  char letter;
  std::string_view simplified;
  std::string_view english;
};

// All 26 area letters in alphabetical order, row for row beside TaiwanAreaTable. The names are of
// the areas as the letters were given out; several counties have since become cities.
inline constexpr std::array<TaiwanAreaNames, 26> TaiwanAreaNamesTable{{
    {'A', "台北市", "Taipei City"},      {'B', "台中市", "Taichung City"},
    {'C', "基隆市", "Keelung City"},     {'D', "台南市", "Tainan City"},
    {'E', "高雄市", "Kaohsiung City"},   {'F', "台北县", "Taipei County"},
    {'G', "宜兰县", "Yilan County"},     {'H', "桃园县", "Taoyuan County"},
    {'I', "嘉义市", "Chiayi City"},      {'J', "新竹县", "Hsinchu County"},
    {'K', "苗栗县", "Miaoli County"},    {'L', "台中县", "Taichung County"},
    {'M', "南投县", "Nantou County"},    {'N', "彰化县", "Changhua County"},
    {'O', "新竹市", "Hsinchu City"},     {'P', "云林县", "Yunlin County"},
    {'Q', "嘉义县", "Chiayi County"},    {'R', "台南县", "Tainan County"},
    {'S', "高雄县", "Kaohsiung County"}, {'T', "屏东县", "Pingtung County"},
    {'U', "花莲县", "Hualien County"},   {'V', "台东县", "Taitung County"},
    {'W', "金门县", "Kinmen County"},    {'X', "澎湖县", "Penghu County"},
    {'Y', "阳明山", "Yangmingshan"},     {'Z', "连江县", "Lienchiang County"},
}};

// The row of `letter`, or nullptr for a byte that is not an upper-case ASCII letter.
constexpr const TaiwanAreaNames* FindTaiwanAreaNames(char letter) {
  if (letter < 'A' || letter > 'Z') return nullptr;
  return &TaiwanAreaNamesTable[static_cast<std::size_t>(letter - 'A')];
}

static_assert([] {
  for (std::size_t i = 0; i < TaiwanAreaNamesTable.size(); ++i) {
    if (TaiwanAreaNamesTable[i].letter != static_cast<char>('A' + i)) return false;
  }
  return true;
}());

// An area as it is today: the letters were given out to the areas of their time, and since then
// 陽明山 has become part of 台北市 (1974), 台北縣 has become 新北市 and 台中縣, 台南縣 and 高雄縣
// have joined their cities (2010), and 桃園縣 has become 桃園市 (2014). Today's rules name an area
// on a resident certificate of the 2021 form by its name today, and on the forms given out before
// by its name then with today's after it; the classic rules keep the names of then.
struct TaiwanAreaToday {
  char letter;
  std::string_view traditional;  // today's name
  std::string_view simplified;
  std::string_view english;
  std::string_view then_traditional;  // the name then, with today's where it has changed
  std::string_view then_simplified;
  std::string_view then_english;
};

// All 26 area letters in alphabetical order, row for row beside TaiwanAreaTable.
inline constexpr std::array<TaiwanAreaToday, 26> TaiwanAreaTodayTable{{
    {'A', "台北市", "台北市", "Taipei City", "台北市", "台北市", "Taipei City"},
    {'B', "台中市", "台中市", "Taichung City", "台中市", "台中市", "Taichung City"},
    {'C', "基隆市", "基隆市", "Keelung City", "基隆市", "基隆市", "Keelung City"},
    {'D', "台南市", "台南市", "Tainan City", "台南市", "台南市", "Tainan City"},
    {'E', "高雄市", "高雄市", "Kaohsiung City", "高雄市", "高雄市", "Kaohsiung City"},
    {'F', "新北市", "新北市", "New Taipei City", "台北縣（今新北市）", "台北县（今新北市）",
     "Taipei County (now New Taipei City)"},
    {'G', "宜蘭縣", "宜兰县", "Yilan County", "宜蘭縣", "宜兰县", "Yilan County"},
    {'H', "桃園市", "桃园市", "Taoyuan City", "桃園縣（今桃園市）", "桃园县（今桃园市）",
     "Taoyuan County (now Taoyuan City)"},
    {'I', "嘉義市", "嘉义市", "Chiayi City", "嘉義市", "嘉义市", "Chiayi City"},
    {'J', "新竹縣", "新竹县", "Hsinchu County", "新竹縣", "新竹县", "Hsinchu County"},
    {'K', "苗栗縣", "苗栗县", "Miaoli County", "苗栗縣", "苗栗县", "Miaoli County"},
    {'L', "台中市", "台中市", "Taichung City", "台中縣（今台中市）", "台中县（今台中市）",
     "Taichung County (now Taichung City)"},
    {'M', "南投縣", "南投县", "Nantou County", "南投縣", "南投县", "Nantou County"},
    {'N', "彰化縣", "彰化县", "Changhua County", "彰化縣", "彰化县", "Changhua County"},
    {'O', "新竹市", "新竹市", "Hsinchu City", "新竹市", "新竹市", "Hsinchu City"},
    {'P', "雲林縣", "云林县", "Yunlin County", "雲林縣", "云林县", "Yunlin County"},
    {'Q', "嘉義縣", "嘉义县", "Chiayi County", "嘉義縣", "嘉义县", "Chiayi County"},
    {'R', "台南市", "台南市", "Tainan City", "台南縣（今台南市）", "台南县（今台南市）",
     "Tainan County (now Tainan City)"},
    {'S', "高雄市", "高雄市", "Kaohsiung City", "高雄縣（今高雄市）", "高雄县（今高雄市）",
     "Kaohsiung County (now Kaohsiung City)"},
    {'T', "屏東縣", "屏东县", "Pingtung County", "屏東縣", "屏东县", "Pingtung County"},
    {'U', "花蓮縣", "花莲县", "Hualien County", "花蓮縣", "花莲县", "Hualien County"},
    {'V', "台東縣", "台东县", "Taitung County", "台東縣", "台东县", "Taitung County"},
    {'W', "金門縣", "金门县", "Kinmen County", "金門縣", "金门县", "Kinmen County"},
    {'X', "澎湖縣", "澎湖县", "Penghu County", "澎湖縣", "澎湖县", "Penghu County"},
    {'Y', "台北市", "台北市", "Taipei City", "陽明山（今台北市）", "阳明山（今台北市）",
     "Yangmingshan (now Taipei City)"},
    {'Z', "連江縣", "连江县", "Lienchiang County", "連江縣", "连江县", "Lienchiang County"},
}};

static_assert([] {
  for (std::size_t i = 0; i < TaiwanAreaTodayTable.size(); ++i) {
    if (TaiwanAreaTodayTable[i].letter != static_cast<char>('A' + i)) return false;
  }
  return true;
}());

// The holders of a mainland residence permit (港澳台居民居住證) by its region code. English names
// one holder, after the gender: "of a male Hong Kong resident". Macao is spelt as the region's
// own government and ISO 3166 spell it.
struct PermitHolderNames {
  int region_code;
  std::string_view traditional;
  std::string_view simplified;
  std::string_view english;
};

inline constexpr std::array<PermitHolderNames, 3> PermitHolderNamesTable{{
    {810000, "香港居民", "香港居民", "Hong Kong resident"},
    {820000, "澳門居民", "澳门居民", "Macao resident"},
    {830000, "台灣居民", "台湾居民", "Taiwan resident"},
}};

// A category of Taiwan's resident certificates of the 2021 form (the third character). English
// names one holder and takes "a" in front: "of a male holder, a foreign national or stateless
// person, living in Taipei City".
struct ResidentCategoryNames {
  std::string_view traditional;
  std::string_view simplified;
  std::string_view english;
};

// In the order of ResidentCategory: digits 0 to 6, 7, 8 and 9.
inline constexpr std::array<ResidentCategoryNames, 4> ResidentCategoryNamesTable{{
    {"外國人或無國籍人士", "外国人或无国籍人士", "foreign national or stateless person"},
    {"無戶籍國民", "无户籍国民", "national without household registration"},
    {"香港或澳門居民", "香港或澳门居民", "Hong Kong or Macao resident"},
    {"大陸地區人民", "大陆居民", "person from mainland China"},
}};

}  // namespace quenlor
