#include "cli/check_command.h"

#include "cli/check_pipeline.h"
#include "cli/line_format.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "cli/source.h"
#include "engine/birth_date.h"
#include "engine/compact.h"
#include "engine/judgement.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <system_error>
#include <unistd.h>

namespace quenlor::cli {
namespace {

// kChangedWhileRead is -1, not an errno value, so it is told apart before strerror is asked.
std::string ReadFailure(const std::string& name, int error) {
  return name + ": " +
         (error == kChangedWhileRead ? std::string("changed while it was read")
                                     : std::string(std::strerror(error)));
}

// True when a name that is no file reads as a number: letters, digits (six at least, as every
// kind has) and the brackets, blanks and hyphens people write numbers with, of a length some kind
// takes. `check A123456789`, which the user most likely meant to be checked.
bool ReadsAsNumber(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.starts_with('-')) return false;
  if (std::count_if(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) < 6) {
    return false;
  }
  for (const char c : name) {
    const bool alphanumeric =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alphanumeric && c != '(' && c != ')' && c != '-' && c != ' ') return false;
  }
  return Judge(CompactNumber(name), Judging{TodayDate(), Rules::kCurrent}).kind.has_value();
}

// The message of a file that cannot be opened; for a name that reads as a number, how to check it.
std::string OpenFailure(const std::string& file, int error) {
  std::string message = ReadFailure(QuoteName(file), error);
  if (error == ENOENT && ReadsAsNumber(file)) {
    message += "; to check it as a number: echo " + QuoteName(file) + " | quenlor-cli check";
    // A number written with brackets, blanks or hyphens is judged compacted.
    if (CompactNumber(file) != file) message += " --compact";
  }
  return message;
}

int CheckFiles(const CheckOptions& options, Checker& checker) {
  bool read_failed = false;
  std::vector<std::string> files = options.files;
  if (files.empty()) files.emplace_back("-");
  for (const std::string& file : files) {
    if (file == "-") {
      FileSource source(STDIN_FILENO);
      if (const int error = checker.Check(source); error != 0) {
        checker.Finish();
        PrintError(ReadFailure("standard input", error));
        read_failed = true;
      }
      continue;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      // Earlier files' output first, so that the message stands where the file would have.
      checker.Finish();
      PrintError(OpenFailure(file, error));
      read_failed = true;
      continue;
    }
    FileSource source(fd);
    const int error = checker.Check(source);
    if (error != 0) {
      checker.Finish();
      PrintError(ReadFailure(QuoteName(file), error));
      read_failed = true;
    }
    ::close(fd);
  }
  checker.Finish();
  if (read_failed) return 2;
  return checker.all_valid() ? 0 : 1;
}

}  // namespace

int RunCheck(const CheckOptions& options) {
  LineSettings settings;
  settings.format = options.format;
  settings.trim = options.trim;
  settings.compact = options.compact;
  // On a terminal the input column must not move the cursor or start escape sequences; to a
  // file or a pipe it stays byte for byte what was read.
  settings.visible_input = ::isatty(STDOUT_FILENO) == 1;
  settings.judging = Judging{TodayDate(), options.rules, options.kind};
  settings.language = options.language;
  const VerdictLines format(settings);
  StandardOutput output;
  std::unique_ptr<Checker> checker;
  try {
    checker = std::make_unique<Checker>(settings, format, options.jobs, output);
  } catch (const std::system_error& error) {
    PrintError("cannot start " + std::to_string(options.jobs) +
               " threads: " + std::strerror(error.code().value()));
    return 2;
  } catch (const std::bad_alloc&) {
    PrintError("out of memory");
    return 2;
  }
  try {
    return CheckFiles(options, *checker);
  } catch (const FatalError& error) {
    checker->Abandon();
    PrintError(error.what());
  } catch (const std::bad_alloc&) {
    checker->Abandon();
    PrintError("out of memory");
  }
  return 2;
}

}  // namespace quenlor::cli
