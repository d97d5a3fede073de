// The registry of kinds: every kind of number the engine knows, in one table. The choice of judge
// by length, the command line's --type list, the npm package's kind names and the window's Make
// list all come from here.
#pragma once

#include "engine/china.h"
#include "engine/china15.h"
#include "engine/hong_kong.h"
#include "engine/judgement.h"
#include "engine/korea.h"
#include "engine/taiwan.h"
#include "engine/taiwan_resident.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quenlor {

// Judges a number of one of the kind's lengths.
using JudgeFunction = void (*)(std::string_view number, const Judging& judging,
                               Judgement& judgement);

// One kind of number.
struct KindInfo {
  NumberKind kind;
  std::string_view name;                // as the JSON lines and the package say it: "tw"
  std::array<std::uint8_t, 2> lengths;  // in code-page-950 bytes; 0 for no second length
  // Only today's rules know the kind; the classic ones judge its numbers as another kind's.
  bool current_rules_only;
  // For a kind that shares a length with another, whether it takes this number on this day by
  // these rules; nullptr for a kind that takes every number of its lengths.
  bool (*claims)(std::string_view number, const Judging& judging);
  JudgeFunction judge;
  bool makes;  // Make can make numbers of this kind
  // What a made number can be asked to carry (engine/make.h).
  bool has_gender;
  bool has_birth_date;
  bool has_place;
  bool has_form;  // the resident certificate's form and category
};

// Every kind, in the order of NumberKind.
inline constexpr auto kKindRegistry = std::to_array<KindInfo>({
    {.kind = NumberKind::kTaiwan,
     .name = "tw",
     .lengths = {10, 0},
     .current_rules_only = false,
     .claims = nullptr,
     .judge = JudgeTaiwan,
     .makes = true,
     .has_gender = true,
     .has_birth_date = false,
     .has_place = true,
     .has_form = false},
    {.kind = NumberKind::kTaiwanResident,
     .name = "tw-resident",
     .lengths = {10, 0},
     .current_rules_only = true,
     .claims = IsTaiwanResidentNumber,
     .judge = JudgeTaiwanResident,
     .makes = true,
     .has_gender = true,
     .has_birth_date = false,
     .has_place = true,
     .has_form = true},
    {.kind = NumberKind::kHongKong,
     .name = "hk",
     .lengths = {8, 9},
     .current_rules_only = false,
     .claims = nullptr,
     .judge = JudgeHongKong,
     .makes = true,
     .has_gender = false,
     .has_birth_date = false,
     .has_place = false,
     .has_form = false},
    {.kind = NumberKind::kKorea,
     .name = "kr",
     .lengths = {13, 0},
     .current_rules_only = false,
     .claims = nullptr,
     .judge = JudgeKorea,
     .makes = true,
     .has_gender = true,
     .has_birth_date = true,
     .has_place = false,
     .has_form = false},
    {.kind = NumberKind::kChina,
     .name = "cn",
     .lengths = {18, 0},
     .current_rules_only = false,
     .claims = nullptr,
     .judge = JudgeChina18,
     .makes = true,
     .has_gender = true,
     .has_birth_date = true,
     .has_place = true,
     .has_form = false},
    {.kind = NumberKind::kChina15,
     .name = "cn15",
     .lengths = {15, 0},
     .current_rules_only = false,
     .claims = nullptr,
     .judge = JudgeChina15,
     .makes = false,
     .has_gender = false,
     .has_birth_date = false,
     .has_place = false,
     .has_form = false},
});

static_assert([] {
  for (std::size_t i = 0; i < kKindRegistry.size(); ++i) {
    if (static_cast<std::size_t>(kKindRegistry[i].kind) != i) return false;
  }
  return true;
}());

// Every kind, in the order of NumberKind.
std::span<const KindInfo> Kinds();

constexpr const KindInfo& KindOf(NumberKind kind) {
  return kKindRegistry[static_cast<std::size_t>(kind)];
}

// "tw", "tw-resident", "hk", "kr", "cn" or "cn15".
constexpr std::string_view NumberKindName(NumberKind kind) {
  return KindOf(kind).name;
}

// The kind named `name` (NumberKindName), or nullptr.
const KindInfo* FindKind(std::string_view name);

// The longest number of any kind, in bytes: the 18-character mainland one.
inline constexpr std::size_t kLongestNumber = 18;

// The kind that judges a number of `length` code-page-950 bytes when no kind claims it by its
// characters, by the classic rules: nullopt for a length that no kind takes (0 included).
std::optional<NumberKind> KindForLength(std::size_t length);

}  // namespace quenlor
