#include "engine/birth_date.h"
#include "engine/china_history.h"
#include "engine/judgement.h"
#include "engine/kinds.h"
#include "engine/make.h"
#include "engine/random.h"
#include "tables/china_tables.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quenlor {
namespace {

using testing::DayOf;

using Options = std::vector<std::pair<MakeOption, const char*>>;

// Applies the options in order to an empty request. A refused value is reported but does not stop
// the test, so the options after it are still applied.
MakeRequest Request(const Options& options) {
  MakeRequest request;
  for (const auto& [option, value] : options) {
    // The kind is not known at this point, so only the text is judged: gender "male" is accepted
    // here even for an order of kind hk, which Make refuses later.
    const std::optional<MakeRefusal> refusal = SetMakeOption(request, option, value);
    EXPECT_FALSE(refusal.has_value()) << MakeOptionName(option) << " " << value;
  }
  return request;
}

// Packs a date into one int whose order is that of the calendar, the form in which a request holds
// its range of birth days: 29 February 2000 becomes 20000229, which lies between 20000201 and
// 20000331.
int DateNumber(const BirthDate& date) {
  return date.year * 10000 + date.month * 100 + date.day;
}

struct OrderCase {
  const char* kind;
  Rules rules;
  int today;
  Options options;
};

// 10,000 numbers of each order: every one passes its own check on that day by those rules and
// carries what was asked.
TEST(Make, NumbersCarryWhatWasAsked) {
  using enum MakeOption;
  const OrderCase cases[] = {
      {"tw", Rules::kClassic, 20251222, {{kGender, "female"}}},
      {"tw", Rules::kClassic, 20251222, {{kPlace, "Y"}, {kGender, "male"}}},
      {"tw-resident", Rules::kCurrent, 20251222, {{kGender, "male"}, {kCategory, "mainland"}}},
      {"tw-resident", Rules::kCurrent, 20251222, {{kCategory, "foreign-or-stateless"}}},
      {"tw-resident",
       Rules::kCurrent,
       20251222,
       {{kForm, "legacy"}, {kGender, "female"}, {kPlace, "E"}}},
      {"cn", Rules::kClassic, 20251222, {{kGender, "female"}}},
      {"cn", Rules::kClassic, 20251222, {{kBorn, "1990-03-07"}}},
      {"cn", Rules::kClassic, 20251222, {{kBorn, "1980..1989"}, {kPlace, "44"}}},
      {"cn", Rules::kCurrent, 20251222, {{kBorn, "2000-02-01..2000-03-31"}, {kPlace, "1301"}}},
      {"cn", Rules::kClassic, 20251222, {{kPlace, "110101"}, {kGender, "male"}}},
      {"cn", Rules::kCurrent, 20260601, {{kPlace, "110115"}, {kGender, "female"}}},
      {"cn", Rules::kCurrent, 20260601, {{kPlace, "110103"}, {kBorn, "1950..2009"}}},
      {"cn", Rules::kClassic, 1060101, {{kBorn, "0100..0100"}}},
      {"kr", Rules::kClassic, 20251222, {{kGender, "male"}}},
      {"kr", Rules::kClassic, 20251222, {{kBorn, "1926-01-01..2025-12-22"}}},
      {"kr", Rules::kCurrent, 20251222, {{kBorn, "1800..1899"}, {kGender, "female"}}},
      {"kr", Rules::kCurrent, 20251222, {{kBorn, "2000..2024"}}},
  };
  for (const OrderCase& c : cases) {
    const MakeRequest request = Request(c.options);
    const NumberKind kind = FindKind(c.kind)->kind;
    const Judging judging{DayOf(c.today), c.rules};
    SCOPED_TRACE(std::string(c.kind) + " on " + std::to_string(c.today));
    ASSERT_FALSE(CheckMake(kind, judging, request).has_value());
    SeedRandom(7);
    for (int i = 0; i < 10000; ++i) {
      const std::string number = MakeNumber(kind, judging, request);
      const Judgement judgement = Judge(number, judging);
      ASSERT_TRUE(judgement.valid) << number;
      ASSERT_EQ(judgement.kind, kind) << number;
      if (request.gender) {
        ASSERT_EQ(judgement.gender, request.gender) << number;
      }
      if (request.form) {
        ASSERT_EQ(judgement.resident_form, request.form) << number;
      }
      if (request.category) {
        ASSERT_EQ(judgement.category, request.category) << number;
      }
      if (request.born) {
        const int born = DateNumber(*judgement.birth_date);
        ASSERT_GE(born, request.born->first) << number;
        ASSERT_LE(born, request.born->last) << number;
      }
      if (request.place) {
        const std::string& place = *request.place;
        if (place.size() == 1) {
          ASSERT_EQ(judgement.area_letter, place[0]) << number;
        } else {
          ASSERT_EQ(number.substr(0, place.size()), place) << number;
          ASSERT_NE(BirthplaceText(judgement), "") << number;
        }
      }
    }
  }
}

// A province's or a prefecture's digits give its counties, every one of them and nothing else:
// never the code of the prefecture itself nor of a grouping of districts or counties (110100
// (市轄區), 110200 (縣), 440300 深圳市, 440301 深圳市(市轄區)). A six-digit code is made as asked.
TEST(Make, PlacesGiveCountiesUnderThem) {
  const Judging judging{DayOf(20251222)};
  for (const char* place : {"11", "44", "4403", "50", "1101", "5002", "440300"}) {
    SCOPED_TRACE(place);
    const std::string_view prefix(place);
    std::set<std::string> expected;
    for (const ChinaCounty& row : ChinaCountyTable) {
      const std::string code = std::to_string(row.province * 10000 + row.rest);
      if (!code.starts_with(prefix)) continue;
      const bool county = row.rest % 100 != 0 && !row.name.ends_with("(市轄區)");
      if (county || prefix.size() == 6) expected.insert(code);
    }
    ASSERT_FALSE(expected.empty());
    const MakeRequest request = Request({{MakeOption::kPlace, place}});
    ASSERT_FALSE(CheckMake(NumberKind::kChina, judging, request).has_value());
    SeedRandom(3);
    std::set<std::string> made;
    for (int i = 0; i < 20000; ++i)
      made.insert(MakeNumber(NumberKind::kChina, judging, request).substr(0, 6));
    EXPECT_EQ(made, expected);
  }
  // Digits with no county under them: only the grouping (市) of Chongqing's cities.
  const MakeRequest grouping = Request({{MakeOption::kPlace, "5003"}});
  EXPECT_EQ(CheckMake(NumberKind::kChina, judging, grouping)->message,
            "a code of the county table; it has none under 5003");
}

// By today's rules a made number's region is a county code in use in some year of the holder's
// window, from the birth year (not before 1984) to today: judged in use, or retired with years
// that reach into the window, never a code that no list has (the 1999 table's (市轄區) headings).
TEST(Make, TodaysRulesDrawCodesInUseInTheHoldersYears) {
  using enum MakeOption;
  struct WindowCase {
    int today;
    Options options;
  };
  const WindowCase cases[] = {
      {20260601, {}},
      {20260601, {{kBorn, "1930..1983"}}},
      {20260601, {{kBorn, "2012..2026-06-01"}}},
      {20260601, {{kPlace, "11"}}},
      {20260601, {{kPlace, "5002"}, {kBorn, "1990..1999"}}},
      {20260601, {{kPlace, "110104"}}},  // 宣武區, merged into 西城區 in 2010
      {19900101, {}},                    // none of the codes given out later
      {19700101, {{kPlace, "44"}}},      // before the first cards: the window is 1984
      {20400101, {{kPlace, "1101"}}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.today);
    const MakeRequest request = Request(c.options);
    const Judging judging{DayOf(c.today), Rules::kCurrent};
    ASSERT_FALSE(CheckMake(NumberKind::kChina, judging, request).has_value());
    for (const int seed : {1, 2}) {
      SeedRandom(seed);
      for (int i = 0; i < 10000; ++i) {
        const std::string number = MakeNumber(NumberKind::kChina, judging, request);
        const Judgement judgement = Judge(number, judging);
        ASSERT_TRUE(judgement.valid) << number;
        const RegionFacts facts = ChinaRegionFacts(judgement.region_place);
        ASSERT_NE(facts.status, RegionStatus::kUnlisted) << number;
        const int first = std::max(judgement.birth_date->year, kFirstCardYear);
        const int last = std::max(c.today / 10000, kFirstCardYear);
        ASSERT_LE(facts.from, last) << number;
        if (facts.status == RegionStatus::kRetired) {
          ASSERT_GT(facts.until, first) << number;
        }
        if (request.place) {
          ASSERT_TRUE(number.starts_with(*request.place)) << number;
        }
      }
    }
  }
}

// Which of Beijing's districts the holder's years reach: 大興區 has its code since 2001 (大興縣
// had 110224 until then), 崇文區 and 宣武區 theirs until 2010, 密雲區 since 2015; never a
// prefecture's or the province's own code.
TEST(Make, TodaysRulesDrawEveryCodeOfTheHoldersYears) {
  struct DrawCase {
    const char* born;
    std::vector<std::string> drawn;
    std::vector<std::string> never;
  };
  const DrawCase cases[] = {
      {"1990..1999", {"110101", "110103", "110104", "110115", "110224"}, {"110100", "110000"}},
      {"2011..2020", {"110101", "110115", "110118"}, {"110103", "110104", "110224", "110100"}},
  };
  const Judging judging{DayOf(20260601), Rules::kCurrent};
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.born);
    const MakeRequest request = Request({{MakeOption::kPlace, "11"}, {MakeOption::kBorn, c.born}});
    SeedRandom(5);
    std::set<std::string> made;
    for (int i = 0; i < 20000; ++i)
      made.insert(MakeNumber(NumberKind::kChina, judging, request).substr(0, 6));
    for (const std::string& code : c.drawn) EXPECT_TRUE(made.contains(code)) << code;
    for (const std::string& code : c.never) EXPECT_FALSE(made.contains(code)) << code;
  }
}

// The classic rules draw a row of the 1999 county table as they always did: the same numbers for
// the same seed, whatever today's rules draw.
TEST(Make, ClassicRulesMakeTheSameNumbersAsEver) {
  using enum MakeOption;
  struct SeedCase {
    Options options;
    std::vector<std::string> numbers;
  };
  const SeedCase cases[] = {
      {{}, {"210703201203076417", "510801194612243803", "130132198004056311"}},
      {{{kGender, "female"}, {kBorn, "1990..1999"}, {kPlace, "44"}},
       {"440222199503317205", "440307199009213461", "440582199807059885"}},
      {{{kPlace, "110103"}, {kBorn, "2015"}},
       {"110103201502128604", "110103201506236733", "110103201507284948"}},
  };
  const Judging judging{DayOf(20250601), Rules::kClassic};
  for (const SeedCase& c : cases) {
    const MakeRequest request = Request(c.options);
    ASSERT_FALSE(CheckMake(NumberKind::kChina, judging, request).has_value());
    SeedRandom(7);
    std::vector<std::string> made;
    for (std::size_t i = 0; i < c.numbers.size(); ++i)
      made.push_back(MakeNumber(NumberKind::kChina, judging, request));
    EXPECT_EQ(made, c.numbers);
  }
}

// A range of birth days is drawn from whole: its first and last days come up.
TEST(Make, BirthDaysSpanTheRange) {
  const MakeRequest request = Request({{MakeOption::kBorn, "2000-02-27..2000-03-01"}});
  const Judging judging{DayOf(20251222)};
  SeedRandom(3);
  std::set<int> days;
  // Were the four days equally likely, the chance of missing one in 400 draws would be about 0.75
  // to the 400th power, practically nil; the fixed seed makes the outcome repeatable as well.
  for (int i = 0; i < 400; ++i) {
    days.insert(
        DateNumber(*Judge(MakeNumber(NumberKind::kChina, judging, request), judging).birth_date));
  }
  // Comparing whole sets catches a day outside the range as well as one that never came up. 2000
  // is a leap year, so 29 February belongs here.
  EXPECT_EQ(days, (std::set<int>{20000227, 20000228, 20000229, 20000301}));
}

struct RefusalCase {
  const char* kind;
  Rules rules;
  int today;
  Options options;
  const char* refusal;  // option: message
};

TEST(Make, ImpossibleOrdersAreRefusedWithTheirReason) {
  using enum MakeOption;
  const RefusalCase cases[] = {
      {"hk",
       Rules::kClassic,
       20251222,
       {{kGender, "male"}},
       "gender: numbers of kind hk carry no gender"},
      {"tw",
       Rules::kClassic,
       20251222,
       {{kBorn, "1990"}},
       "born: numbers of kind tw carry no birth date"},
      {"hk",
       Rules::kClassic,
       20251222,
       {{kPlace, "A"}},
       "place: numbers of kind hk carry no place"},
      {"cn",
       Rules::kClassic,
       20251222,
       {{kPlace, "A"}},
       "place: a county's six digits, or a province's two or a prefecture's four"},
      {"tw", Rules::kClassic, 20251222, {{kPlace, "11"}}, "place: an area letter A to Z"},
      {"cn",
       Rules::kCurrent,
       20260601,
       {{kPlace, "110103"}, {kBorn, "2015"}},
       "place: a county in use in some year from the holder's birth (not before 1984) to today; "
       "every county under 110103 was retired by 2010: born in 2009 or before"},
      {"cn",
       Rules::kCurrent,
       21000101,
       {{kPlace, "110103"}},
       "place: a county in use in some year from the holder's birth (not before 1984) to today; "
       "every county under 110103 was retired by 2010: born in 2009 or before"},
      {"cn",
       Rules::kCurrent,
       19950101,
       {{kPlace, "110115"}},
       "place: a county code of the yearly lists in use from 1984 up to today; they have none "
       "under 110115"},
      {"cn",
       Rules::kCurrent,
       20260601,
       {{kPlace, "110100"}},
       "place: a county code of the yearly lists in use from 1984 up to today; they have none "
       "under 110100"},
      {"cn",
       Rules::kCurrent,
       20260601,
       {{kPlace, "99"}},
       "place: a county code of the yearly lists in use from 1984 up to today; they have none "
       "under 99"},
      {"cn",
       Rules::kClassic,
       20260601,
       {{kPlace, "110115"}},
       "place: a code of the county table; it has none under 110115"},
      {"cn",
       Rules::kClassic,
       20251222,
       {{kPlace, "710000"}},
       "place: a code of the county table; it has none under 710000"},
      {"cn",
       Rules::kClassic,
       20251222,
       {{kPlace, "99"}},
       "place: a code of the county table; it has none under 99"},
      {"cn",
       Rules::kClassic,
       20251222,
       {{kBorn, "2025-12-23"}},
       "born: days that numbers of kind cn can carry by these rules up to today: "
       "0100-01-01..2025-12-22"},
      {"cn",
       Rules::kClassic,
       20251222,
       {{kBorn, "0099..0150"}},
       "born: days that numbers of kind cn can carry by these rules up to today: "
       "0100-01-01..2025-12-22"},
      {"kr",
       Rules::kClassic,
       20251222,
       {{kBorn, "1925"}},
       "born: days that numbers of kind kr can carry by these rules up to today: "
       "1926-01-01..2025-12-22"},
      {"kr",
       Rules::kCurrent,
       20251222,
       {{kBorn, "1799-12-31..1800-01-01"}},
       "born: days that numbers of kind kr can carry by these rules up to today: "
       "1800-01-01..2025-12-22"},
      {"tw-resident",
       Rules::kClassic,
       20251222,
       {},
       "rules: numbers of kind tw-resident are made by today's rules (current)"},
      {"tw-resident",
       Rules::kCurrent,
       20251222,
       {{kForm, "legacy"}, {kCategory, "mainland"}},
       "category: for the 2021 form only, the default form"},
      {"tw", Rules::kClassic, 20251222, {{kForm, "2021"}}, "form: for kind tw-resident only"},
      {"cn",
       Rules::kClassic,
       20251222,
       {{kCategory, "mainland"}},
       "category: for kind tw-resident only"},
      {"tw-resident",
       Rules::kCurrent,
       20210101,
       {},
       "today: a day from 2021-01-02 on, when the 2021 form was first issued"},
      {"tw-resident",
       Rules::kCurrent,
       20320101,
       {{kForm, "legacy"}},
       "today: a day up to 2031-12-31, the last on which the legacy form is valid"},
      {"cn15",
       Rules::kClassic,
       20251222,
       {},
       "kind: numbers of kind cn15 are not made (make cn for the mainland's 18 characters)"},
      {"cn",
       Rules::kClassic,
       1051231,
       {},
       "today: numbers of kind cn are made on days from 0106-01-01 to 9999-12-31 by these rules: "
       "their holders are born 6 to 85 years before, in the years 100 to 9999 that the numbers "
       "can carry"},
      {"kr",
       Rules::kCurrent,
       21850101,
       {},
       "today: numbers of kind kr are made on days from 1806-01-01 to 2184-12-31 by these rules: "
       "their holders are born 6 to 85 years before, in the years 1800 to 2099 that the numbers "
       "can carry"},
      {"tw", Rules::kClassic, 100000101, {}, "today: a day of the years 1 to 9999"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.refusal);
    const MakeRequest request = Request(c.options);
    const Made made = Make(FindKind(c.kind)->kind, Judging{DayOf(c.today), c.rules}, request);
    ASSERT_TRUE(made.refusal.has_value());
    EXPECT_TRUE(made.number.empty());
    EXPECT_EQ(std::string(MakeOptionName(made.refusal->option)) + ": " + made.refusal->message,
              c.refusal);
  }
}

// An empty value among them (an unset shell variable) is a wrong value, never the option left out.
TEST(Make, ValuesOfOptionsThatMeanNothing) {
  using enum MakeOption;
  const std::pair<MakeOption, const char*> wrong[] = {
      {kGender, "m"},         {kGender, "Male"},     {kForm, "2020"},
      {kBorn, "1990-02-30"},  {kBorn, "1990..1980"}, {kBorn, "90"},
      {kBorn, "1990-1-1"},    {kBorn, "0000"},       {kBorn, "1990..."},
      {kPlace, "123"},        {kPlace, "a"},         {kPlace, "1101011"},
      {kCategory, "foreign"}, {kBorn, ".."},         {kForm, ""},
      {kGender, ""},          {kBorn, ""},           {kPlace, ""},
      {kCategory, ""},
  };
  for (const auto& [option, value] : wrong) {
    SCOPED_TRACE(std::string(MakeOptionName(option)) + " " + value);
    MakeRequest request;
    const std::optional<MakeRefusal> refusal = SetMakeOption(request, option, value);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->option, option);
    EXPECT_FALSE(refusal->message.empty());
  }
  // A day written as a day but not on the calendar is named, at either end of a range.
  MakeRequest request;
  EXPECT_EQ(SetMakeOption(request, kBorn, "1990..2001-02-29")->message,
            "a day of the calendar, which 2001-02-29 is not");
  EXPECT_EQ(SetMakeOption(request, kBorn, "1990-13")->message,
            "a day YYYY-MM-DD or a year YYYY, or a range FROM..TO of them");
}

// Every kind and form, by both rules, on days from 0001-01-01 to 9999-12-31: Make refuses or makes
// a number that passes its own check on that day.
TEST(Make, EveryDayRefusedOrValid) {
  std::vector<int> days;
  // Every seventh year from 1 to 9997, on the first of a month that changes with the year: year 8
  // gives 80000 + 101 + 800 = 80901, 1 September. As 7 and 12 share no factor, all twelve months
  // come up.
  for (int year = 1; year <= 9999; year += 7) days.push_back(year * 10000 + 101 + year % 12 * 100);
  for (const int day : {10101, 1051231, 1060101, 1841231, 18051231, 18060101, 20210101, 20210102,
                        20311231, 20320101, 21841231, 21850101, 99991231}) {
    days.push_back(day);
  }
  SeedRandom(11);
  // Refusals pass unexamined below, so this count keeps the test from succeeding when nearly
  // everything is refused.
  int made_count = 0;
  for (const int day : days) {
    for (const Rules rules : {Rules::kClassic, Rules::kCurrent}) {
      const Judging judging{DayOf(day), rules};
      for (const KindInfo& kind : Kinds()) {
        for (const char* form : {"2021", "legacy"}) {
          MakeRequest request;
          // Other kinds refuse an order that names a form, so their request stays empty.
          if (kind.has_form) request = Request({{MakeOption::kForm, form}});
          const Made made = Make(kind.kind, judging, request);
          if (!made.refusal) {
            ++made_count;
            ASSERT_TRUE(Judge(made.number, judging).valid) << made.number << " on " << day;
          }
          // Without a form the second round would only repeat the same order.
          if (!kind.has_form) break;
        }
      }
    }
  }
  EXPECT_GT(made_count, 10000);
}

// Days beyond the years 1 to 9999, as far as a date number reaches, are refused, not made.
TEST(Make, DaysBeyondTheYearsOneToNineThousandAreRefused) {
  // 100000101 is 1 January of the year 10000. The last two lie near the ends of a 32-bit int:
  // 2147481231 is 31 December of the year 214748, and the next 1 January, 2147490101, would no
  // longer fit.
  for (const int day : {0, -1, 100000101, 2147481231, -2147480101}) {
    const Made made = Make(NumberKind::kChina, Judging{DayOf(day)}, {});
    EXPECT_TRUE(made.refusal.has_value()) << day;
  }
}

// Without options a seed makes the numbers it always made: the draws are those of the default
// generators the window uses.
TEST(Make, WithoutOptionsTheDefaultGenerators) {
  // The default generators take no day as an argument, so Make is given the current one to put
  // both on the same footing.
  const Judging judging{TodayDate()};
  for (const auto& [kind, make] : std::initializer_list<std::pair<NumberKind, std::string (*)()>>{
           {NumberKind::kTaiwan, MakeTaiwan},
           {NumberKind::kHongKong, MakeHongKong},
           {NumberKind::kChina, MakeChina},
           {NumberKind::kKorea, MakeKorea}}) {
    SeedRandom(5);
    const std::string made = Make(kind, judging, {}).number;
    // Seeding again starts the second generator from the same state; one draw more, fewer or in
    // another order would generally give a different number.
    SeedRandom(5);
    EXPECT_EQ(made, make());
  }
}

}  // namespace
}  // namespace quenlor
