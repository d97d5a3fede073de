#include "engine/china.h"

#include "engine/birth_date.h"
#include "engine/china_place.h"
#include "engine/number_text.h"

#include <array>
#include <cstring>

namespace quenlor {
namespace {

// 2^(18 - p) mod 11 for positions p = 1 to 17.
constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};

// The check character by the weighted sum modulo 11: (12 - r) mod 11, with 10 written X.
constexpr std::string_view kCheckByRemainder = "10X98765432";

constexpr std::string_view kClosing = "才是正確的中國身分證字號。";

// What follows the birthplace, for men and for women: texts of one length.
constexpr std::string_view kMale = "的中國「男性」";
constexpr std::string_view kFemale = "的中國「女性」";
static_assert(kMale.size() == kFemale.size());

// By today's rules, the region codes of the residence permits issued to residents of Hong Kong,
// Macao and Taiwan (港澳台居民居住證), with the words that stand for the holder's place.
struct Permit {
  int region_code;
  std::string_view quoted;
};

constexpr std::array<Permit, 3> kPermits = {{
    {810000, "「香港居民」"},
    {820000, "「澳門居民」"},
    {830000, "「台灣居民」"},
}};

const Permit* FindPermit(int region_code) {
  for (const Permit& permit : kPermits) {
    if (permit.region_code == region_code) return &permit;
  }
  return nullptr;
}

// The success sentence of a residence permit after the number.
char* PutPermitHolder(const Permit& permit, const BirthDate& date, int gender_digit,
                      const Judging& judging, char* out, VerdictFacts& facts) {
  const bool male = gender_digit % 2 == 1;
  facts.gender = male ? Gender::kMale : Gender::kFemale;
  facts.birth_date = date;
  facts.birthplace = permit.quoted.substr(3, permit.quoted.size() - 6);
  facts.permit = true;
  out = Put(out, "是一位於");
  out = WriteBirthDate(date.year, date.month, date.day, judging.today, out);
  out = Put(Put(Put(out, "出生的"), permit.quoted), male ? kMale : kFemale);
  return Put(out, "港澳台居民居住證號碼。");
}

}  // namespace

char CalcChinaCheck(std::string_view number) {
  return kCheckByRemainder[static_cast<std::size_t>(WeightedDigitSum(number, 1, kWeights) % 11)];
}

char* PutChinaHolder(std::string_view number, const BirthDate& date, int gender_digit,
                     const Judging& judging, char* out, VerdictFacts& facts) {
  const bool male = gender_digit % 2 == 1;
  const PlaceText place = ChinaBirthPlaceSlot(DecimalAt(number, 1, 6));
  facts.gender = male ? Gender::kMale : Gender::kFemale;
  facts.birth_date = date;
  // The facts name the place without its corner brackets, three bytes each in UTF-8.
  facts.birthplace = place.view().substr(3, place.size - 6);
  out = Put(out, "是一位於");
  out = WriteBirthDate(date.year, date.month, date.day, judging.today, out);
  out = Put(Put(out, "出生在"), place);
  std::memcpy(out, (male ? kMale : kFemale).data(), kMale.size());
  return out + kMale.size();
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
  out = PutQuotedNumber<18>(out, number);
  if (judging.rules == Rules::kCurrent) {
    if (const Permit* permit = FindPermit(DecimalAt(number, 1, 6))) {
      return PutPermitHolder(*permit, date, DigitAt(number, 17), judging, out, facts);
    }
  }
  out = PutChinaHolder(number, date, DigitAt(number, 17), judging, out, facts);
  return Put(out, "身分證字號。");
}

std::string VerifyChina18(std::string_view number) {
  return VerdictText([&](char* out, VerdictFacts& facts) {
    return WriteChina18(number, Judging{TodayDate()}, out, facts);
  });
}

}  // namespace quenlor
