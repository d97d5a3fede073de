#include "cli/make_command.h"

#include "cli/output.h"
#include "engine/make.h"
#include "engine/random.h"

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
  SeedRandom(options.seed);
  std::string block;
  block.reserve(kBlockSize + 4096);
  for (std::uint64_t i = 0; i < options.count; ++i) {
    const std::string number = MakeOne(options.type);
    if (options.format == Format::kJson) {
      AppendJsonLine(number, DescribeNumber(number), block);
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
