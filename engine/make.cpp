#include "engine/make.h"

#include "engine/birth_date.h"
#include "engine/make_draws.h"
#include "tables/country_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace quenlor {
namespace {

bool IsDigitText(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

MakeRefusal Refuse(MakeOption option, std::string message) {
  return {option, std::move(message)};
}

// A year "1990" or a day "1990-03-07" as the first or the last day it stands for.
std::optional<int> BornEnd(std::string_view text, bool last) {
  if (text.size() == 4 && IsDigitText(text)) {
    const int year =
        (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    if (year < 1) return std::nullopt;
    return year * 10000 + (last ? 1231 : 101);
  }
  return ParseIsoDate(text);
}

}  // namespace

std::string MakeTaiwan() {
  return MakeTaiwanNumber(Judging{TodayDate()}, {});
}

std::string MakeHongKong() {
  return MakeHongKongNumber(Judging{TodayDate()}, {});
}

std::string MakeChina() {
  return MakeChinaNumber(Judging{TodayDate()}, {});
}

std::string MakeKorea() {
  return MakeKoreaNumber(Judging{TodayDate()}, {});
}

std::optional<MakeRefusal> SetMakeOption(MakeRequest& request, MakeOption option,
                                         std::string_view value) {
  switch (option) {
    case MakeOption::kForm:
      if (value == "2021" || value == "legacy") {
        request.form = value == "legacy" ? ResidentForm::kLegacy : ResidentForm::k2021;
        return std::nullopt;
      }
      return Refuse(option, "2021 or legacy");
    case MakeOption::kGender:
      if (value == "male" || value == "female") {
        request.gender = value == "male" ? Gender::kMale : Gender::kFemale;
        return std::nullopt;
      }
      return Refuse(option, "male or female");
    case MakeOption::kBorn: {
      const std::size_t dots = value.find("..");
      const std::string_view from = value.substr(0, dots);
      const std::string_view to = dots == std::string_view::npos ? value : value.substr(dots + 2);
      const std::optional<int> first = BornEnd(from, false);
      const std::optional<int> last = BornEnd(to, true);
      if (!first || !last) {
        // A day written as a day but not on the calendar (1990-02-30) is named as such.
        for (const std::string_view end : {from, to}) {
          const bool day_shaped = end.size() == 10 && end[4] == '-' && end[7] == '-' &&
                                  IsDigitText(end.substr(0, 4)) && IsDigitText(end.substr(5, 2)) &&
                                  IsDigitText(end.substr(8, 2));
          if (day_shaped && !ParseIsoDate(end)) {
            return Refuse(option, "a day of the calendar, which " + std::string(end) + " is not");
          }
        }
        return Refuse(option, "a day YYYY-MM-DD or a year YYYY, or a range FROM..TO of them");
      }
      if (*first > *last) return Refuse(option, "a range whose first day is not after its last");
      request.born = DayRange{*first, *last};
      return std::nullopt;
    }
    case MakeOption::kPlace:
      if ((value.size() == 1 && value[0] >= 'A' && value[0] <= 'Z') ||
          ((value.size() == 2 || value.size() == 4 || value.size() == 6) && IsDigitText(value))) {
        request.place = std::string(value);
        return std::nullopt;
      }
      return Refuse(option,
                    "an area letter A to Z (tw, tw-resident), or a mainland county's six-digit "
                    "code or a province's two or a prefecture's four digits (cn)");
    case MakeOption::kCategory:
      for (const ResidentCategory category :
           {ResidentCategory::kForeignOrStateless, ResidentCategory::kNationalWithoutHousehold,
            ResidentCategory::kHongKongOrMacao, ResidentCategory::kMainland}) {
        if (ResidentCategoryName(category) == value) {
          request.category = category;
          return std::nullopt;
        }
      }
      return Refuse(option,
                    "foreign-or-stateless, national-without-household, hong-kong-or-macao or "
                    "mainland");
    case MakeOption::kNationality: {
      // A country's numeric code of three digits, or its alpha-3 code in either case.
      const Country* country = nullptr;
      if (value.size() == 3 && IsDigitText(value)) {
        country = FindCountry((value[0] - '0') * 100 + (value[1] - '0') * 10 + (value[2] - '0'));
      } else if (value.size() == 3) {
        std::string upper(value);
        for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        country = FindCountryOfAlpha3(upper);
      }
      if (country == nullptr) {
        return Refuse(option,
                      "a country's three-digit numeric code or three-letter code of ISO 3166-1, "
                      "as 840 or USA");
      }
      request.nationality = country->code;
      return std::nullopt;
    }
    case MakeOption::kKind:
    case MakeOption::kToday:
    case MakeOption::kRules:
      break;
  }
  return Refuse(option, "not an option of a request");
}

namespace {

// Birth dates: those asked for must all be days the kind can carry, none after today; by default,
// the kinds that draw a default holder's year need some of the years they are drawn from.
std::optional<MakeRefusal> CheckBirthDays(const KindInfo& info, const Judging& judging,
                                          const MakeRequest& request) {
  if (info.birth_years == nullptr) return std::nullopt;
  const bool default_years = info.draws_default_years(judging);
  if (!request.born && !default_years) return std::nullopt;
  const std::string name(info.name);
  const YearRange years = info.birth_years(judging);
  const DayRange holdable = HoldableDays(years, judging);
  const std::string days = holdable.first > holdable.last
                               ? std::string("none")
                               : IsoDateText(holdable.first) + ".." + IsoDateText(holdable.last);
  if (request.born &&
      (request.born->first < holdable.first || request.born->last > holdable.last)) {
    return Refuse(MakeOption::kBorn, "days that numbers of kind " + name +
                                         " can carry by these rules up to today: " + days);
  }
  if (!request.born && !BirthDays(years, judging, request)) {
    // The default holders are born kMakeYoungest to kMakeOldest years before today.
    const int first = years.first + kMakeYoungest;
    const int last = std::min(years.last + kMakeOldest, 9999);
    return Refuse(MakeOption::kToday,
                  "numbers of kind " + name + " are made on days from " +
                      IsoDateText(first * 10000 + 101) + " to " + IsoDateText(last * 10000 + 1231) +
                      " by these rules: their holders are born " + std::to_string(kMakeYoungest) +
                      " to " + std::to_string(kMakeOldest) + " years before, in the years " +
                      std::to_string(years.first) + " to " + std::to_string(years.last) +
                      " that the numbers can carry");
  }
  return std::nullopt;
}

// "for kind tw-resident only": the kinds whose numbers carry a form.
std::string ForFormKindsOnly() {
  std::string names;
  for (const KindInfo& kind : kKindRegistry) {
    if (!kind.has_form) continue;
    if (!names.empty()) names += " and ";
    names += kind.name;
  }
  return "for kind " + names + " only";
}

// The request's options that a kind's numbers cannot carry.
std::optional<MakeRefusal> CheckCarried(const KindInfo& info, const MakeRequest& request) {
  const std::string name(info.name);
  if (request.form && !info.has_form) return Refuse(MakeOption::kForm, ForFormKindsOnly());
  if (request.gender && !info.has_gender) {
    return Refuse(MakeOption::kGender, "numbers of kind " + name + " carry no gender");
  }
  if (request.born && !info.has_birth_date) {
    return Refuse(MakeOption::kBorn, "numbers of kind " + name + " carry no birth date");
  }
  if (request.category && !info.has_form) {
    return Refuse(MakeOption::kCategory, ForFormKindsOnly());
  }
  if (request.place && !info.has_place) {
    return Refuse(MakeOption::kPlace, "numbers of kind " + name + " carry no place");
  }
  if (request.nationality && !info.has_nationality) {
    return Refuse(MakeOption::kNationality, "numbers of kind " + name + " carry no nationality");
  }
  return std::nullopt;
}

}  // namespace

std::optional<MakeRefusal> CheckMake(NumberKind kind, const Judging& judging,
                                     const MakeRequest& request) {
  const KindInfo& info = KindOf(kind);
  const std::string name(info.name);
  if (!info.makes) {
    return Refuse(
        MakeOption::kKind,
        "numbers of kind " + name + " are not made (make cn for the mainland's 18 characters)");
  }
  if (judging.today.year < 1 || judging.today.year > 9999) {
    return Refuse(MakeOption::kToday, "a day of the years 1 to 9999");
  }
  if (info.current_rules_only && judging.rules != Rules::kCurrent) {
    return Refuse(MakeOption::kRules,
                  "numbers of kind " + name + " are made by today's rules (current)");
  }
  if (std::optional<MakeRefusal> refusal = CheckCarried(info, request)) return refusal;
  if (info.check_make != nullptr) {
    if (std::optional<MakeRefusal> refusal = info.check_make(judging, request)) return refusal;
  }
  return CheckBirthDays(info, judging, request);
}

std::string MakeNumber(NumberKind kind, const Judging& judging, const MakeRequest& request) {
  const KindInfo& info = KindOf(kind);
  return info.make != nullptr ? info.make(judging, request) : std::string();
}

Made Make(NumberKind kind, const Judging& judging, const MakeRequest& request) {
  if (std::optional<MakeRefusal> refusal = CheckMake(kind, judging, request)) {
    return {{}, std::move(refusal)};
  }
  return {MakeNumber(kind, judging, request), std::nullopt};
}

}  // namespace quenlor
