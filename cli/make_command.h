// `quenlor-cli make`: virtual numbers of one kind, one a line.
#pragma once

#include "cli/line_format.h"

#include <cstdint>

namespace quenlor::cli {

// Taiwan resident certificate numbers exist by today's rules only.
enum class MakeType { kTaiwan, kTaiwanResident, kHongKong, kChina, kKorea };

struct MakeOptions {
  MakeType type = MakeType::kTaiwan;
  Rules rules = Rules::kClassic;            // the rules the numbers must pass
  ResidentForm form = ResidentForm::k2021;  // of resident certificate numbers
  std::uint64_t count = 1;
  std::uint32_t seed = 0;        // of the random source: the same seed, the same numbers
  Format format = Format::kTab;  // kTab writes the bare numbers
};

// Writes `count` new numbers to standard output and returns the exit status, 0.
int RunMake(const MakeOptions& options);

}  // namespace quenlor::cli
