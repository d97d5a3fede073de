// The registry of kinds: every kind of number the engine knows, in one table of rows that the
// kinds' own modules (engine/kinds/) write. The choice of judge by length, the sentences of valid
// numbers, what can be made and when, the JSON heads, the command line's --type list and help,
// the npm package's kind names and the window's Make list all come from here.
#pragma once

#include "engine/judgement.h"
#include "engine/kind_info.h"
#include "engine/kinds/china.h"
#include "engine/kinds/china15.h"
#include "engine/kinds/china_permanent.h"
#include "engine/kinds/hong_kong.h"
#include "engine/kinds/korea.h"
#include "engine/kinds/taiwan.h"
#include "engine/kinds/taiwan_resident.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quenlor {

// Every kind, in the order of NumberKind: each kind's row is written by its module in
// engine/kinds/, beside its judge and its generator.
inline constexpr auto kKindRegistry = std::to_array<KindInfo>({
    kTaiwanKind,
    kTaiwanResidentKind,
    kHongKongKind,
    kKoreaKind,
    kChinaKind,
    kChina15Kind,
    kChinaPermanentKind,
});

static_assert(
    [] {
      for (std::size_t i = 0; i < kKindRegistry.size(); ++i) {
        if (static_cast<std::size_t>(kKindRegistry[i].kind) != i) return false;
      }
      return true;
    }(),
    "the registry lists the kinds in the order of NumberKind");

static_assert(
    [] {
      for (const KindInfo& kind : kKindRegistry) {
        if (kind.makes != (kind.make != nullptr)) return false;
      }
      return true;
    }(),
    "a kind that makes numbers names its generator (KindInfo::make), and only such a kind");

static_assert(
    [] {
      for (const KindInfo& kind : kKindRegistry) {
        if (kind.has_birth_date != (kind.birth_years != nullptr)) return false;
        if ((kind.birth_years != nullptr) != (kind.draws_default_years != nullptr)) return false;
      }
      return true;
    }(),
    "a kind whose made numbers carry a birth date says which years (KindInfo::birth_years) and "
    "how a default one is drawn (KindInfo::draws_default_years)");

static_assert(
    [] {
      for (const KindInfo& kind : kKindRegistry) {
        if (kind.sentences.empty() || (kind.sentence == nullptr) != (kind.sentences.size() == 1)) {
          return false;
        }
      }
      return true;
    }(),
    "a kind names its sentences, and with more than one says which a judgement takes");

// Every kind, in the order of NumberKind.
std::span<const KindInfo> Kinds();

constexpr const KindInfo& KindOf(NumberKind kind) {
  return kKindRegistry[static_cast<std::size_t>(kind)];
}

// "tw", "tw-resident", "hk", "kr", "cn", "cn15" or "cn-permanent".
constexpr std::string_view NumberKindName(NumberKind kind) {
  return KindOf(kind).name;
}

// The kind named `name` (NumberKindName), or nullptr.
const KindInfo* FindKind(std::string_view name);

// The longest number of any kind, in bytes: the 18-character mainland one.
inline constexpr std::size_t kLongestNumber = [] {
  std::size_t longest = 0;
  for (const KindInfo& kind : kKindRegistry) {
    for (const std::uint8_t length : kind.lengths) longest = std::max<std::size_t>(longest, length);
  }
  return longest;
}();

// The kind that judges a number of `length` code-page-950 bytes when no kind claims it by its
// characters, by the classic rules: nullopt for a length that no kind takes (0 included).
std::optional<NumberKind> KindForLength(std::size_t length);

}  // namespace quenlor
