#include "engine/kinds/china.h"

#include "engine/birth_date.h"
#include "engine/make_draws.h"
#include "engine/number_text.h"
#include "engine/random.h"
#include "engine/wording.h"

#include <algorithm>
#include <array>

namespace quenlor {
namespace {

// The check character by the weighted sum modulo 11: (12 - r) mod 11, with 10 written X.
constexpr std::string_view kCheckByRemainder = "10X98765432";

// Whether a row of the county table is a county-level division: not the row of a province or a
// prefecture (its code ends in 00, and so do the groupings (縣) and (市) of a municipality's
// counties), nor the row that groups a city's districts, (市轄區).
bool IsCounty(const ChinaCounty& row) {
  return row.rest % 100 != 0 && !row.name.ends_with("(市轄區)");
}

}  // namespace

char ChinaCheckOfSum(int sum) {
  return kCheckByRemainder[static_cast<std::size_t>(sum % 11)];
}

char CalcChinaCheck(std::string_view number) {
  return ChinaCheckOfSum(number.size() >= 17 ? ChinaCheckSum(number.data())
                                             : WeightedDigitSum(number, 1, kChinaWeights));
}

void JudgeChina18(std::string_view number, const Judging& judging, Judgement& judgement) {
  judgement.kind = NumberKind::kChina;
  // The tests stop at the first fault, so the judgement names at most one.
  if (!DigitsAt(number, 1, 17)) {
    judgement.AddFault(FaultCode::kDigits, 1, 17);
    return;
  }

  // Positions 7 to 14, yyyymmdd, two digits at a time. A year below 100 is refused as read: it
  // would pass for a two-digit year.
  const std::uint64_t pairs = DigitPairs(LoadWord(number.data() + 6) - kZeroDigits);
  const BirthDate date{PairAt(pairs, 0) * 100 + PairAt(pairs, 1), PairAt(pairs, 2),
                       PairAt(pairs, 3)};
  if (judging.rules == Rules::kCurrent) PrefetchChinaRegionPlace(ChinaRegionCode(number.data()));
  // A residence permit's code has no province of the lists: 83 is Taiwan's residents'.
  if (!ChinaProvinceAccepted(number, judging) &&
      !IsResidencePermitRegion(ChinaRegionCode(number.data()))) {
    judgement.AddFault(FaultCode::kRegion, 1, 2);
    return;
  }

  if (date.year < 100 || !DateExists(date.year, date.month, date.day)) {
    judgement.AddFault(FaultCode::kBirthDate, 7, 14);
    return;
  }

  if (const char check = CalcChinaCheck(number); number[17] != check) {
    judgement.AddCheckFault(18, check);
    return;
  }

  SetChinaHolder(number, date, DigitAt(number, 17), judging, judgement);
  judgement.permit =
      judging.rules == Rules::kCurrent && IsResidencePermitRegion(judgement.region_code);
  if (judgement.permit) judgement.region_place = 0;
}

std::string VerifyChina18(std::string_view number) {
  return VerdictText(number, JudgeChina18);
}

std::string MakeChinaNumber(const Judging& judging, const MakeRequest& request) {
  const auto [year, date] = RandomBirthDay(ChinaBirthYears(judging), judging, request);
  const std::span<const ChinaCounty> counties =
      request.place ? CountiesUnder(*request.place)
                    : std::span<const ChinaCounty>(ChinaCountyTable);
  const auto draw = [&]() -> const ChinaCounty& {
    return counties[static_cast<std::size_t>(
        RandomBelow(static_cast<std::int32_t>(counties.size())))];
  };
  // Without a place, any row of the table, as the generator always drew; under a province's or a
  // prefecture's digits a county, drawn again until one is (CheckChinaMake saw that one is there).
  const ChinaCounty* county = &draw();
  if (request.place && request.place->size() < 6) {
    while (!IsCounty(*county)) county = &draw();
  }
  std::string number = Padded(county->province, 2) + Padded(county->rest, 4) + Padded(year, 4) +
                       Padded(date.month, 2) + Padded(date.day, 2);
  if (!request.gender) {
    number += RandomDigits(0, 999, 3);
  } else {
    // The sequence number's last digit is odd for men and even for women.
    number += Padded(RandomBelow(500) * 2 + (request.gender == Gender::kMale ? 1 : 0), 3);
  }
  number += CalcChinaCheck(number);
  return number;
}

std::optional<MakeRefusal> CheckChinaMake(const Judging& /*judging*/, const MakeRequest& request) {
  if (!request.place) return std::nullopt;
  if (request.place->size() == 1) {
    return MakeRefusal{MakeOption::kPlace,
                       "a county's six digits, or a province's two or a prefecture's four"};
  }
  // Six digits are made as asked; under fewer there must be a county to draw.
  const std::span<const ChinaCounty> rows = CountiesUnder(*request.place);
  if (request.place->size() == 6 ? rows.empty()
                                 : std::none_of(rows.begin(), rows.end(), IsCounty)) {
    return MakeRefusal{MakeOption::kPlace,
                       "a code of the county table; it has none under " + *request.place};
  }
  return std::nullopt;
}

}  // namespace quenlor
