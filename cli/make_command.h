// `quenlor-cli make`: virtual numbers of one kind, one a line.
#pragma once

#include "cli/line_format.h"
#include "engine/make.h"

#include <cstdint>

namespace quenlor::cli {

struct MakeOptions {
  NumberKind kind = NumberKind::kTaiwan;
  Rules rules = Rules::kClassic;  // the rules the numbers must pass
  MakeRequest request;            // what every number is to carry
  std::uint64_t count = 1;
  std::uint32_t seed = 0;        // of the random source: the same seed, the same numbers
  Format format = Format::kTab;  // kTab writes the bare numbers
  Language language = Language::kTraditionalChinese;  // of the verdicts of kJson
};

// Writes `count` new numbers to standard output and returns the exit status, 0. The request must
// have passed CheckMake against today's date (TodayDate) and the rules.
int RunMake(const MakeOptions& options);

}  // namespace quenlor::cli
