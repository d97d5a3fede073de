#include "engine/korea.h"

#include "engine/birth_date.h"
#include "engine/number_text.h"

#include <array>

namespace quenlor {
namespace {

// Weights of positions 1 to 12; the check digit at 13 has none.
constexpr std::array<int, 12> kWeights = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};

constexpr std::string_view kClosing = "才是正確的韓國身分證字號。";

}  // namespace

char CalcKoreaCheck(std::string_view number) {
  int sum = 0;
  for (std::size_t p = 1; p <= kWeights.size() && p <= number.size(); ++p) {
    sum += kWeights[p - 1] * DigitAt(number, p);
  }
  // Kept in 0 to 10 even for bytes below "0", which a caller should not pass.
  const int r = (sum % 11 + 11) % 11;
  return static_cast<char>('0' + (11 - r) % 10);
}

char* WriteKorea(std::string_view number, const Judging& judging, char* out, VerdictFacts& facts) {
  facts.kind = NumberKind::kKorea;
  // Without twelve digits there is neither a date nor a gender to read.
  if (!DigitsAt(number, 1, 12)) return Put(Put(out, "第1-12碼應該是數字(0)~(9)，"), kClosing);

  char* const start = out;
  const BirthDate date{WidenYear(DecimalAt(number, 1, 2), judging.today), DecimalAt(number, 3, 4),
                       DecimalAt(number, 5, 6)};
  if (!DateExists(date.year, date.month, date.day)) {
    out = Put(out, "第1-6碼的出生日期應該是正確的日期格式，");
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
  out = Put(PutQuotedNumber(out, number), "是一位於");
  out = WriteBirthDate(date.year, date.month, date.day, judging.today, out);
  return Put(out, male ? "出生的韓國「男性」身分證字號。" : "出生的韓國「女性」身分證字號。");
}

std::string VerifyKorea(std::string_view number) {
  return VerdictText([&](char* out, VerdictFacts& facts) {
    return WriteKorea(number, Judging{TodayDate()}, out, facts);
  });
}

}  // namespace quenlor
