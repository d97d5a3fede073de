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

std::string VerifyKorea(std::string_view number) {
  // Without twelve digits there is neither a date nor a gender to read.
  if (!DigitsAt(number, 1, 12)) return FaultVerdict("第1-12碼應該是數字(0)~(9)，", kClosing);

  std::string faults;
  const std::string date =
      BirthDateText(DecimalAt(number, 1, 2), DecimalAt(number, 3, 4), DecimalAt(number, 5, 6));
  if (date.empty()) faults += "第1-6碼的出生日期應該是正確的日期格式，";

  // The gender digit is judged whatever the date gave, so both faults can be told at once.
  const char* gender = nullptr;
  if (number[6] == '1') {
    gender = "「男性」";
  } else if (number[6] == '2') {
    gender = "「女性」";
  } else {
    faults += "第7碼應該是男性(1)或女性(2)，";
  }

  // The check digit is judged only once the date and gender are sound.
  if (faults.empty()) {
    const char check = CalcKoreaCheck(number);
    if (number[12] != check) faults += WrongCheckFault(check);
  }
  if (!faults.empty()) return FaultVerdict(faults, kClosing);

  std::string verdict = "「";
  verdict += number;
  verdict += "」是一位於";
  verdict += date;
  verdict += "出生的韓國";
  verdict += gender;
  verdict += "身分證字號。";
  return verdict;
}

}  // namespace quenlor
