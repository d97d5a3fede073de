#include "engine/korea.h"

#include "engine/birth_date.h"
#include "engine/number_text.h"

#include <array>
#include <cstring>

namespace quenlor {
namespace {

// Weights of positions 1 to 12; the check digit at 13 has none.
constexpr std::array<int, 12> kWeights = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};

constexpr std::string_view kClosing = "才是正確的韓國身分證字號。";

// The end of a success sentence, for men and for women: texts of one length.
constexpr std::string_view kMaleEnd = "出生的韓國「男性」身分證字號。";
constexpr std::string_view kFemaleEnd = "出生的韓國「女性」身分證字號。";
static_assert(kMaleEnd.size() == kFemaleEnd.size());

// By today's rules the seventh digit gives the century of birth and the gender, and tells foreign
// residents' numbers from citizens'.
struct SeventhDigit {
  int century;
  bool male;
  bool foreigner;
};

constexpr std::array<SeventhDigit, 10> kSeventhDigits = {{
    {1800, false, false},  // 0
    {1900, true, false},   // 1
    {1900, false, false},  // 2
    {2000, true, false},   // 3
    {2000, false, false},  // 4
    {1900, true, true},    // 5
    {1900, false, true},   // 6
    {2000, true, true},    // 7
    {2000, false, true},   // 8
    {1800, true, false},   // 9
}};

constexpr std::string_view kDateFault = "第1-6碼的出生日期應該是正確的日期格式，";

// The verdict by today's rules, for a number whose first twelve characters are digits.
char* WriteKoreaByCurrentRules(std::string_view number, const Judging& judging, char* out,
                               VerdictFacts& facts) {
  const SeventhDigit& seventh = kSeventhDigits[static_cast<std::size_t>(DigitAt(number, 7))];
  const BirthDate date{seventh.century + DecimalAt(number, 1, 2), DecimalAt(number, 3, 4),
                       DecimalAt(number, 5, 6)};
  if (!DateExists(date.year, date.month, date.day)) return Put(Put(out, kDateFault), kClosing);
  // Numbers issued since October 2020 end in a digit that is no check digit; anything but a digit
  // is a fault as ever.
  const char check = CalcKoreaCheck(number);
  const bool check_matches = number[12] == check;
  if (!check_matches && !DigitsAt(number, 13, 13)) {
    return Put(PutWrongCheckFault(out, check, facts), kClosing);
  }

  facts.valid = true;
  facts.gender = seventh.male ? Gender::kMale : Gender::kFemale;
  facts.birth_date = date;
  facts.foreigner = seventh.foreigner;
  facts.check_digit = check_matches ? CheckDigit::kValid : CheckDigit::kAbsentOrWrong;
  if (!check_matches) facts.expected_check = check;
  out = Put(PutQuotedNumber<13>(out, number), "是一位於");
  out = WriteBirthDate(date.year, date.month, date.day, judging.today, out);
  out = Put(out, seventh.male ? "出生的韓國「男性」" : "出生的韓國「女性」");
  out = Put(out, seventh.foreigner ? "外國人登錄號碼" : "身分證字號");
  if (!check_matches) {
    out = Put(Put(Put(out, "(最後一碼不是檢查碼("), check),
              ")，只有 2020 年 10 月起核發的號碼可以如此)");
  }
  return Put(out, "。");
}

}  // namespace

char CalcKoreaCheck(std::string_view number) {
  const int sum = WeightedDigitSum(number, 1, kWeights);
  // Kept in 0 to 10 even for bytes below "0", which a caller should not pass.
  const int r = (sum % 11 + 11) % 11;
  return static_cast<char>('0' + (11 - r) % 10);
}

char* WriteKorea(std::string_view number, const Judging& judging, char* out, VerdictFacts& facts) {
  facts.kind = NumberKind::kKorea;
  // Without twelve digits there is neither a date nor a gender to read.
  if (!DigitsAt(number, 1, 12)) return Put(Put(out, "第1-12碼應該是數字(0)~(9)，"), kClosing);
  if (judging.rules == Rules::kCurrent)
    return WriteKoreaByCurrentRules(number, judging, out, facts);

  char* const start = out;
  const BirthDate date{WidenYear(DecimalAt(number, 1, 2), judging.today), DecimalAt(number, 3, 4),
                       DecimalAt(number, 5, 6)};
  if (!DateExists(date.year, date.month, date.day)) {
    out = Put(out, kDateFault);
  }
  // The gender digit is judged whatever the date gave, so both faults can be told at once.
  const char gender_digit = number[6];
  if (gender_digit != '1' && gender_digit != '2') out = Put(out, "第7碼應該是男性(1)或女性(2)，");
  // The check digit is judged only once the date and gender are sound.
  if (out == start) {
    const char check = CalcKoreaCheck(number);
    if (number[12] != check) out = PutWrongCheckFault(out, check, facts);
  }
  if (out != start) return Put(out, kClosing);

  const bool male = gender_digit == '1';
  facts.valid = true;
  facts.gender = male ? Gender::kMale : Gender::kFemale;
  facts.birth_date = date;
  out = Put(PutQuotedNumber<13>(out, number), "是一位於");
  out = WriteBirthDate(date.year, date.month, date.day, judging.today, out);
  std::memcpy(out, (male ? kMaleEnd : kFemaleEnd).data(), kMaleEnd.size());
  return out + kMaleEnd.size();
}

std::string VerifyKorea(std::string_view number) {
  return VerdictText([&](char* out, VerdictFacts& facts) {
    return WriteKorea(number, Judging{TodayDate()}, out, facts);
  });
}

}  // namespace quenlor
