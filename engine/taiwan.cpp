#include "engine/taiwan.h"

#include "engine/number_text.h"
#include "tables/taiwan_area_table.h"

#include <array>

namespace quenlor {
namespace {

// Weights of the area code's tens and units digits, then of positions 2 to 9.
constexpr std::array<int, 10> kWeights = {1, 9, 8, 7, 6, 5, 4, 3, 2, 1};

constexpr std::string_view kClosing = "才是正確的台灣身分證字號。";

}  // namespace

char CalcTaiwanCheck(std::string_view number) {
  const int code = FindTaiwanArea(number[0])->code;
  int sum = kWeights[0] * (code / 10) + kWeights[1] * (code % 10);
  for (std::size_t p = 2; p <= 9; ++p) sum += kWeights[p] * DigitAt(number, p);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

char* WriteTaiwan(std::string_view number, const Judging& /*judging*/, char* out,
                  VerdictFacts& facts) {
  facts.kind = NumberKind::kTaiwan;
  char* const start = out;
  if (!CharsInRange(number, 1, 1, 'A', 'Z')) out = Put(out, "第一碼應該是英文字母，");
  if (!CharsInRange(number, 2, 2, '1', '2')) out = Put(out, "第二碼應該是男性(1)或女性(2)，");
  if (!DigitsAt(number, 3, 9)) out = Put(out, "第3-9碼應該是數字(0)~(9)，");
  // The check digit is judged only once everything it is computed from is well-formed.
  if (out == start) {
    const char check = CalcTaiwanCheck(number);
    if (number[9] != check) out = PutWrongCheckFault(out, check, facts);
  }
  if (out != start) return Put(out, kClosing);

  const bool male = number[1] == '1';
  facts.valid = true;
  facts.gender = male ? Gender::kMale : Gender::kFemale;
  facts.birthplace = FindTaiwanArea(number[0])->name;
  out = Put(Put(PutQuotedNumber(out, number), "是出生地在「"), facts.birthplace);
  return Put(out, male ? "」的「男性」台灣身分證字號。" : "」的「女性」台灣身分證字號。");
}

std::string VerifyTaiwan(std::string_view number) {
  return VerdictText([&](char* out, VerdictFacts& facts) {
    return WriteTaiwan(number, Judging{TodayDate()}, out, facts);
  });
}

}  // namespace quenlor
