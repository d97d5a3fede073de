#include "engine/taiwan.h"

#include "engine/number_text.h"
#include "tables/taiwan_area_table.h"

#include <array>
#include <cstring>

namespace quenlor {
namespace {

// Weights of the area code's tens and units digits, of position 2, then of positions 3 to 9.
constexpr std::array<int, 2> kCodeWeights = {1, 9};
constexpr int kSecondWeight = 8;
constexpr std::array<int, 7> kWeights = {7, 6, 5, 4, 3, 2, 1};

constexpr std::string_view kClosing = "才是正確的台灣身分證字號。";

// Every area's name is three characters, nine bytes, so it is copied with fixed moves.
constexpr std::size_t kAreaNameSize = 9;
static_assert([] {
  for (const TaiwanArea& area : TaiwanAreaTable) {
    if (area.name.size() != kAreaNameSize) return false;
  }
  return true;
}());

// The end of a success sentence, for men and for women: texts of one length.
constexpr std::string_view kMaleEnd = "」的「男性」台灣身分證字號。";
constexpr std::string_view kFemaleEnd = "」的「女性」台灣身分證字號。";
static_assert(kMaleEnd.size() == kFemaleEnd.size());

}  // namespace

char TaiwanCheckDigit(int area_code, int second, std::string_view number) {
  const int sum = kCodeWeights[0] * (area_code / 10) + kCodeWeights[1] * (area_code % 10) +
                  kSecondWeight * second + WeightedDigitSum(number, 3, kWeights);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

char CalcTaiwanCheck(std::string_view number) {
  return TaiwanCheckDigit(FindTaiwanArea(number[0])->code, DigitAt(number, 2), number);
}

char* PutTaiwanFaults(std::string_view number, bool test_gender, char (*check)(std::string_view),
                      char* out, VerdictFacts& facts) {
  char* const start = out;
  if (!CharsInRange(number, 1, 1, 'A', 'Z')) out = Put(out, "第一碼應該是英文字母，");
  if (test_gender && !CharsInRange(number, 2, 2, '1', '2')) {
    out = Put(out, "第二碼應該是男性(1)或女性(2)，");
  }
  if (!DigitsAt(number, 3, 9)) out = Put(out, "第3-9碼應該是數字(0)~(9)，");
  // The check digit is judged only once everything it is computed from is well-formed.
  if (out == start) {
    const char expected = check(number);
    if (number[9] != expected) out = PutWrongCheckFault(out, expected, facts);
  }
  return out;
}

char* WriteTaiwan(std::string_view number, const Judging& /*judging*/, char* out,
                  VerdictFacts& facts) {
  facts.kind = NumberKind::kTaiwan;
  if (char* const end = PutTaiwanFaults(number, true, CalcTaiwanCheck, out, facts); end != out) {
    return Put(end, kClosing);
  }

  const bool male = number[1] == '1';
  facts.valid = true;
  facts.gender = male ? Gender::kMale : Gender::kFemale;
  facts.birthplace = FindTaiwanArea(number[0])->name;
  out = Put(PutQuotedNumber<10>(out, number), "是出生地在「");
  std::memcpy(out, facts.birthplace.data(), kAreaNameSize);
  std::memcpy(out + kAreaNameSize, (male ? kMaleEnd : kFemaleEnd).data(), kMaleEnd.size());
  return out + kAreaNameSize + kMaleEnd.size();
}

std::string VerifyTaiwan(std::string_view number) {
  return VerdictText([&](char* out, VerdictFacts& facts) {
    return WriteTaiwan(number, Judging{TodayDate()}, out, facts);
  });
}

}  // namespace quenlor
