// quenlor-cli: checks files of identity-card numbers and makes numbers in bulk, with the same
// engine and the same sentences as the window.
#include "cli/check_command.h"
#include "cli/make_command.h"
#include "cli/output.h"
#include "engine/birth_date.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <optional>
#include <sched.h>
#include <string>
#include <string_view>
#include <thread>

namespace quenlor::cli {
namespace {

// The date number (yyyymmdd) of an ISO 8601 calendar date "2025-03-15", or nullopt when the text
// is not one or the day does not exist.
std::optional<int> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto field = [&](std::size_t first, std::size_t length) -> std::optional<int> {
    int value = 0;
    const char* begin = text.data() + first;
    const char* end = begin + length;
    for (const char* p = begin; p != end; ++p) {
      if (*p < '0' || *p > '9') return std::nullopt;
    }
    std::from_chars(begin, end, value);
    return value;
  };
  const std::optional<int> year = field(0, 4);
  const std::optional<int> month = field(5, 2);
  const std::optional<int> day = field(8, 2);
  if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12) return std::nullopt;
  int length = MonthLengths[*month - 1];
  if (*month == 2 && IsLeapYear(*year)) length = 29;
  if (*day < 1 || *day > length) return std::nullopt;
  return *year * 10000 + *month * 100 + *day;
}

const CLI::Validator kIsoDate(
    [](std::string& text) -> std::string {
      return ParseIsoDate(text) ? std::string() : "not a date of the form YYYY-MM-DD: " + text;
    },
    "");

// Accepts a decimal number from 0 to `max` written with digits alone: no sign, no blanks.
CLI::Validator WholeNumber(std::uint64_t max) {
  return CLI::Validator(
      [max](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || text[0] == '+' || stop != end || error != std::errc() || value > max) {
          return "not a whole number from 0 to " + std::to_string(max) + ": " + text;
        }
        return {};
      },
      "");
}

// The cores this process may run on.
unsigned CoreCount() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    if (const int count = CPU_COUNT(&cores); count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// Fixes the date that verdicts are judged against for the whole run: the given one, or today's,
// read once so that a run across midnight judges every number alike.
void FixToday(const std::string& today) {
  FixTodayDate(today.empty() ? TodayDate().date_number : *ParseIsoDate(today));
}

std::string OneLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

int Run(int argc, char** argv) {
  CLI::App app(
      "Checks identity-card numbers (身分證字號) of Taiwan, Hong Kong, mainland China (18 "
      "characters and the old 15 digits) and Korea, one a line, and makes up valid ones.",
      "quenlor-cli");
  app.set_version_flag("--version", "quenlor-cli " QUENLOR_VERSION);
  app.require_subcommand(1);
  app.footer("Run quenlor-cli check --help or quenlor-cli make --help for each command.");

  CLI::App* check = app.add_subcommand(
      "check",
      "Writes one line for each input line, in input order: the input, a TAB and its verdict, "
      "or with --json a JSON object. Only the line ending (LF or CRLF) is removed. An empty line "
      "gets an empty verdict and counts as neither valid nor invalid.");
  check->footer(
      "Exit status: 0 when every number is valid, 1 when any is not, 2 on a usage error or an "
      "unreadable file, 141 when the reader of the output went away.");
  bool check_json = false;
  std::string check_today;
  unsigned jobs = CoreCount();
  std::vector<std::string> files;
  check->add_flag("--json", check_json,
                  "Write JSON Lines: input, kind, valid, verdict, and where the number carries "
                  "them gender, birth_date, birthplace, upgraded, expected_check");
  check->add_option("--today", check_today, "Judge birth dates against this day, not today")
      ->type_name("YYYY-MM-DD")
      ->check(kIsoDate);
  check->add_option("--jobs", jobs, "Threads that check, keeping input order (1 to 1024)")
      ->type_name("N")
      ->check(CLI::Range(1u, 1024u).description(""))
      ->capture_default_str();
  check->add_option("FILE", files, "Files read in turn; none, or -, is standard input")
      ->type_name("");

  CLI::App* make = app.add_subcommand("make", "Writes new valid numbers of one kind, one a line.");
  std::string type;
  MakeOptions make_options;
  std::string make_today;
  bool make_json = false;
  make->add_option("--type", type, "Kind of number: tw, hk, cn or kr")
      ->required()
      ->type_name("TYPE")
      ->check(CLI::IsMember({"tw", "hk", "cn", "kr"}));
  make->footer("Exit status: 0, or 2 on a usage error.");
  make->add_option("--count", make_options.count, "How many numbers")
      ->type_name("N")
      ->check(WholeNumber(UINT64_MAX))
      ->capture_default_str();
  make->add_option("--seed", make_options.seed,
                   "Seed of the random source, for the same numbers on every run; by default "
                   "the clock seeds it")
      ->type_name("S")
      ->check(WholeNumber(UINT32_MAX));
  make->add_option("--today", make_today, "Make birth dates as if on this day")
      ->type_name("YYYY-MM-DD")
      ->check(kIsoDate);
  make->add_flag("--json", make_json, "Write each number as a JSON object, as check --json does");

  // Said before parsing, which would only report that a command is missing.
  if (argc < 2) {
    PrintError("a command is needed: check or make (see --help)");
    return 2;
  }
  if (const std::string_view first = argv[1];
      !first.starts_with('-') && first != "check" && first != "make") {
    PrintError("not a command: " + std::string(first) + " (check or make)");
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return app.exit(error);  // --help or --version
    }
    PrintError(OneLine(error.what()));
    return 2;
  }

  if (check->parsed()) {
    FixToday(check_today);
    CheckOptions options;
    options.format = check_json ? Format::kJson : Format::kTab;
    options.jobs = jobs;
    options.files = files;
    return RunCheck(options);
  }
  FixToday(make_today);
  make_options.type = type == "tw"   ? MakeType::kTaiwan
                      : type == "hk" ? MakeType::kHongKong
                      : type == "cn" ? MakeType::kChina
                                     : MakeType::kKorea;
  make_options.format = make_json ? Format::kJson : Format::kTab;
  return RunMake(make_options);
}

}  // namespace
}  // namespace quenlor::cli

int main(int argc, char** argv) {
  quenlor::cli::IgnoreBrokenPipeSignal();
  return quenlor::cli::Run(argc, argv);
}
