#include "cli/lines.h"

#include "engine/verdict.h"

#include <cstring>
#include <nlohmann/json.hpp>

namespace quenlor::cli {

void AppendJsonLine(std::string_view input, const NumberFacts& facts, std::string& out) {
  // Fields in the order a reader expects them, not sorted by name.
  nlohmann::ordered_json line;
  line["input"] = input;
  line["kind"] = facts.kind ? nlohmann::ordered_json(NumberKindName(*facts.kind)) : nullptr;
  line["valid"] = facts.valid;
  line["verdict"] = facts.verdict;
  if (facts.gender) line["gender"] = GenderName(*facts.gender);
  if (facts.birth_date) line["birth_date"] = IsoDateText(*facts.birth_date);
  if (facts.birthplace) line["birthplace"] = *facts.birthplace;
  if (facts.upgraded) line["upgraded"] = *facts.upgraded;
  if (facts.expected_check) line["expected_check"] = std::string(1, *facts.expected_check);
  out += line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  out += '\n';
}

bool AppendCheckedLine(std::string_view input, Format format, std::string& out) {
  if (format == Format::kJson) {
    const NumberFacts facts = DescribeNumber(input);
    AppendJsonLine(input, facts, out);
    return facts.valid || input.empty();
  }
  out += input;
  out += '\t';
  bool valid = true;
  if (const std::optional<std::string> verdict = VerdictForInput(input)) {
    out += *verdict;
    valid = VerdictIsValid(*verdict);
  }
  out += '\n';
  return valid;
}

bool AppendCheckedLines(std::string_view text, Format format, std::string& out) {
  bool all_valid = true;
  while (!text.empty()) {
    const void* found = std::memchr(text.data(), '\n', text.size());
    std::string_view line = text;
    if (found != nullptr) {
      const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
      line = text.substr(0, end);
      text.remove_prefix(end + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
    } else {
      text = {};
    }
    all_valid &= AppendCheckedLine(line, format, out);
  }
  return all_valid;
}

}  // namespace quenlor::cli
