#include "cli/make_command.h"

#include "cli/output.h"
#include "engine/make.h"
#include "engine/random.h"

#include <ctime>

namespace quenlor::cli {
namespace {

// Output is written in blocks of about this size.
constexpr std::size_t kBlockSize = 1 << 20;

std::string MakeOne(MakeType type) {
  switch (type) {
    case MakeType::kTaiwan:
      return MakeTaiwan();
    case MakeType::kHongKong:
      return MakeHongKong();
    case MakeType::kChina:
      return MakeChina();
    case MakeType::kKorea:
      return MakeKorea();
  }
  return {};
}

}  // namespace

int RunMake(const MakeOptions& options) {
  // Seeded as the window seeds it: the calendar time in whole seconds.
  SeedRandom(options.seed ? *options.seed : static_cast<std::uint32_t>(std::time(nullptr)));
  const Judging judging{TodayDate()};
  std::string block;
  block.reserve(kBlockSize + 4096);
  for (std::uint64_t i = 0; i < options.count; ++i) {
    const std::string number = MakeOne(options.type);
    if (options.format == Format::kJson) {
      AppendCheckedLine(number, Format::kJson, judging, block);
    } else {
      block += number;
      block += '\n';
    }
    if (block.size() >= kBlockSize) {
      WriteOut(block);
      block.clear();
    }
  }
  WriteOut(block);
  return 0;
}

}  // namespace quenlor::cli
