// The names that the Simplified Chinese, English and Korean verdicts use for places and holders:
// the mainland's provinces, Taiwan's areas, the holders of the mainland's residence permits and the
// categories of Taiwan's resident certificates. The mainland's counties have their Simplified and
// English names in the county table itself (ChinaCounty::simplified, ChinaCounty::english); in
// English a county's name comes before its province's English name. Korean names the provinces,
// Taiwan's areas and the holders in Hangul, in the forms Korean writing has settled on (the
// National Institute of Korean Language's transcription of Chinese names, 베이징시, 광둥성,
// 타이베이시), and the mainland's counties in their own Simplified characters after the province.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quenlor {

// A province's names: Simplified as GB/T 2260 writes them, English as a writer uses them in
// "born in Guangdong", without "Province", "Municipality" or "Autonomous Region"; Korean with the
// kind of division, as Korean writes it (광둥성, 베이징시, 신장 위구르 자치구). Korean spells
// 山西 and 陝西 alike, 산시성, and so adds their characters to tell them apart.
struct ChinaProvinceNames {
  std::int16_t code;
  std::string_view simplified;
  std::string_view english;
  std::string_view korean;
};

// The 31 provinces in ascending order of code, row for row beside ChinaProvinceTable.
inline constexpr std::array<ChinaProvinceNames, 31> ChinaProvinceNamesTable{{
    {11, "北京市", "Beijing", "베이징시"},
    {12, "天津市", "Tianjin", "톈진시"},
    {13, "河北省", "Hebei", "허베이성"},
    {14, "山西省", "Shanxi", "산시성(山西省)"},
    {15, "内蒙古自治区", "Inner Mongolia", "네이멍구 자치구"},
    {21, "辽宁省", "Liaoning", "랴오닝성"},
    {22, "吉林省", "Jilin", "지린성"},
    {23, "黑龙江省", "Heilongjiang", "헤이룽장성"},
    {31, "上海市", "Shanghai", "상하이시"},
    {32, "江苏省", "Jiangsu", "장쑤성"},
    {33, "浙江省", "Zhejiang", "저장성"},
    {34, "安徽省", "Anhui", "안후이성"},
    {35, "福建省", "Fujian", "푸젠성"},
    {36, "江西省", "Jiangxi", "장시성"},
    {37, "山东省", "Shandong", "산둥성"},
    {41, "河南省", "Henan", "허난성"},
    {42, "湖北省", "Hubei", "후베이성"},
    {43, "湖南省", "Hunan", "후난성"},
    {44, "广东省", "Guangdong", "광둥성"},
    {45, "广西壮族自治区", "Guangxi", "광시 좡족 자치구"},
    {46, "海南省", "Hainan", "하이난성"},
    {50, "重庆市", "Chongqing", "충칭시"},
    {51, "四川省", "Sichuan", "쓰촨성"},
    {52, "贵州省", "Guizhou", "구이저우성"},
    {53, "云南省", "Yunnan", "윈난성"},
    {54, "西藏自治区", "Tibet", "시짱 자치구"},
    // Shaanxi keeps its double a, which tells it from its neighbour Shanxi (14).
    {61, "陕西省", "Shaanxi", "산시성(陝西省)"},
    {62, "甘肃省", "Gansu", "간쑤성"},
    {63, "青海省", "Qinghai", "칭하이성"},
    {64, "宁夏回族自治区", "Ningxia", "닝샤 후이족 자치구"},
    {65, "新疆维吾尔自治区", "Xinjiang", "신장 위구르 자치구"},
}};

// An area's names: Simplified in the characters of the mainland, English as the places and
// Taiwan's government write them (the older spellings kept: Taipei, Keelung, Kaohsiung, Hsinchu),
// Korean in Hangul by the Mandarin reading (타이베이시, 가오슝시, 지룽시, 진먼현).
struct TaiwanAreaNames {
  char letter;
  std::string_view simplified;
  std::string_view english;
  std::string_view korean;
};

// All 26 area letters in alphabetical order, row for row beside TaiwanAreaTable. The names are of
// the areas as the letters were given out; several counties have since become cities.
inline constexpr std::array<TaiwanAreaNames, 26> TaiwanAreaNamesTable{{
    {'A', "台北市", "Taipei City", "타이베이시"},
    {'B', "台中市", "Taichung City", "타이중시"},
    {'C', "基隆市", "Keelung City", "지룽시"},
    {'D', "台南市", "Tainan City", "타이난시"},
    {'E', "高雄市", "Kaohsiung City", "가오슝시"},
    {'F', "台北县", "Taipei County", "타이베이현"},
    {'G', "宜兰县", "Yilan County", "이란현"},
    {'H', "桃园县", "Taoyuan County", "타오위안현"},
    {'I', "嘉义市", "Chiayi City", "자이시"},
    {'J', "新竹县", "Hsinchu County", "신주현"},
    {'K', "苗栗县", "Miaoli County", "먀오리현"},
    {'L', "台中县", "Taichung County", "타이중현"},
    {'M', "南投县", "Nantou County", "난터우현"},
    {'N', "彰化县", "Changhua County", "장화현"},
    {'O', "新竹市", "Hsinchu City", "신주시"},
    {'P', "云林县", "Yunlin County", "윈린현"},
    {'Q', "嘉义县", "Chiayi County", "자이현"},
    {'R', "台南县", "Tainan County", "타이난현"},
    {'S', "高雄县", "Kaohsiung County", "가오슝현"},
    {'T', "屏东县", "Pingtung County", "핑둥현"},
    {'U', "花莲县", "Hualien County", "화롄현"},
    {'V', "台东县", "Taitung County", "타이둥현"},
    {'W', "金门县", "Kinmen County", "진먼현"},
    {'X', "澎湖县", "Penghu County", "펑후현"},
    {'Y', "阳明山", "Yangmingshan", "양밍산"},
    {'Z', "连江县", "Lienchiang County", "롄장현"},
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
  std::string_view korean;
  std::string_view then_korean;
};

// All 26 area letters in alphabetical order, row for row beside TaiwanAreaTable.
inline constexpr std::array<TaiwanAreaToday, 26> TaiwanAreaTodayTable{{
    {'A', "台北市", "台北市", "Taipei City", "台北市", "台北市", "Taipei City", "타이베이시",
     "타이베이시"},
    {'B', "台中市", "台中市", "Taichung City", "台中市", "台中市", "Taichung City", "타이중시",
     "타이중시"},
    {'C', "基隆市", "基隆市", "Keelung City", "基隆市", "基隆市", "Keelung City", "지룽시",
     "지룽시"},
    {'D', "台南市", "台南市", "Tainan City", "台南市", "台南市", "Tainan City", "타이난시",
     "타이난시"},
    {'E', "高雄市", "高雄市", "Kaohsiung City", "高雄市", "高雄市", "Kaohsiung City", "가오슝시",
     "가오슝시"},
    {'F', "新北市", "新北市", "New Taipei City", "台北縣（今新北市）", "台北县（今新北市）",
     "Taipei County (now New Taipei City)", "신베이시", "타이베이현(지금의 신베이시)"},
    {'G', "宜蘭縣", "宜兰县", "Yilan County", "宜蘭縣", "宜兰县", "Yilan County", "이란현",
     "이란현"},
    {'H', "桃園市", "桃园市", "Taoyuan City", "桃園縣（今桃園市）", "桃园县（今桃园市）",
     "Taoyuan County (now Taoyuan City)", "타오위안시", "타오위안현(지금의 타오위안시)"},
    {'I', "嘉義市", "嘉义市", "Chiayi City", "嘉義市", "嘉义市", "Chiayi City", "자이시", "자이시"},
    {'J', "新竹縣", "新竹县", "Hsinchu County", "新竹縣", "新竹县", "Hsinchu County", "신주현",
     "신주현"},
    {'K', "苗栗縣", "苗栗县", "Miaoli County", "苗栗縣", "苗栗县", "Miaoli County", "먀오리현",
     "먀오리현"},
    {'L', "台中市", "台中市", "Taichung City", "台中縣（今台中市）", "台中县（今台中市）",
     "Taichung County (now Taichung City)", "타이중시", "타이중현(지금의 타이중시)"},
    {'M', "南投縣", "南投县", "Nantou County", "南投縣", "南投县", "Nantou County", "난터우현",
     "난터우현"},
    {'N', "彰化縣", "彰化县", "Changhua County", "彰化縣", "彰化县", "Changhua County", "장화현",
     "장화현"},
    {'O', "新竹市", "新竹市", "Hsinchu City", "新竹市", "新竹市", "Hsinchu City", "신주시",
     "신주시"},
    {'P', "雲林縣", "云林县", "Yunlin County", "雲林縣", "云林县", "Yunlin County", "윈린현",
     "윈린현"},
    {'Q', "嘉義縣", "嘉义县", "Chiayi County", "嘉義縣", "嘉义县", "Chiayi County", "자이현",
     "자이현"},
    {'R', "台南市", "台南市", "Tainan City", "台南縣（今台南市）", "台南县（今台南市）",
     "Tainan County (now Tainan City)", "타이난시", "타이난현(지금의 타이난시)"},
    {'S', "高雄市", "高雄市", "Kaohsiung City", "高雄縣（今高雄市）", "高雄县（今高雄市）",
     "Kaohsiung County (now Kaohsiung City)", "가오슝시", "가오슝현(지금의 가오슝시)"},
    {'T', "屏東縣", "屏东县", "Pingtung County", "屏東縣", "屏东县", "Pingtung County", "핑둥현",
     "핑둥현"},
    {'U', "花蓮縣", "花莲县", "Hualien County", "花蓮縣", "花莲县", "Hualien County", "화롄현",
     "화롄현"},
    {'V', "台東縣", "台东县", "Taitung County", "台東縣", "台东县", "Taitung County", "타이둥현",
     "타이둥현"},
    {'W', "金門縣", "金门县", "Kinmen County", "金門縣", "金门县", "Kinmen County", "진먼현",
     "진먼현"},
    {'X', "澎湖縣", "澎湖县", "Penghu County", "澎湖縣", "澎湖县", "Penghu County", "펑후현",
     "펑후현"},
    {'Y', "台北市", "台北市", "Taipei City", "陽明山（今台北市）", "阳明山（今台北市）",
     "Yangmingshan (now Taipei City)", "타이베이시", "양밍산(지금의 타이베이시)"},
    {'Z', "連江縣", "连江县", "Lienchiang County", "連江縣", "连江县", "Lienchiang County",
     "롄장현", "롄장현"},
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
  std::string_view korean;
};

inline constexpr std::array<PermitHolderNames, 3> PermitHolderNamesTable{{
    {810000, "香港居民", "香港居民", "Hong Kong resident", "홍콩 주민"},
    {820000, "澳門居民", "澳门居民", "Macao resident", "마카오 주민"},
    {830000, "台灣居民", "台湾居民", "Taiwan resident", "대만 주민"},
}};

// A category of Taiwan's resident certificates of the 2021 form (the third character). English
// names one holder and takes "a" in front: "of a male holder, a foreign national or stateless
// person, living in Taipei City".
struct ResidentCategoryNames {
  std::string_view traditional;
  std::string_view simplified;
  std::string_view english;
  std::string_view korean;
};

// In the order of ResidentCategory: digits 0 to 6, 7, 8 and 9.
inline constexpr std::array<ResidentCategoryNames, 4> ResidentCategoryNamesTable{{
    {"外國人或無國籍人士", "外国人或无国籍人士", "foreign national or stateless person",
     "외국인 또는 무국적자"},
    {"無戶籍國民", "无户籍国民", "national without household registration", "무호적 국민"},
    {"香港或澳門居民", "香港或澳门居民", "Hong Kong or Macao resident", "홍콩 또는 마카오 주민"},
    {"大陸地區人民", "大陆居民", "person from mainland China", "중국 대륙 주민"},
}};

}  // namespace quenlor
