#include "engine/kinds/china.h"

#include "engine/birth_date.h"
#include "engine/china_history.h"
#include "engine/make_draws.h"
#include "engine/number_text.h"
#include "engine/random.h"
#include "engine/wording.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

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

// The end of a record still in use, later than any year.
constexpr int kStillInUse = 10000;

// The county-level records that numbers made by today's rules carry under a place's digits (all
// of them for none): those in use in some year from 1984 up to the last year of the holders'
// windows, ordered by the year each ended, the latest first and those still in use before all,
// and then by code. Those in use in some year of a window that begins in a given year are thus
// the first few.
struct CountyDraw {
  std::string place;
  int last_year = 0;
  std::vector<std::int32_t> codes;
  std::vector<int> ends;  // each record's year of retirement, or kStillInUse
};

// The draw for a place and a last year, made once for each thread while they stay the same: a
// run makes all its numbers with one request.
const CountyDraw& CountiesInUse(std::string_view place, int last_year) {
  thread_local CountyDraw draw;
  thread_local bool made = false;
  if (made && draw.last_year == last_year && draw.place == place) return draw;
  int prefix = 0;
  for (const char c : place) prefix = prefix * 10 + (c - '0');
  int scale = 1;
  for (std::size_t i = place.size(); i < 6; ++i) scale *= 10;
  struct Entry {
    int end;
    std::int32_t code;
  };
  std::vector<Entry> entries;
  for (const ChinaCountyRecord& record : ChinaCountyRecords()) {
    const int end = record.until == 0 ? kStillInUse : record.until;
    if (record.code / scale == prefix && record.from <= last_year && end > kFirstCardYear) {
      entries.push_back({end, record.code});
    }
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.end > b.end; });
  draw.place = std::string(place);
  draw.last_year = last_year;
  draw.codes.clear();
  draw.ends.clear();
  for (const Entry& entry : entries) {
    draw.codes.push_back(entry.code);
    draw.ends.push_back(entry.end);
  }
  made = true;
  return draw;
}

// The last year of every holder's window by today's rules: today's, but not before 1984.
int LastWindowYear(const Judging& judging) {
  return std::max(judging.today.year, kFirstCardYear);
}

// The birth years of numbers made by today's rules from a draw: before the year its latest
// record ended, so that one of them is in use in some year of the holder's window.
YearRange DrawableBirthYears(const Judging& judging, const CountyDraw& draw) {
  YearRange years = ChinaBirthYears(judging);
  if (!draw.ends.empty() && draw.ends.front() != kStillInUse) {
    years.last = std::min(years.last, draw.ends.front() - 1);
  }
  return years;
}

// A number by today's rules: a birth day, then a county-level code in use in some year from the
// birth year (not before 1984) to today, every record of those years as likely.
std::string MakeCurrentChinaPrefix(const Judging& judging, const MakeRequest& request) {
  const CountyDraw& draw =
      CountiesInUse(request.place ? std::string_view(*request.place) : std::string_view(),
                    LastWindowYear(judging));
  const auto [year, date] = RandomBirthDay(DrawableBirthYears(judging, draw), judging, request);
  const int first = std::max(year, kFirstCardYear);
  // The records in use after the window's first year are the first ones; CheckChinaMake saw
  // that there is one.
  const auto in_window =
      static_cast<std::int32_t>(std::partition_point(draw.ends.begin(), draw.ends.end(),
                                                     [&](int end) { return end > first; }) -
                                draw.ends.begin());
  const std::int32_t code = draw.codes[static_cast<std::size_t>(RandomBelow(in_window))];
  return Padded(code, 6) + Padded(year, 4) + Padded(date.month, 2) + Padded(date.day, 2);
}

// The classic rules' county and birth day: a row of the 1999 table.
std::string MakeClassicChinaPrefix(const Judging& judging, const MakeRequest& request) {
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
  return Padded(county->province, 2) + Padded(county->rest, 4) + Padded(year, 4) +
         Padded(date.month, 2) + Padded(date.day, 2);
}

// Refuses a place under which today's rules have no county to draw for the birth days asked for.
std::optional<MakeRefusal> CheckCurrentChinaPlace(const Judging& judging,
                                                  const MakeRequest& request) {
  const std::string& place = *request.place;
  const int last_year = LastWindowYear(judging);
  const CountyDraw& draw = CountiesInUse(place, last_year);
  if (draw.codes.empty()) {
    return MakeRefusal{MakeOption::kPlace,
                       "a county code of the yearly lists in use from 1984 up to today; they have "
                       "none under " +
                           place};
  }
  // Where every county under the place was retired, the holder must be born before the last
  // one was, or no county of the place was in use in the holder's years.
  const YearRange all = ChinaBirthYears(judging);
  if (BirthDays(all, judging, request) &&
      !BirthDays(DrawableBirthYears(judging, draw), judging, request)) {
    const int end = draw.ends.front();
    return MakeRefusal{MakeOption::kPlace,
                       "a county in use in some year from the holder's birth (not before 1984) to "
                       "today; every county under " +
                           place + " was retired by " + std::to_string(end) + ": born in " +
                           std::to_string(end - 1) + " or before"};
  }
  return std::nullopt;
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
  std::string number = judging.rules == Rules::kCurrent ? MakeCurrentChinaPrefix(judging, request)
                                                        : MakeClassicChinaPrefix(judging, request);
  if (!request.gender) {
    number += RandomDigits(0, 999, 3);
  } else {
    // The sequence number's last digit is odd for men and even for women.
    number += Padded(RandomBelow(500) * 2 + (request.gender == Gender::kMale ? 1 : 0), 3);
  }
  number += CalcChinaCheck(number);
  return number;
}

std::optional<MakeRefusal> CheckChinaMake(const Judging& judging, const MakeRequest& request) {
  if (!request.place) return std::nullopt;
  if (request.place->size() == 1) {
    return MakeRefusal{MakeOption::kPlace,
                       "a county's six digits, or a province's two or a prefecture's four"};
  }
  if (judging.rules == Rules::kCurrent) return CheckCurrentChinaPlace(judging, request);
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
