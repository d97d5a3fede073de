// What the registry (engine/kinds.h) knows of a kind of number: one row, written by the kind's own
// module in engine/kinds/, holding its lengths, its judge, the sentences its valid numbers are
// worded with, and its generator with what a made number can be asked to carry and when it can be
// made. Everything that differs from kind to kind is read from here.
#pragma once

#include "engine/judgement.h"
#include "engine/make_request.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quenlor {

// Judges a number of one of the kind's lengths.
using JudgeFunction = void (*)(std::string_view number, const Judging& judging,
                               Judgement& judgement);

// Makes a number as a request asks, which has passed the registry's tests and the kind's own.
using MakeFunction = std::string (*)(const Judging& judging, const MakeRequest& request);

// The kind's own refusals of a request, beyond what the registry's fields decide.
using MakeCheckFunction = std::optional<MakeRefusal> (*)(const Judging& judging,
                                                         const MakeRequest& request);

// One kind of number.
struct KindInfo {
  NumberKind kind;
  std::string_view name;     // as the JSON lines and the package say it: "tw"
  std::string_view summary;  // what the numbers are, for help texts
  std::string_view example;  // a valid number, by the rules that know the kind, for help and tests
  std::array<std::uint8_t, 2> lengths;  // in code-page-950 bytes; 0 for no second length
  // Only today's rules know the kind; the classic ones judge its numbers as another kind's.
  bool current_rules_only;
  // For a kind that shares a length with another, whether it takes this number on this day by
  // these rules; nullptr for a kind that takes every number of its lengths.
  bool (*claims)(std::string_view number, const Judging& judging);
  // For a kind with `claims`, whether its claim on this number may change with the day judged
  // against (the package reads the clock only for a number that needs it); nullptr when it may for
  // every number.
  bool (*claim_reads_today)(std::string_view number);
  JudgeFunction judge;

  // The keys of the sentences a valid number is worded with in the language files
  // ([kinds.NAME]), and which of them a valid judgement takes (nullptr: always the first). A kind
  // may also have a `no_check` phrase, its remark on a number without a check digit.
  std::span<const std::string_view> sentences;
  std::size_t (*sentence)(const Judgement& judgement);
  // The check character may be a letter: "check character" rather than "check digit".
  bool check_may_be_letter;

  bool makes;         // Make can make numbers of this kind
  MakeFunction make;  // its generator; nullptr for a kind not made
  // What a made number can be asked to carry (engine/make.h).
  bool has_gender;
  bool has_birth_date;
  bool has_place;
  std::string_view place_summary;  // what --place gives for the kind, for help texts
  bool has_form;                   // the resident certificate's form and category
  bool has_nationality;            // the holder's nationality, a country's code
  // The birth years its numbers can carry by these rules; nullptr for a kind without a birth date.
  YearRange (*birth_years)(const Judging& judging);
  // Whether a number made without a birth date asked for draws its holder's year from
  // kMakeYoungest to kMakeOldest years before today (which birth_years may not allow), rather
  // than any year the number can carry.
  bool (*draws_default_years)(const Judging& judging);
  MakeCheckFunction check_make;  // the kind's own refusals; nullptr for none
};

}  // namespace quenlor
