#include "engine/kinds/korea.h"

#include "engine/birth_date.h"
#include "engine/make_draws.h"
#include "engine/number_text.h"
#include "engine/random.h"
#include "engine/wording.h"

#include <array>

namespace quenlor {
namespace {

// Weights of positions 1 to 12; the check digit at 13 has none.
// The weights of positions 1 to 12: the rule's one table.
constexpr std::array<int, 12> kWeights = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
// The same for the two words that twelve digits are read as, the second from position 5 and
// counting only its last four.
constexpr std::array<int, 8> kFirstWord = LaneWeights(kWeights, 0);
constexpr std::array<int, 8> kSecondWord = LaneWeights(kWeights, 4, 8);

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

// The first day on which numbers are issued without a check digit (the randomised numbers of
// October 2020): before it a last digit that is not the check digit is a fault, by any rules.
constexpr int kFirstDayWithoutCheckDigit = 20201001;

// Positions 1 to 6, yymmdd, two digits at a time (DigitPairs), of a number whose first twelve
// characters are digits.
std::uint64_t BirthPairs(std::string_view number) {
  return DigitPairs(LoadWord(number.data()) - kZeroDigits);
}

// The judgement by today's rules, for a number whose first twelve characters are digits.
void JudgeKoreaByCurrentRules(std::string_view number, const Judging& judging,
                              Judgement& judgement) {
  const SeventhDigit& seventh = kSeventhDigits[static_cast<std::size_t>(DigitAt(number, 7))];
  const std::uint64_t pairs = BirthPairs(number);
  const BirthDate date{seventh.century + PairAt(pairs, 0), PairAt(pairs, 1), PairAt(pairs, 2)};
  if (!DateExists(date.year, date.month, date.day)) {
    judgement.AddFault(FaultCode::kBirthDate, 1, 6);
    return;
  }
  // Numbers issued since October 2020 end in a digit that is no check digit, so on the days since
  // then any last digit stands; anything but a digit is a fault as ever.
  const char check = CalcKoreaCheck(number);
  const bool check_matches = number[12] == check;
  if (!check_matches &&
      (!DigitsAt(number, 13, 13) || judging.today.date_number < kFirstDayWithoutCheckDigit)) {
    judgement.AddCheckFault(13, check);
    return;
  }

  judgement.valid = true;
  judgement.gender = seventh.male ? Gender::kMale : Gender::kFemale;
  judgement.birth_date = date;
  judgement.remark = BirthRemarkOf(date, judging.today);
  judgement.age = AgeOn(date, judging.today);
  judgement.foreigner = seventh.foreigner;
  judgement.check_digit = check_matches ? CheckDigit::kValid : CheckDigit::kAbsentOrWrong;
  if (!check_matches) judgement.expected_check = check;
}

}  // namespace

char CalcKoreaCheck(std::string_view number) {
  // Twelve digits are read as two words, the second overlapping the first by four digits.
  const int sum = number.size() >= 12
                      ? WeightedSum(LoadWord(number.data()) - kZeroDigits, kFirstWord) +
                            WeightedSum(LoadWord(number.data() + 4) - kZeroDigits, kSecondWord)
                      : WeightedDigitSum(number, 1, kWeights);
  // Kept in 0 to 10 even for bytes below "0", which a caller should not pass.
  const int r = (sum % 11 + 11) % 11;
  return static_cast<char>('0' + (11 - r) % 10);
}

void JudgeKorea(std::string_view number, const Judging& judging, Judgement& judgement) {
  judgement.kind = NumberKind::kKorea;
  // Without twelve digits there is neither a date nor a gender to read.
  if (!DigitsAt(number, 1, 12)) {
    judgement.AddFault(FaultCode::kDigits, 1, 12);
    return;
  }
  if (judging.rules == Rules::kCurrent) {
    JudgeKoreaByCurrentRules(number, judging, judgement);
    return;
  }

  const std::uint64_t pairs = BirthPairs(number);
  const BirthDate date{WidenYear(PairAt(pairs, 0), judging.today), PairAt(pairs, 1),
                       PairAt(pairs, 2)};
  if (!DateExists(date.year, date.month, date.day)) judgement.AddFault(FaultCode::kBirthDate, 1, 6);
  // The gender digit is judged whatever the date gave, so both faults can be told at once.
  const char gender_digit = number[6];
  if (gender_digit != '1' && gender_digit != '2') judgement.AddFault(FaultCode::kGender, 7, 7);
  // The check digit is judged only once the date and gender are sound.
  if (judgement.fault_count != 0) return;
  if (const char check = CalcKoreaCheck(number); number[12] != check) {
    judgement.AddCheckFault(13, check);
    return;
  }

  judgement.valid = true;
  judgement.gender = gender_digit == '1' ? Gender::kMale : Gender::kFemale;
  judgement.birth_date = date;
  judgement.remark = BirthRemarkOf(date, judging.today);
  judgement.age = AgeOn(date, judging.today);
}

std::string VerifyKorea(std::string_view number) {
  return VerdictText(number, JudgeKorea);
}

namespace {

std::string MakeKoreaByClassicRules(const Judging& judging, const MakeRequest& request) {
  if (!request.born && !request.gender) {
    const int year = RandomBelow(100);
    // The leap rule is applied to the two-digit year itself: a multiple of 4 is a leap year as
    // 19yy and as 20yy alike (00 reads as 2000), so the verdict accepts 29 February exactly then.
    const MonthDay date = RandomMonthDay(year);
    std::string number = Padded(year, 2) + Padded(date.month, 2) + Padded(date.day, 2) +
                         RandomDigits(100000, 299999, 6);
    number += CalcKoreaCheck(number);
    return number;
  }
  std::string number;
  if (request.born) {
    const int day = RandomDay(*BirthDays(KoreaBirthYears(judging), judging, request));
    number = Padded(day / 10000 % 100, 2) + Padded(day / 100 % 100, 2) + Padded(day % 100, 2);
  } else {
    const int year = RandomBelow(100);
    const MonthDay date = RandomMonthDay(year);
    number = Padded(year, 2) + Padded(date.month, 2) + Padded(date.day, 2);
  }
  const Gender gender =
      request.gender ? *request.gender : (RandomBelow(2) == 0 ? Gender::kMale : Gender::kFemale);
  number += gender == Gender::kMale ? '1' : '2';
  number += RandomDigits(0, 99999, 5);
  number += CalcKoreaCheck(number);
  return number;
}

std::string MakeKoreaByCurrentRules(const Judging& judging, const MakeRequest& request) {
  const auto [year, date] = RandomBirthDay(KoreaBirthYears(judging), judging, request);
  // The seventh digits of each century: a man's and a woman's, a citizen's and a foreigner's.
  constexpr std::array<std::string_view, 3> kDigits = {"90", "1256", "3478"};
  constexpr std::array<std::string_view, 3> kMen = {"9", "15", "37"};
  constexpr std::array<std::string_view, 3> kWomen = {"0", "26", "48"};
  const auto century = static_cast<std::size_t>(year / 100 - 18);
  const std::string_view digits = !request.gender                   ? kDigits[century]
                                  : request.gender == Gender::kMale ? kMen[century]
                                                                    : kWomen[century];
  std::string number = Padded(year % 100, 2) + Padded(date.month, 2) + Padded(date.day, 2);
  number += digits[static_cast<std::size_t>(RandomBelow(static_cast<std::int32_t>(digits.size())))];
  number += RandomDigits(0, 99999, 5);
  number += CalcKoreaCheck(number);
  return number;
}

}  // namespace

std::string MakeKoreaNumber(const Judging& judging, const MakeRequest& request) {
  return judging.rules == Rules::kCurrent ? MakeKoreaByCurrentRules(judging, request)
                                          : MakeKoreaByClassicRules(judging, request);
}

}  // namespace quenlor
