#include "engine/kinds/china_permanent.h"

#include "engine/birth_date.h"
#include "engine/kinds/china.h"
#include "engine/number_text.h"
#include "engine/random.h"
#include "tables/china_tables.h"
#include "tables/country_table.h"
#include "tables/place_names.h"

#include <algorithm>

namespace quenlor {
namespace {

static_assert(ChinaProvinceNamesTable.size() == ChinaProvinceTable.size());
static_assert(std::is_sorted(CountryTable.begin(), CountryTable.end(),
                             [](const Country& a, const Country& b) { return a.code < b.code; }));

// The row of ChinaProvinceTable of a province's two digits, or nullopt.
std::optional<std::size_t> ProvinceRow(int province) {
  const auto* row = std::find_if(ChinaProvinceTable.begin(), ChinaProvinceTable.end(),
                                 [&](const ChinaProvince& p) { return p.code == province; });
  if (row == ChinaProvinceTable.end()) return std::nullopt;
  return static_cast<std::size_t>(row - ChinaProvinceTable.begin());
}

// China itself, which the numbers of foreigners made at random do not name.
constexpr int kChinaCountryCode = 156;

}  // namespace

const Country* FindCountry(int code) {
  const auto* row =
      std::lower_bound(CountryTable.begin(), CountryTable.end(), code,
                       [](const Country& country, int value) { return country.code < value; });
  return row != CountryTable.end() && row->code == code ? row : nullptr;
}

const Country* FindCountryOfAlpha3(std::string_view alpha3) {
  if (alpha3.size() != 3) return nullptr;
  const auto* row = std::find_if(CountryTable.begin(), CountryTable.end(), [&](const Country& c) {
    return std::string_view(c.alpha3.data(), c.alpha3.size()) == alpha3;
  });
  return row != CountryTable.end() ? row : nullptr;
}

std::string_view CountryNameIn(const Country& country, PlaceNames names) {
  const auto column = static_cast<std::size_t>(names);
  std::size_t at = country.names;
  for (std::size_t i = 0; i < column; ++i) at += country.sizes[i];
  return CountryNameText.substr(at, country.sizes[column]);
}

std::string_view ProvinceNameIn(std::size_t row, PlaceNames names) {
  switch (names) {
    case PlaceNames::kTraditional:
      return ChinaProvinceTable[row].name;
    case PlaceNames::kSimplified:
      return ChinaProvinceNamesTable[row].simplified;
    case PlaceNames::kEnglish:
      return ChinaProvinceNamesTable[row].english;
    case PlaceNames::kKorean:
      return ChinaProvinceNamesTable[row].korean;
  }
  return {};
}

const Country* PermanentCountry(const Judgement& judgement) {
  return FindCountry(DecimalAt(judgement.number_text(), 4, 6));
}

std::string_view PermanentNationalityCode(const Judgement& judgement) {
  return judgement.number_text().substr(3, 3);
}

std::size_t PermanentProvinceRow(const Judgement& judgement) {
  return ProvinceRow(DecimalAt(judgement.number_text(), 2, 3)).value_or(0);
}

void JudgeChinaPermanent(std::string_view number, const Judging& judging, Judgement& judgement) {
  judgement.kind = NumberKind::kChinaPermanent;
  if (!DigitsAt(number, 1, 17)) {
    judgement.AddFault(FaultCode::kDigits, 1, 17);
    return;
  }
  // Only a text checked as this kind whatever its first digit can lack the mark.
  if (number[0] != '9') {
    judgement.AddFault(FaultCode::kMark, 1, 1);
    return;
  }
  if (!ProvinceRow(DecimalAt(number, 2, 3))) judgement.AddFault(FaultCode::kRegion, 2, 3);
  if (FindCountry(DecimalAt(number, 4, 6)) == nullptr) {
    judgement.AddFault(FaultCode::kNationality, 4, 6);
  }
  // A year below 100 would pass for a two-digit one; a holder is born before the card is issued,
  // so never after the judging day.
  const BirthDate date{DecimalAt(number, 7, 10), DecimalAt(number, 11, 12),
                       DecimalAt(number, 13, 14)};
  if (date.year < 100 || !DateExists(date.year, date.month, date.day) ||
      DecimalAt(number, 7, 14) > judging.today.date_number) {
    judgement.AddFault(FaultCode::kBirthDate, 7, 14);
  }
  if (judgement.fault_count != 0) return;

  if (const char check = CalcChinaCheck(number); number[17] != check) {
    judgement.AddCheckFault(18, check);
    return;
  }
  judgement.valid = true;
  judgement.gender = DigitAt(number, 17) % 2 == 1 ? Gender::kMale : Gender::kFemale;
  judgement.birth_date = date;
  judgement.remark = BirthRemarkOf(date, judging.today);
  judgement.age = AgeOn(date, judging.today);
}

std::string MakeChinaPermanentNumber(const Judging& judging, const MakeRequest& request) {
  const auto [year, date] = RandomBirthDay(ChinaPermanentBirthYears(judging), judging, request);
  const int province =
      request.place ? DecimalAt(*request.place, 1, 2)
                    : ChinaProvinceTable[static_cast<std::size_t>(RandomBelow(
                                             static_cast<std::int32_t>(ChinaProvinceTable.size())))]
                          .code;
  int nationality = 0;
  if (request.nationality) {
    nationality = *request.nationality;
  } else {
    // Any country but China, whose nationals hold its identity cards.
    do {
      nationality = CountryTable[static_cast<std::size_t>(
                                     RandomBelow(static_cast<std::int32_t>(CountryTable.size())))]
                        .code;
    } while (nationality == kChinaCountryCode);
  }
  std::string number = Padded(900 + province, 3) + Padded(nationality, 3) + Padded(year, 4) +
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

std::optional<MakeRefusal> CheckChinaPermanentMake(const Judging& judging,
                                                   const MakeRequest& request) {
  if (judging.today.date_number < kFirstDayOfPermanentCard) {
    return MakeRefusal{MakeOption::kToday, "a day from " + IsoDateText(kFirstDayOfPermanentCard) +
                                               ", when cards of kind " +
                                               std::string(kChinaPermanentKind.name) +
                                               " were first issued"};
  }
  // SetMakeOption let through only digits for a place of two.
  if (request.place &&
      (request.place->size() != 2 || !ProvinceRow(DecimalAt(*request.place, 1, 2)))) {
    return MakeRefusal{MakeOption::kPlace, "a province's two digits, 11 to 65"};
  }
  return std::nullopt;
}

}  // namespace quenlor
