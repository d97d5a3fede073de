#include "engine/taiwan_resident.h"

#include "engine/number_text.h"
#include "engine/taiwan.h"
#include "tables/taiwan_area_table.h"

#include <array>

namespace quenlor {
namespace {

// The first day of the 2021 form and the last of the older one.
constexpr int kFirstDayOf2021Form = 20210102;
constexpr int kLastDayOfLegacyForm = 20311231;

constexpr std::string_view kClosing = "才是正確的台灣外來人口統一證號。";

// The category of the third digit of a number of the 2021 form, and its words.
struct Category {
  ResidentCategory category;
  std::string_view words;
};

constexpr std::array<Category, 10> kCategories = {{
    {ResidentCategory::kForeignOrStateless, "「外國人或無國籍人士」"},
    {ResidentCategory::kForeignOrStateless, "「外國人或無國籍人士」"},
    {ResidentCategory::kForeignOrStateless, "「外國人或無國籍人士」"},
    {ResidentCategory::kForeignOrStateless, "「外國人或無國籍人士」"},
    {ResidentCategory::kForeignOrStateless, "「外國人或無國籍人士」"},
    {ResidentCategory::kForeignOrStateless, "「外國人或無國籍人士」"},
    {ResidentCategory::kForeignOrStateless, "「外國人或無國籍人士」"},
    {ResidentCategory::kNationalWithoutHousehold, "「無戶籍國民」"},
    {ResidentCategory::kHongKongOrMacao, "「香港或澳門居民」"},
    {ResidentCategory::kMainland, "「大陸地區人民」"},
}};

bool IsLegacyLetter(char c) {
  return c >= 'A' && c <= 'D';
}

}  // namespace

bool IsTaiwanResidentNumber(std::string_view number, const Judging& judging) {
  if (judging.rules != Rules::kCurrent) return false;
  const char second = number[1];
  if (second == '8' || second == '9') return judging.today.date_number >= kFirstDayOf2021Form;
  return IsLegacyLetter(second) && judging.today.date_number <= kLastDayOfLegacyForm;
}

char CalcTaiwanResidentCheck(std::string_view number) {
  const char second = number[1];
  // The older form's letter counts by the units digit of its own area code.
  const int second_value =
      IsLegacyLetter(second) ? FindTaiwanArea(second)->code % 10 : DigitAt(number, 2);
  return TaiwanCheckDigit(FindTaiwanArea(number[0])->code, second_value, number);
}

char* WriteTaiwanResident(std::string_view number, const Judging& /*judging*/, char* out,
                          VerdictFacts& facts) {
  facts.kind = NumberKind::kTaiwanResident;
  const bool legacy = IsLegacyLetter(number[1]);
  facts.resident_form = legacy ? ResidentForm::kLegacy : ResidentForm::k2021;
  // The second character chose this writer, so it is sound; the others are tested as an
  // identity card's are.
  if (char* const end = PutTaiwanFaults(number, false, CalcTaiwanResidentCheck, out, facts);
      end != out) {
    return Put(end, kClosing);
  }

  // A and C are men, B and D women; 8 men, 9 women.
  const bool male = legacy ? (number[1] == 'A' || number[1] == 'C') : number[1] == '8';
  facts.valid = true;
  facts.gender = male ? Gender::kMale : Gender::kFemale;
  facts.area = FindTaiwanArea(number[0])->name;
  out = Put(PutQuotedNumber<10>(out, number), "是居留地在「");
  out = Put(Put(out, facts.area), male ? "」的「男性」" : "」的「女性」");
  if (legacy) return Put(out, "台灣舊式外來人口統一證號。");
  const Category& category = kCategories[static_cast<std::size_t>(DigitAt(number, 3))];
  facts.category = category.category;
  return Put(Put(out, category.words), "台灣外來人口統一證號。");
}

char* WriteTenCharacters(std::string_view number, const Judging& judging, char* out,
                         VerdictFacts& facts) {
  if (IsTaiwanResidentNumber(number, judging)) {
    return WriteTaiwanResident(number, judging, out, facts);
  }
  return WriteTaiwan(number, judging, out, facts);
}

}  // namespace quenlor
