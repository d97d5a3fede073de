// The draws and tests that the kinds' generators (engine/kinds/) share: random letters, areas,
// days and counties, and the birth days a request leaves open.
#pragma once

#include "engine/facts.h"
#include "engine/make_request.h"
#include "tables/china_tables.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quenlor {

// A random letter "A" to "Z".
char RandomLetter();

// A random row of Taiwan's area table.
char RandomAreaLetter();

// Month and day of a random date in `year`, drawn in that order; February has 29 days when
// IsLeapYear holds for `year` as given.
struct MonthDay {
  int month;
  int day;
};
MonthDay RandomMonthDay(int year);

// `value` padded with zeros to `width` digits; draws nothing.
std::string Padded(int value, int width);

// A random day of `range`, every day as likely.
int RandomDay(const DayRange& range);

// The days a kind whose numbers carry the birth years `years` can hold against `judging`: none
// after today.
DayRange HoldableDays(const YearRange& years, const Judging& judging);

// The birth days a made number may carry: those asked for, or by default the years kMakeYoungest
// to kMakeOldest before today's, within `years` and never after today.
std::optional<DayRange> BirthDays(const YearRange& years, const Judging& judging,
                                  const MakeRequest& request);

// The default birth year of a kind that carries four-digit years `years`, within them; the draw
// is the same as ever where nothing is cut off.
int RandomDefaultYear(const YearRange& years, const Judging& judging);

// A birth day of a kind whose numbers carry the years `years`: one of the days asked for, or a
// random day of a default year. The request must have passed CheckMake.
struct DrawnDay {
  int year;
  MonthDay date;
};
DrawnDay RandomBirthDay(const YearRange& years, const Judging& judging, const MakeRequest& request);

// The rows of the county table under a place code of 2, 4 or 6 digits.
std::span<const ChinaCounty> CountiesUnder(std::string_view place);

// A refusal of any place but an area letter, for Taiwan's kinds.
std::optional<MakeRefusal> RefuseUnlessAreaLetter(const Judging& judging,
                                                  const MakeRequest& request);

}  // namespace quenlor
