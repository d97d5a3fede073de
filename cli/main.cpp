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
#include <array>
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

// The parser takes an empty string as acceptance and anything else as the error message. The text
// itself is left unchanged, so FixToday parses it again and can count on getting a date.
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
  // Checked ahead of from_chars, which would stop at the first other character and read "12x" as
  // 12. As the text is digits throughout, `stop` has nothing to tell.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Two cases count as too large. With a `max` of 1024, "1025" parses but lies above it;
  // "99999999999999999999" does not fit 64 bits, and from_chars then leaves `value` at 0. Callers
  // must look at `in_range` before they use the value.
  in_range = error == std::errc() && value <= max;
  return value;
}

// Accepts a decimal number from `min` to `max` written with digits alone.
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
  // The limits are captured by value because the validator is used after this function has
  // returned.
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        bool in_range = true;
        const std::optional<std::uint64_t> value = DecimalNumber(text, max, in_range);
        if (!value) return "not a number: " + QuoteName(text);
        // DecimalNumber has tested only the upper limit, so the lower one is tested here: --jobs 0
        // gives "not in the range 1 to 1024: 0". The text is known to be digits by now and needs
        // no quoting.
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
  // Errors are not looked at, so the text must have passed WholeNumber or be one of the defaults
  // set in Run. An empty text would give 0, which is why Run tests `seed` for being empty before
  // it calls this.
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The most threads --jobs takes.
constexpr unsigned kMostJobs = 1024;

// The cores this process may run on.
unsigned CoreCount() {
  cpu_set_t cores;
  // The affinity mask counts only the cores left to this process, for example by taskset. The call
  // fails when the kernel's mask is larger than cpu_set_t, and the count of the whole machine is
  // used instead.
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    if (const int count = CPU_COUNT(&cores); count > 0) return static_cast<unsigned>(count);
  }
  // hardware_concurrency may return 0 when it cannot tell, and the number of threads must be at
  // least 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

// Fixes the date that verdicts are judged against for the whole run: the given one, or today's,
// read once so that a run across midnight judges every number alike.
void FixToday(const std::string& today) {
  // An empty text means that --today was not given. Any other has passed kIsoDate, so the result
  // can be dereferenced. This must run before anything reads TodayDate for judging.
  FixTodayDate(today.empty() ? TodayDate().date_number : *ParseIsoDate(today));
}

// A message of the command-line parser on one line, with whatever the user typed in it shown
// visibly.
std::string OneLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Line breaks inside the message become blanks before VisibleText sees it, so the error stays on
  // one line.
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return VisibleText(text);
}

// A seed for `make` without --seed: from the system's random source, so that runs close together
// make different numbers; the clock only if that source fails.
std::uint32_t FreshSeed() {
  std::uint32_t seed = 0;
  // Anything but a full four bytes counts as failure. The clock counts whole seconds, so two runs
  // that fall back on it within the same second get the same seed.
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
                 "), not with --rules classic";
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
// Every kind's name, for check --type.
std::vector<std::string> KindNames() {
  std::vector<std::string> names;
  for (const KindInfo& kind : Kinds()) names.emplace_back(kind.name);
  return names;
}

// "tw, tw-resident, hk, cn or kr": the kinds that can be made, from the registry.
std::vector<std::string> MadeKindNames() {
  std::vector<std::string> names;
  for (const KindInfo& kind : Kinds()) {
    // Kinds that can be checked but not made are left out, so --type refuses them as it would an
    // unknown name.
    if (kind.makes) names.emplace_back(kind.name);
  }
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

// The program's examples, after the list of commands.
std::string HelpExamples() {
  return "Examples:\n"
         "  quenlor-cli check numbers.txt     one verdict for each line of the file\n"
         "  echo " +
         std::string(Kinds().front().example) +
         " | quenlor-cli check --lang en\n"
         "  quenlor-cli check --json --compact < numbers.txt\n"
         "  quenlor-cli make --type cn --count 5 --gender female --born 1990..1999\n"
         "\n"
         "Run quenlor-cli check --help or quenlor-cli make --help for each command.";
}

// "classic" and "current", the rules' own names.
std::vector<std::string> RuleNames() {
  return {std::string(RulesName(Rules::kClassic)), std::string(RulesName(Rules::kCurrent))};
}

Rules RulesOfName(const std::string& name) {
  return name == RulesName(Rules::kCurrent) ? Rules::kCurrent : Rules::kClassic;
}

// What the options of check were given as.
struct CheckArguments {
  bool json = false;
  bool trim = false;
  bool compact = false;
  std::string today;
  // Today's rules by default; the window's, the rules the program was designed with, on request.
  std::string rules = std::string(RulesName(Rules::kCurrent));
  std::string lang = std::string(LanguageTag(kLanguages[0]));
  std::string jobs = std::to_string(std::min(CoreCount(), kMostJobs));
  std::string type;  // the kind every line is checked as; empty: the length chooses
  std::vector<std::string> files;
};

// What the options of make were given as; the options of a request (kRequestOptions), each with
// its value and whether it was given, are the engine's to read.
struct MakeArguments {
  std::string type;
  std::string rules = std::string(RulesName(Rules::kCurrent));
  std::array<std::string, kRequestOptions.size()> request_values;
  std::array<CLI::Option*, kRequestOptions.size()> request_options{};
  std::string count = "1";
  std::string seed;
  std::string today;
  bool json = false;
  std::string lang = std::string(LanguageTag(kLanguages[0]));
};

CLI::App* AddCheckCommand(CLI::App& app, CheckArguments& args) {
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
  check->add_flag("--json", args.json,
                  "Write JSON Lines: input, (with --compact) number, kind, valid, rules, lang, "
                  "verdict, and where the number carries them gender, birth_date, birthplace, "
                  "region, nationality, country, province, area, form, category, upgraded, "
                  "expected_check, check_digit, "
                  "foreigner, permit; and faults");
  check->add_option("--today", args.today, "Judge birth dates against this day, not today")
      ->type_name("YYYY-MM-DD")
      ->check(kIsoDate);
  check->add_flag("--trim", args.trim,
                  "Remove ASCII spaces and TABs around each line before checking it");
  check->add_flag("--compact", args.compact,
                  "Judge each line compacted, as people write numbers: blanks, hyphens, dashes "
                  "and / removed, brackets around the last character dropped, full-width letters "
                  "and digits made ASCII, letters upper case; the input column stays the line, "
                  "and JSON gains \"number\", what was judged. A line longer than 256 bytes is "
                  "judged as it stands");
  check
      ->add_option("--rules", args.rules,
                   "current: today's rules, which also accept the forms issued since (Taiwan "
                   "resident certificates, Korean numbers since 2000, mainland residence "
                   "permits, foreigners' permanent residence cards); classic: the rules the "
                   "program was designed with, as the window "
                   "judges, byte for byte what it always gave")
      ->type_name("RULES")
      ->check(CLI::IsMember(RuleNames()))
      ->capture_default_str();
  check
      ->add_option("--lang", args.lang,
                   "The language of the verdicts: " + LanguageList(true) +
                       ", or a tag read as one (en-US, zh-TW, zh-CN)")
      ->type_name("TAG")
      ->check(LanguageTagValidator())
      ->capture_default_str();
  std::string kind_list;
  for (const std::string& name : KindNames()) kind_list += (kind_list.empty() ? "" : ", ") + name;
  check
      ->add_option("--type", args.type,
                   "Check every line as this kind of number whatever its length (" + kind_list +
                       "); a line of another length is not valid, and its verdict says the "
                       "lengths the kind has")
      ->type_name("KIND")
      ->check(CLI::IsMember(KindNames()));
  check->add_option("--jobs", args.jobs, "Threads that check, keeping input order (1 to 1024)")
      ->type_name("N")
      ->check(WholeNumber(1, kMostJobs))
      ->capture_default_str();
  check->add_option("FILE", args.files, "Files read in turn; none, or -, is standard input")
      ->type_name("");
  return check;
}

// The help of an option of a request, from the registry's rows.
std::string RequestOptionHelp(MakeOption option) {
  switch (option) {
    case MakeOption::kForm:
      return "For " + MadeKindsWith(&KindInfo::has_form) +
             ": 2021, the form issued since 2 January 2021 (the default), or legacy, the older "
             "one";
    case MakeOption::kGender:
      return "male or female (" + MadeKindsWith(&KindInfo::has_gender) + ")";
    case MakeOption::kBorn:
      return "Birth dates in a day or a range of days: YYYY-MM-DD, YYYY, or FROM..TO of either (" +
             MadeKindsWith(&KindInfo::has_birth_date) +
             "); within what the kind can carry, not after --today";
    case MakeOption::kPlace:
      return PlaceHelp();
    case MakeOption::kCategory:
      return "For " + MadeKindsWith(&KindInfo::has_form) +
             " of the 2021 form: foreign-or-stateless, national-without-household, "
             "hong-kong-or-macao or mainland";
    case MakeOption::kNationality:
      return "For " + MadeKindsWith(&KindInfo::has_nationality) +
             ": the holder's country, its three-digit numeric code or three-letter code of ISO "
             "3166-1 (840 or USA)";
    case MakeOption::kKind:
    case MakeOption::kToday:
    case MakeOption::kRules:
      break;
  }
  return {};
}

// The name of the value of an option of a request in the help.
std::string_view RequestOptionValueName(MakeOption option) {
  switch (option) {
    case MakeOption::kForm:
      return "FORM";
    case MakeOption::kGender:
      return "GENDER";
    case MakeOption::kBorn:
      return "DAYS";
    case MakeOption::kPlace:
      return "CODE";
    case MakeOption::kCategory:
      return "CATEGORY";
    case MakeOption::kNationality:
      return "COUNTRY";
    case MakeOption::kKind:
    case MakeOption::kToday:
    case MakeOption::kRules:
      break;
  }
  return {};
}

CLI::App* AddMakeCommand(CLI::App& app, MakeArguments& args) {
  CLI::App* make = app.add_subcommand("make", "Writes new valid numbers of one kind, one a line.");
  make->add_option("--type", args.type, MadeKindsHelp())
      ->required()
      ->type_name("TYPE")
      ->check(CLI::IsMember(MadeKindNames()));
  make->add_option("--rules", args.rules,
                   "The rules the numbers must pass: current, today's, by which kr makes numbers "
                   "of every century and of foreign residents and tw-resident can be made; or "
                   "classic, the rules the program was designed with")
      ->type_name("RULES")
      ->check(CLI::IsMember(RuleNames()))
      ->capture_default_str();
  // The options of a request are read and checked by the engine, as the package's are.
  for (std::size_t i = 0; i < kRequestOptions.size(); ++i) {
    const MakeOption option = kRequestOptions[i];
    args.request_options[i] = make->add_option("--" + std::string(MakeOptionName(option)),
                                               args.request_values[i], RequestOptionHelp(option))
                                  ->type_name(std::string(RequestOptionValueName(option)));
  }
  make->footer("Exit status: 0, or 2 on a usage error or a request no number can meet.");
  make->add_option("--count", args.count, "How many numbers")
      ->type_name("N")
      ->check(WholeNumber(0, UINT64_MAX))
      ->capture_default_str();
  make->add_option("--seed", args.seed,
                   "Seed of the random source, for the same numbers on every run; by default "
                   "the system's random source seeds it")
      ->type_name("S")
      ->check(WholeNumber(0, UINT32_MAX));
  make->add_option("--today", args.today, "Make birth dates as if on this day")
      ->type_name("YYYY-MM-DD")
      ->check(kIsoDate);
  make->add_flag("--json", args.json, "Write each number as a JSON object, as check --json does");
  make->add_option("--lang", args.lang,
                   "With --json, the language of the verdicts: " + LanguageList(false) +
                       ", or a tag read as one")
      ->type_name("TAG")
      ->check(LanguageTagValidator())
      ->capture_default_str();
  return make;
}

// Parses the arguments into the commands' options: the exit status when that ends the run (help,
// version, or a usage error said on standard error), nothing when a command is to run.
std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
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
  return std::nullopt;
}

int RunParsedCheck(const CheckArguments& args) {
  FixToday(args.today);
  CheckOptions options;
  options.language = *LanguageOfTag(args.lang);
  options.format = args.json ? Format::kJson : Format::kTab;
  options.trim = args.trim;
  options.compact = args.compact;
  options.rules = RulesOfName(args.rules);
  if (!args.type.empty()) {
    const KindInfo& kind = *FindKind(args.type);
    if (kind.current_rules_only && options.rules != Rules::kCurrent) {
      PrintError("--type: numbers of kind " + args.type +
                 " are judged by today's rules (--rules current)");
      return 2;
    }
    options.kind = kind.kind;
  }
  options.jobs = static_cast<unsigned>(NumberValue(args.jobs));
  options.files = args.files;
  return RunCheck(options);
}

int RunParsedMake(const MakeArguments& args) {
  MakeOptions options;
  options.rules = RulesOfName(args.rules);
  options.kind = FindKind(args.type)->kind;
  // Every option given is the engine's to judge, an empty value too (an unset shell variable):
  // taken as no option, it would make numbers of another order than the one asked for.
  for (std::size_t i = 0; i < kRequestOptions.size(); ++i) {
    if (args.request_options[i]->count() == 0) continue;
    const MakeOption option = kRequestOptions[i];
    const std::string& value = args.request_values[i];
    if (const std::optional<MakeRefusal> refusal = SetMakeOption(options.request, option, value)) {
      PrintError("--" + std::string(MakeOptionName(option)) + " " +
                 (value.empty() ? std::string("''") : VisibleText(value)) + ": " +
                 refusal->message);
      return 2;
    }
  }
  FixToday(args.today);
  const Judging judging{TodayDate(), options.rules};
  if (const std::optional<MakeRefusal> refusal =
          CheckMake(options.kind, judging, options.request)) {
    std::string option = "--" + std::string(MakeOptionName(refusal->option));
    if (refusal->option == MakeOption::kKind) option = "--type";
    PrintError(option + ": " + refusal->message);
    return 2;
  }
  options.count = NumberValue(args.count);
  options.seed =
      args.seed.empty() ? FreshSeed() : static_cast<std::uint32_t>(NumberValue(args.seed));
  options.format = args.json ? Format::kJson : Format::kTab;
  options.language = *LanguageOfTag(args.lang);
  return RunMake(options);
}

int Run(int argc, char** argv) {
  CLI::App app(
      "Checks identity-card numbers (身分證字號) of Taiwan, Hong Kong, mainland China (18 "
      "characters and the old 15 digits) and Korea, one a line, and makes up valid ones.",
      "quenlor-cli");
  app.set_version_flag("--version", "quenlor-cli " QUENLOR_VERSION);
  app.require_subcommand(1);
  app.footer(HelpExamples());
  CheckArguments check_args;
  MakeArguments make_args;
  CLI::App* check = AddCheckCommand(app, check_args);
  AddMakeCommand(app, make_args);
  if (const std::optional<int> status = Parse(app, argc, argv)) return *status;
  return check->parsed() ? RunParsedCheck(check_args) : RunParsedMake(make_args);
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
