// `quenlor-cli check`: one verdict line for every input line, in input order.
#pragma once

#include "cli/line_format.h"

#include <optional>
#include <string>
#include <vector>

namespace quenlor::cli {

struct CheckOptions {
  Format format = Format::kTab;
  bool trim = false;               // remove ASCII spaces and TABs around each line first
  bool compact = false;            // judge each line compacted (CompactNumber), after trimming
  Rules rules = Rules::kClassic;   // the rules numbers are judged by
  std::optional<NumberKind> kind;  // every line checked as this kind; none: chosen by length
  Language language = Language::kTraditionalChinese;  // of the verdicts
  unsigned jobs = 1;               // threads that check; 1 checks on the calling thread
  std::vector<std::string> files;  // read in turn; none, or "-", is standard input
};

// Checks every line of every file and writes the results to standard output. Returns the exit
// status: 0 when every number was valid, 1 when any was not, 2 when a file could not be read
// (it is named on standard error and the other files are still read) or when memory, threads or
// the room for a long line ran out (said on standard error; the output ends at a line's end).
int RunCheck(const CheckOptions& options);

}  // namespace quenlor::cli
