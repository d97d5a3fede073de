/*
 * Makes the numbers one after another into a block of memory that goes to standard output each
 * time it fills, either as bare lines or as JSON lines from WriteLine.
 */
#include "cli/make_command.h"

#include "cli/line_format.h"
#include "cli/output.h"
#include "engine/birth_date.h"
#include "engine/kinds.h"
#include "engine/make.h"
#include "engine/random.h"

#include <memory>

namespace quenlor::cli {
namespace {

// Output is written in blocks of about this size.
constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

int RunMake(const MakeOptions& options) {
  SeedRandom(options.seed);
  LineSettings settings;
  settings.format = options.format;
  settings.language = options.language;
  settings.judging = Judging{TodayDate(), options.rules};
  constexpr std::size_t kLongest = kLongestNumber;
  const std::size_t line_room = MaxLineSize(kLongest, settings);
  // The size is tested only after a line is added, so a line may still start at byte 1048575; the
  // extra room takes the longest one.
  const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize + line_room);
  const auto scratch = std::make_unique_for_overwrite<char[]>(ScratchSize(kLongest, settings) + 1);
  char* end = block.get();
  for (std::uint64_t i = 0; i < options.count; ++i) {
    const std::string number = MakeNumber(options.kind, settings.judging, options.request);
    if (options.format == Format::kJson) {
      bool valid = true;
      end = WriteLine(number, settings, scratch.get(), end, valid);
    } else {
      end = std::copy(number.begin(), number.end(), end);
      *end++ = '\n';
    }
    if (static_cast<std::size_t>(end - block.get()) >= kBlockSize) {
      WriteOut(std::string_view(block.get(), end - block.get()));
      end = block.get();
    }
  }
  // Writes what the last full block left over; with a count of 0 the block is empty and nothing is
  // written.
  WriteOut(std::string_view(block.get(), end - block.get()));
  return 0;
}

}  // namespace quenlor::cli
