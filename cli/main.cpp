// quenlor-cli: checks files of identity-card numbers and makes numbers in bulk, with the same
// engine and the same sentences as the window.
#include "cli/check_command.h"
#include "cli/make_command.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "engine/birth_date.h"
#include "engine/kinds.h"
#include "engine/make.h"
#include "engine/wording.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <new>
#include <optional>
#include <sched.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/random.h>
#include <thread>
#include <tuple>

namespace quenlor::cli {
namespace {

const CLI::Validator kIsoDate(
    [](std::string& text) -> std::string {
      return ParseIsoDate(text) ? std::string()
                                : "not a date of the form YYYY-MM-DD: " + QuoteName(text);
    },
    "");

// The value of a decimal number written with digits alone (no sign, blanks or base prefix), or
// nullopt; `in_range` is false for a number above `max`.
std::optional<std::uint64_t> DecimalNumber(std::string_view text, std::uint64_t max,
                                           bool& in_range) {
  in_range = true;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  in_range = error == std::errc() && value <= max;
  return value;
}

// Accepts a decimal number from `min` to `max` written with digits alone.
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        bool in_range = true;
        const std::optional<std::uint64_t> value = DecimalNumber(text, max, in_range);
        if (!value) return "not a number: " + QuoteName(text);
        if (!in_range || *value < min) {
          return "not in the range " + std::to_string(min) + " to " + std::to_string(max) + ": " +
                 text;
        }
        return {};
      },
      "");
}

// The value of a number that WholeNumber has accepted.
std::uint64_t NumberValue(const std::string& text) {
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The most threads --jobs takes.
constexpr unsigned kMostJobs = 1024;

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

// A message of the command-line parser on one line, with whatever the user typed in it shown
// visibly.
std::string OneLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return VisibleText(text);
}

// A seed for `make` without --seed: from the system's random source, so that runs close together
// make different numbers; the clock only if that source fails.
std::uint32_t FreshSeed() {
  std::uint32_t seed = 0;
  if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
  return static_cast<std::uint32_t>(std::time(nullptr));
}

// "tw, tw-resident and cn": the kinds that can be made whose row sets `field`, joined with
// `last` before the last one.
std::string MadeKindsWith(bool KindInfo::*field, std::string_view last = ", ") {
  std::vector<std::string_view> names;
  for (const KindInfo& kind : Kinds()) {
    if (kind.makes && kind.*field) names.push_back(kind.name);
  }
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? last : ", ";
    list += names[i];
  }
  return list;
}

// The help of --type: the kinds made by the classic rules, then those made by today's only.
std::string MadeKindsHelp() {
  std::string classic;
  std::string current;
  std::vector<const KindInfo*> classic_kinds;
  for (const KindInfo& kind : Kinds()) {
    if (!kind.makes) continue;
    if (kind.current_rules_only) {
      current += "; " + std::string(kind.name) + " (" + std::string(kind.summary) +
                 ") with --rules current";
    } else {
      classic_kinds.push_back(&kind);
    }
  }
  for (std::size_t i = 0; i < classic_kinds.size(); ++i) {
    if (i > 0) classic += i + 1 == classic_kinds.size() ? " or " : ", ";
    classic += classic_kinds[i]->name;
  }
  return "Kind of number: " + classic + current;
}

// The help of --place: what it gives for each kind that carries a place, kinds that take the same
// place named together.
std::string PlaceHelp() {
  std::vector<std::pair<std::string_view, std::string>> places;
  for (const KindInfo& kind : Kinds()) {
    if (!kind.makes || !kind.has_place) continue;
    const auto same = std::find_if(places.begin(), places.end(), [&](const auto& place) {
      return place.first == kind.place_summary;
    });
    if (same == places.end()) {
      places.emplace_back(kind.place_summary, std::string(kind.name));
    } else {
      same->second += ", " + std::string(kind.name);
    }
  }
  std::string help;
  for (const auto& [summary, kinds] : places) {
    if (!help.empty()) help += "; ";
    help += kinds + ": " + std::string(summary);
  }
  return help;
}

// "tw, tw-resident, hk, cn or kr": the kinds that can be made, from the registry.
std::vector<std::string> MadeKindNames() {
  std::vector<std::string> names;
  for (const KindInfo& kind : Kinds()) {
    if (kind.makes) names.emplace_back(kind.name);
  }
  return names;
}

// Every kind's name, for check --type.
std::vector<std::string> KindNames() {
  std::vector<std::string> names;
  for (const KindInfo& kind : Kinds()) names.emplace_back(kind.name);
  return names;
}

// A --lang value: any BCP 47 tag of a wording, read as LanguageOfTag reads it (en-US, zh-TW).
CLI::Validator LanguageTagValidator() {
  std::string tags;
  for (const Language language : kLanguages) {
    if (!tags.empty()) tags += ", ";
    tags += LanguageTag(language);
  }
  return {[tags](const std::string& value) -> std::string {
            if (LanguageOfTag(value)) return {};
            return "a language tag of " + tags + " (as en-US, zh-TW, zh-CN), not " + value;
          },
          "TAG"};
}

// "zh-Hant (Traditional Chinese, the default), zh-Hans (Simplified Chinese) or en (English)", with
// the languages' names or, `named` false, "zh-Hant (the default), zh-Hans or en".
std::string LanguageList(bool named) {
  std::string list;
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    if (i > 0) list += i + 1 == kLanguages.size() ? " or " : ", ";
    list += LanguageTag(kLanguages[i]);
    if (named || i == 0) {
      list += " (";
      if (named) list += kLanguageNames[i];
      if (i == 0) list += named ? ", the default" : "the default";
      list += ")";
    }
  }
  return list;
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
      "or with --json a JSON object. Only the line ending (LF or CRLF) is removed, unless --trim "
      "or --compact is given. An empty line gets an empty verdict and counts as neither valid "
      "nor invalid (in JSON valid is null). A UTF-8 byte-order mark at the start of each input "
      "is skipped.");
  check->footer(
      "Exit status: 0 when every number is valid, 1 when any is not, 2 on a usage error, an "
      "unreadable file, a write error or when memory, threads or the room for a long line ran "
      "out, 141 when the reader of the output went away.");
  bool check_json = false;
  bool trim = false;
  std::string check_today;
  std::string jobs = std::to_string(std::min(CoreCount(), kMostJobs));
  std::vector<std::string> files;
  check->add_flag("--json", check_json,
                  "Write JSON Lines: input, (with --compact) number, kind, valid, rules, lang, "
                  "verdict, and where the number carries them gender, birth_date, birthplace, "
                  "region, area, form, category, upgraded, expected_check, check_digit, "
                  "foreigner, permit; and faults");
  check->add_option("--today", check_today, "Judge birth dates against this day, not today")
      ->type_name("YYYY-MM-DD")
      ->check(kIsoDate);
  check->add_flag("--trim", trim,
                  "Remove ASCII spaces and TABs around each line before checking it");
  bool compact = false;
  check->add_flag("--compact", compact,
                  "Judge each line compacted, as people write numbers: blanks, hyphens, dashes "
                  "and / removed, brackets around the last character dropped, full-width letters "
                  "and digits made ASCII, letters upper case; the input column stays the line, "
                  "and JSON gains \"number\", what was judged. A line longer than 256 bytes is "
                  "judged as it stands");
  std::string check_rules = "classic";
  check
      ->add_option("--rules", check_rules,
                   "classic: the rules the program was designed with; current: also the forms "
                   "issued since (Taiwan resident certificates, Korean numbers since 2000, "
                   "mainland residence permits)")
      ->type_name("RULES")
      ->check(CLI::IsMember({"classic", "current"}))
      ->capture_default_str();
  std::string check_lang = "zh-Hant";
  check
      ->add_option("--lang", check_lang,
                   "The language of the verdicts: " + LanguageList(true) +
                       ", or a tag read as one (en-US, zh-TW, zh-CN)")
      ->type_name("TAG")
      ->check(LanguageTagValidator())
      ->capture_default_str();
  std::string check_type;
  std::string kind_list;
  for (const std::string& name : KindNames()) kind_list += (kind_list.empty() ? "" : ", ") + name;
  check
      ->add_option("--type", check_type,
                   "Check every line as this kind of number whatever its length (" + kind_list +
                       "); a line of another length is not valid, and its verdict says the "
                       "lengths the kind has")
      ->type_name("KIND")
      ->check(CLI::IsMember(KindNames()));
  check->add_option("--jobs", jobs, "Threads that check, keeping input order (1 to 1024)")
      ->type_name("N")
      ->check(WholeNumber(1, kMostJobs))
      ->capture_default_str();
  check->add_option("FILE", files, "Files read in turn; none, or -, is standard input")
      ->type_name("");

  CLI::App* make = app.add_subcommand("make", "Writes new valid numbers of one kind, one a line.");
  std::string type;
  MakeOptions make_options;
  std::string make_today;
  bool make_json = false;
  make->add_option("--type", type, MadeKindsHelp())
      ->required()
      ->type_name("TYPE")
      ->check(CLI::IsMember(MadeKindNames()));
  std::string make_rules = "classic";
  make->add_option("--rules", make_rules,
                   "The rules the numbers must pass: classic, or current, by which kr makes "
                   "numbers of every century and of foreign residents")
      ->type_name("RULES")
      ->check(CLI::IsMember({"classic", "current"}))
      ->capture_default_str();
  // The options of a request are read and checked by the engine, as the package's are.
  std::string form;
  std::string gender;
  std::string born;
  std::string place;
  std::string category;
  CLI::Option* const form_option =
      make->add_option("--form", form,
                       "For " + MadeKindsWith(&KindInfo::has_form) +
                           ": 2021, the form issued since 2 January 2021 (the default), or legacy, "
                           "the older one")
          ->type_name("FORM");
  CLI::Option* const gender_option =
      make->add_option("--gender", gender,
                       "male or female (" + MadeKindsWith(&KindInfo::has_gender) + ")")
          ->type_name("GENDER");
  CLI::Option* const born_option =
      make->add_option("--born", born,
                       "Birth dates in a day or a range of days: YYYY-MM-DD, YYYY, or FROM..TO of "
                       "either (" +
                           MadeKindsWith(&KindInfo::has_birth_date) +
                           "); within what the kind can carry, not after --today")
          ->type_name("DAYS");
  CLI::Option* const place_option =
      make->add_option("--place", place, PlaceHelp())->type_name("CODE");
  CLI::Option* const category_option =
      make->add_option("--category", category,
                       "For " + MadeKindsWith(&KindInfo::has_form) +
                           " of the 2021 form: foreign-or-stateless, "
                           "national-without-household, hong-kong-or-macao or mainland")
          ->type_name("CATEGORY");
  make->footer("Exit status: 0, or 2 on a usage error or a request no number can meet.");
  std::string count = "1";
  std::string seed;
  make->add_option("--count", count, "How many numbers")
      ->type_name("N")
      ->check(WholeNumber(0, UINT64_MAX))
      ->capture_default_str();
  make->add_option("--seed", seed,
                   "Seed of the random source, for the same numbers on every run; by default "
                   "the system's random source seeds it")
      ->type_name("S")
      ->check(WholeNumber(0, UINT32_MAX));
  make->add_option("--today", make_today, "Make birth dates as if on this day")
      ->type_name("YYYY-MM-DD")
      ->check(kIsoDate);
  make->add_flag("--json", make_json, "Write each number as a JSON object, as check --json does");
  std::string make_lang = "zh-Hant";
  make->add_option("--lang", make_lang,
                   "With --json, the language of the verdicts: " + LanguageList(false) +
                       ", or a tag read as one")
      ->type_name("TAG")
      ->check(LanguageTagValidator())
      ->capture_default_str();

  // Said before parsing, which would only report that a command is missing.
  if (argc < 2) {
    PrintError("a command is needed: check or make (see --help)");
    return 2;
  }
  if (const std::string_view first = argv[1];
      !first.starts_with('-') && first != "check" && first != "make") {
    PrintError("not a command: " + QuoteName(first) + " (check or make)");
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      // --help or --version, written as all output is, so that a write error is reported.
      std::ostringstream text;
      app.exit(error, text, text);
      WriteOut(text.str());
      return 0;
    }
    PrintError(OneLine(error.what()));
    return 2;
  }

  if (check->parsed()) {
    FixToday(check_today);
    CheckOptions options;
    options.language = *LanguageOfTag(check_lang);
    options.format = check_json ? Format::kJson : Format::kTab;
    options.trim = trim;
    options.compact = compact;
    options.rules = check_rules == "current" ? Rules::kCurrent : Rules::kClassic;
    if (!check_type.empty()) {
      const KindInfo& kind = *FindKind(check_type);
      if (kind.current_rules_only && options.rules != Rules::kCurrent) {
        PrintError("--type: numbers of kind " + check_type +
                   " are judged by today's rules (--rules current)");
        return 2;
      }
      options.kind = kind.kind;
    }
    options.jobs = static_cast<unsigned>(NumberValue(jobs));
    options.files = files;
    return RunCheck(options);
  }
  make_options.rules = make_rules == "current" ? Rules::kCurrent : Rules::kClassic;
  make_options.kind = FindKind(type)->kind;
  // Every option given is the engine's to judge, an empty value too (an unset shell variable):
  // taken as no option, it would make numbers of another order than the one asked for.
  const std::tuple<MakeOption, const CLI::Option*, const std::string*> given[] = {
      {MakeOption::kForm, form_option, &form},
      {MakeOption::kGender, gender_option, &gender},
      {MakeOption::kBorn, born_option, &born},
      {MakeOption::kPlace, place_option, &place},
      {MakeOption::kCategory, category_option, &category}};
  for (const auto& [option, parsed, value] : given) {
    if (parsed->count() == 0) continue;
    if (const std::optional<MakeRefusal> refusal =
            SetMakeOption(make_options.request, option, *value)) {
      PrintError("--" + std::string(MakeOptionName(option)) + " " +
                 (value->empty() ? std::string("''") : VisibleText(*value)) + ": " +
                 refusal->message);
      return 2;
    }
  }
  FixToday(make_today);
  const Judging judging{TodayDate(), make_options.rules};
  if (const std::optional<MakeRefusal> refusal =
          CheckMake(make_options.kind, judging, make_options.request)) {
    std::string option = "--" + std::string(MakeOptionName(refusal->option));
    if (refusal->option == MakeOption::kKind) option = "--type";
    PrintError(option + ": " + refusal->message);
    return 2;
  }
  make_options.count = NumberValue(count);
  make_options.seed = seed.empty() ? FreshSeed() : static_cast<std::uint32_t>(NumberValue(seed));
  make_options.format = make_json ? Format::kJson : Format::kTab;
  make_options.language = *LanguageOfTag(make_lang);
  return RunMake(make_options);
}

}  // namespace
}  // namespace quenlor::cli

int main(int argc, char** argv) {
  quenlor::cli::ReserveStandardDescriptors();
  quenlor::cli::IgnoreWriteSignals();
  try {
    return quenlor::cli::Run(argc, argv);
  } catch (const std::bad_alloc&) {
    quenlor::cli::PrintError("out of memory");
    return 2;
  } catch (const std::exception& error) {
    // Whatever else Run lets out ends the program with its message, not through std::terminate.
    quenlor::cli::PrintError(error.what());
    return 2;
  }
}
