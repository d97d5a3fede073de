#include "engine/china.h"

#include "engine/birth_date.h"
#include "engine/china_place.h"
#include "engine/number_text.h"

#include <array>

namespace quenlor {
namespace {

// 2^(18 - p) mod 11 for positions p = 1 to 17.
constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};

// The check character by the weighted sum modulo 11: (12 - r) mod 11, with 10 written X.
constexpr std::string_view kCheckByRemainder = "10X98765432";

constexpr std::string_view kClosing = "才是正確的中國身分證字號。";

}  // namespace

char CalcChinaCheck(std::string_view number) {
  int sum = 0;
  for (std::size_t p = 1; p <= kWeights.size(); ++p) sum += kWeights[p - 1] * DigitAt(number, p);
  return kCheckByRemainder[sum % 11];
}

char* PutChinaHolder(std::string_view number, const BirthDate& date, int gender_digit,
                     const Judging& judging, char* out, VerdictFacts& facts) {
  const bool male = gender_digit % 2 == 1;
  const std::string_view place = ChinaBirthPlace(DecimalAt(number, 1, 6));
  facts.gender = male ? Gender::kMale : Gender::kFemale;
  facts.birth_date = date;
  // The facts name the place without its corner brackets, three bytes each in UTF-8.
  facts.birthplace = place.substr(3, place.size() - 6);
  out = Put(out, "是一位於");
  out = WriteBirthDate(date.year, date.month, date.day, judging.today, out);
  out = Put(Put(out, "出生在"), place);
  return Put(out, male ? "的中國「男性」" : "的中國「女性」");
}

char* WriteChina18(std::string_view number, const Judging& judging, char* out,
                   VerdictFacts& facts) {
  facts.kind = NumberKind::kChina;
  // The tests stop at the first fault, so the verdict names at most one.
  if (!DigitsAt(number, 1, 17)) return Put(Put(out, "第1-17碼應該是數字(0)~(9)，"), kClosing);

  // A year below 100 is refused as read: it would pass for a two-digit year.
  const BirthDate date{DecimalAt(number, 7, 10), DecimalAt(number, 11, 12),
                       DecimalAt(number, 13, 14)};
  if (date.year < 100 || !DateExists(date.year, date.month, date.day)) {
    return Put(Put(out, "第7-14碼的出生日期應該是正確的日期格式，"), kClosing);
  }

  const char check = CalcChinaCheck(number);
  if (number[17] != check) return Put(PutWrongCheckFault(out, check, facts), kClosing);

  facts.valid = true;
  out = PutQuotedNumber(out, number);
  out = PutChinaHolder(number, date, DigitAt(number, 17), judging, out, facts);
  return Put(out, "身分證字號。");
}

std::string VerifyChina18(std::string_view number) {
  return VerdictText([&](char* out, VerdictFacts& facts) {
    return WriteChina18(number, Judging{TodayDate()}, out, facts);
  });
}

}  // namespace quenlor
