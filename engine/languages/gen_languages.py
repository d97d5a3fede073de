#!/usr/bin/env python3
"""Compiles the language files (one TOML file a language, in this folder) into C++.

Writes two files: `language_list.h`, the Language enumeration with the tags in the order the files
give, and `language_texts.inc`, each language's phrases and names as the constant tables that
engine/wording.cpp compiles its writers from. A file that lacks a phrase, has one the engine does
not know, or fills a phrase with a slot the phrase cannot hold stops the build with a message that
says which file and which phrase.
"""

import argparse
import pathlib
import re
import sys
import tomllib

SENTENCE_SLOTS = {"number", "area", "place", "permit", "gender", "date", "category", "upgraded",
                  "nocheck", "expected", "nationality", "province"}
FAULT_SLOTS = {"positions", "expected", "last"}
NAMED_SLOTS = {"positions", "char"}
FRAME_SLOTS = {"number", "kind"}

# Each table of a language file: its keys, and for each the slots it may hold (None: a list of
# names, not a phrase).
SCHEMA = {
    "names": {"genders": None, "months": None},
    "columns": {"areas": None, "permits": None, "categories": None, "places": None},
    "faults": {
        "opening": FRAME_SLOTS,
        "letter": FAULT_SLOTS,
        "letters": FAULT_SLOTS,
        "digits": FAULT_SLOTS,
        "all_digits": FAULT_SLOTS,
        "gender": FAULT_SLOTS,
        "letter_named": NAMED_SLOTS,
        "digit_named": NAMED_SLOTS,
        "full_width_digit": NAMED_SLOTS,
        "gender_named": NAMED_SLOTS,
        "birth_date": FAULT_SLOTS,
        "check": FAULT_SLOTS,
        "check_character": FAULT_SLOTS,
        "region": FAULT_SLOTS,
        "nationality": FAULT_SLOTS,
        "mark": FAULT_SLOTS,
        "length": {"has", "needs"},
        "length_or": set(),
        "separator": set(),
        "last_separator": set(),
        "pair_separator": set(),
        "closing": FRAME_SLOTS,
        "unsupported": {"echo"},
    },
    "positions": {"one": {"from"}, "pair": {"from", "to"}, "range": {"from", "to"}, "words": None},
    "date": {"date": {"year", "month", "day"}, "not_yet_born": set(), "beyond_record": set(),
             "aged": {"age"}, "past_record": {"age"}},
    "place": {"known": {"name"}, "unknown": set()},
    "history": {"abolished": {"year"}, "renamed": {"year", "places"}, "became": {"year", "places"},
                "merged": {"year", "places"}, "divided": {"year", "places"}, "separator": set(),
                "last_separator": set(), "unlisted": set()},
}
# What only the program's own wording (the language of order 0) says, and no other needs.
OWN_WORDING_ONLY = {("date", "beyond_record")}
# What the program's own wording may leave out, keeping its sentences as they are: the phrases that
# name the character at fault.
NOT_IN_OWN_WORDING = {("faults", "letter_named"), ("faults", "digit_named"),
                      ("faults", "full_width_digit"), ("faults", "gender_named")}
# How many names each list holds; None for any number.
LIST_SIZES = {"genders": 2, "months": 12, "words": None}
COLUMNS = {"traditional", "simplified", "english", "korean"}
TOP_KEYS = {"tag", "name", "enumerator", "order", "kinds"} | SCHEMA.keys()

SLOT = re.compile(r"\{([^{}]*)\}")


class LanguageError(Exception):
    pass


def check_phrase(where, text, slots):
    if not isinstance(text, str):
        raise LanguageError(f"{where} must be a text")
    if '"' in text.replace('"{echo}"', "") or "\\" in text:
        # Only the echo of what was typed may hold a quote or a backslash: a JSON writer looks for
        # them nowhere else.
        raise LanguageError(f"{where} holds a quote or a backslash")
    for name in SLOT.findall(text):
        if name not in slots:
            allowed = ", ".join("{" + s + "}" for s in sorted(slots)) or "no slot"
            raise LanguageError(f"{where} holds {{{name}}}, which it cannot fill ({allowed})")
    if re.sub(SLOT, "", text).count("{") or re.sub(SLOT, "", text).count("}"):
        raise LanguageError(f"{where} has an unmatched brace")


def check_names(where, names, size):
    if not isinstance(names, list) or not all(isinstance(n, str) for n in names):
        raise LanguageError(f"{where} must be a list of texts")
    if size is not None and len(names) != size:
        raise LanguageError(f"{where} must hold {size} names, not {len(names)}")
    for name in names:
        check_phrase(where, name, set())


def read_language(path):
    """The checked contents of one language file."""
    try:
        with open(path, "rb") as file:
            data = tomllib.load(file)
    except tomllib.TOMLDecodeError as error:
        raise LanguageError(f"{path.name}: {error}") from error
    name = path.name

    def need(table, key, where):
        if key not in table:
            raise LanguageError(f"{name}: {where} has no `{key}`")
        return table[key]

    for key in data:
        if key not in TOP_KEYS:
            raise LanguageError(f"{name}: unknown key `{key}`")
    for key in ("tag", "name", "enumerator"):
        if not isinstance(need(data, key, "the file"), str):
            raise LanguageError(f"{name}: `{key}` must be a text")
    if not re.fullmatch(r"k[A-Z][A-Za-z]*", data["enumerator"]):
        raise LanguageError(f"{name}: `enumerator` must be a C++ name such as kEnglish")
    if not isinstance(need(data, "order", "the file"), int):
        raise LanguageError(f"{name}: `order` must be a number")
    if path.stem != data["tag"]:
        raise LanguageError(f"{name}: the file of language {data['tag']} must be {data['tag']}.toml")

    for table, keys in SCHEMA.items():
        values = need(data, table, "the file")
        for key in values:
            if key not in keys:
                raise LanguageError(f"{name}: [{table}] has an unknown key `{key}`")
        for key, slots in keys.items():
            if (table, key) in OWN_WORDING_ONLY and key not in values and data["order"] != 0:
                continue
            if (table, key) in NOT_IN_OWN_WORDING and key not in values and data["order"] == 0:
                continue
            value = need(values, key, f"[{table}]")
            where = f"{name}: [{table}] {key}"
            if table == "columns":
                if value not in COLUMNS:
                    raise LanguageError(f"{where} must be one of {', '.join(sorted(COLUMNS))}")
            elif slots is None:
                check_names(where, value, LIST_SIZES[key])
            else:
                check_phrase(where, value, slots)
    if SLOT.findall(data["faults"]["unsupported"]) != ["echo"]:
        raise LanguageError(f"{name}: [faults] unsupported must hold {{echo}} once")
    if SLOT.findall(data["date"]["date"]).count("year") != 1:
        raise LanguageError(f"{name}: [date] date must hold {{year}} once")

    kinds = need(data, "kinds", "the file")
    for kind, phrases in kinds.items():
        if not isinstance(phrases, dict):
            raise LanguageError(f"{name}: kinds.{kind} must be a table")
        if "name" not in phrases:
            raise LanguageError(f"{name}: [kinds.{kind}] has no `name`")
        check_phrase(f"{name}: [kinds.{kind}] name", phrases["name"], set())
        if len(phrases) - 1 > MAX_SENTENCES:
            raise LanguageError(f"{name}: [kinds.{kind}] has more than {MAX_SENTENCES} sentences")
        for key, text in phrases.items():
            if key != "name":
                check_phrase(f"{name}: [kinds.{kind}] {key}", text, SENTENCE_SLOTS)
    return data


# The most sentences one kind has, as engine/wording.cpp's tables hold them.
MAX_SENTENCES = 4


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def phrase(text):
    return f"PhraseOf<{literal(text)}>()"


def column(name):
    return "PlaceNames::k" + name.capitalize()


def names(values):
    return "{" + ", ".join(literal(v) for v in values) + "}"


def write_list(languages):
    tags = ", ".join(literal(l["tag"]) for l in languages)
    english_names = ", ".join(literal(l["name"]) for l in languages)
    enumerators = ", ".join(l["enumerator"] for l in languages)
    qualified = ", ".join("Language::" + l["enumerator"] for l in languages)
    count = len(languages)
    history = "\n".join(
        "    {" + ", ".join(literal(v) for v in [l["columns"]["places"]] + [
            l["history"][k] for k in ("abolished", "renamed", "became", "merged", "divided",
                                      "separator", "last_separator", "unlisted")]) + "},"
        for l in languages)
    echoes = ", ".join("true" if "{number}" in l["faults"]["opening"] + l["faults"]["closing"]
                       else "false" for l in languages)
    return f"""// Generated by engine/languages/gen_languages.py from the language files; do not edit.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quenlor {{

// The languages a verdict can be worded in, one for each file of engine/languages/. The first is
// the program's own wording and the default everywhere.
enum class Language : std::uint8_t {{ {enumerators} }};

inline constexpr std::array<Language, {count}> kLanguages = {{{qualified}}};

// Each language's tag, in the order of kLanguages.
inline constexpr std::array<std::string_view, {count}> kLanguageTags = {{{tags}}};

// Each language's name in English, as help texts list the languages.
inline constexpr std::array<std::string_view, {count}> kLanguageNames = {{{english_names}}};

// For each language, whether its sentence of faults names the number, echoing what was typed.
inline constexpr std::array<bool, {count}> kFaultsEchoNumber = {{{echoes}}};

// What each language says after a mainland place of the county history: what became of a code
// since retired ({{year}} and {{places}} filled in, the places joined by the separators), or that a
// code is in no year's list; and which column of the place tables names its places.
struct HistoryNoteWords {{
  std::string_view column;
  std::string_view abolished, renamed, became, merged, divided;
  std::string_view separator, last_separator;
  std::string_view unlisted;
}};

inline constexpr std::array<HistoryNoteWords, {count}> kHistoryNotes = {{{{
{history}
}}}};

}}  // namespace quenlor
"""


def write_texts(languages):
    out = ["// Generated by engine/languages/gen_languages.py from the language files; do not edit.",
           "// Included by engine/wording.cpp, inside its namespace.", ""]
    for language in languages:
        ident = language["enumerator"][1:]
        kinds = []
        for kind, phrases in language["kinds"].items():
            sentences = ", ".join(f"{{{literal(key)}, {phrase(text)}}}"
                                  for key, text in phrases.items() if key != "name")
            kinds.append(f"    {{{literal(kind)}, {literal(phrases['name'])}, {{{{{sentences}}}}}}},")
        f = language["faults"]
        p = language["positions"]
        d = language["date"]
        c = language["columns"]
        out.append(f"inline constexpr std::array<KindWords, {len(kinds)}> k{ident}Kinds = {{{{")
        out.extend(kinds)
        out.append("}};")
        out.append(f"inline constexpr std::array<std::string_view, {len(p['words'])}> "
                   f"k{ident}PositionWords = {names(p['words'])};")
        out.append(f"""inline constexpr Wording k{ident} = {{
    .language = Language::{language['enumerator']},
    .faults_opening = {phrase(f['opening'])},
    .letter = {phrase(f['letter'])},
    .letters = {phrase(f['letters'])},
    .digits = {phrase(f['digits'])},
    .all_digits = {phrase(f['all_digits'])},
    .gender = {phrase(f['gender'])},
    .birth_date = {phrase(f['birth_date'])},
    .letter_named = {phrase(f.get('letter_named', ''))},
    .digit_named = {phrase(f.get('digit_named', ''))},
    .full_width_digit = {phrase(f.get('full_width_digit', ''))},
    .gender_named = {phrase(f.get('gender_named', ''))},
    .check = {phrase(f['check'])},
    .check_character = {phrase(f['check_character'])},
    .region = {phrase(f['region'])},
    .nationality = {phrase(f['nationality'])},
    .mark = {phrase(f['mark'])},
    .length = {phrase(f['length'])},
    .length_or = {literal(f['length_or'])},
    .separator = {literal(f['separator'])},
    .last_separator = {literal(f['last_separator'])},
    .pair_separator = {literal(f['pair_separator'])},
    .faults_closing = {phrase(f['closing'])},
    .unsupported = {phrase(f['unsupported'])},
    .position = {phrase(p['one'])},
    .position_pair = {phrase(p['pair'])},
    .position_range = {phrase(p['range'])},
    .position_words = k{ident}PositionWords,
    .date = {phrase(d['date'])},
    .not_yet_born = {phrase(d['not_yet_born'])},
    .beyond_record = {phrase(d.get('beyond_record', ''))},
    .aged = {phrase(d['aged'])},
    .past_record = {phrase(d['past_record'])},
    .place_known = {phrase(language['place']['known'])},
    .place_unknown = {phrase(language['place']['unknown'])},
    .genders = {names(language['names']['genders'])},
    .months = {names(language['names']['months'])},
    .areas = {column(c['areas'])},
    .permits = {column(c['permits'])},
    .categories = {column(c['categories'])},
    .places = {column(c['places'])},
    .kinds = k{ident}Kinds,
}};
""")
    out.append("// Every language, in the order of kLanguages.")
    out.append(f"inline constexpr std::array<const Wording*, {len(languages)}> kWordings = {{"
               + ", ".join("&k" + l["enumerator"][1:] for l in languages) + "};")
    return "\n".join(out) + "\n"


def read_languages(paths):
    languages = [read_language(pathlib.Path(p)) for p in paths]
    languages.sort(key=lambda l: l["order"])
    orders = [l["order"] for l in languages]
    if orders != list(range(len(languages))):
        raise LanguageError("the languages' `order` must number them 0, 1, 2 … without a gap: "
                            + ", ".join(f"{l['tag']} {l['order']}" for l in languages))
    for key in ("tag", "enumerator"):
        values = [l[key] for l in languages]
        if len(set(values)) != len(values):
            raise LanguageError(f"two languages have the same `{key}`")
    # Every language says what the first says of each kind: the same kinds, the same phrases.
    first = languages[0]
    for language in languages[1:]:
        for kind, phrases in first["kinds"].items():
            if kind not in language["kinds"]:
                raise LanguageError(f"{language['tag']}.toml: no [kinds.{kind}], which "
                                    f"{first['tag']}.toml has")
            for key in phrases:
                if key not in language["kinds"][kind]:
                    raise LanguageError(f"{language['tag']}.toml: [kinds.{kind}] has no `{key}`, "
                                        f"which {first['tag']}.toml has")
        for kind, phrases in language["kinds"].items():
            if kind not in first["kinds"]:
                raise LanguageError(f"{language['tag']}.toml: [kinds.{kind}], which "
                                    f"{first['tag']}.toml lacks")
            for key in phrases:
                if key not in first["kinds"][kind]:
                    raise LanguageError(f"{language['tag']}.toml: [kinds.{kind}] `{key}`, which "
                                        f"{first['tag']}.toml lacks")
    return languages


def write_if_changed(path, text):
    path = pathlib.Path(path)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", required=True, help="the header of the Language enumeration")
    parser.add_argument("--texts", required=True, help="the tables of phrases and names")
    parser.add_argument("files", nargs="+", help="the language files")
    args = parser.parse_args()
    try:
        languages = read_languages(args.files)
    except LanguageError as error:
        print(f"language file: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.list, write_list(languages))
    write_if_changed(args.texts, write_texts(languages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
