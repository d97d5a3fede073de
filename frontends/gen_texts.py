"""Writes the front ends' shared texts and settings out of frontends/texts.json.

The window and the page show the same texts and keep the same settings; texts.json holds them
once, and the builds run this script to write them where each front end reads them:

    --cpp FILE               a C++ header for the window (namespace quenlor::texts)
    --js FILE                a classic script for the page, defining the global quenlorTexts
    --css FILE               the page's colours as CSS custom properties
    --html TEMPLATE OUTPUT   the page's HTML, its {{...}} places filled in

--version gives the program's version, which "{version}" in the title stands for; "{title}" in
the start text stands for the title. The texts at the top are the window's, in the language that
"language" names; "languages" holds, for each language the page speaks, what the page shows of
its own (the switch, messages, and under "page" the texts only the page shows) and, for every
language but the window's, the page's captions, names, buttons, kind labels, Cut message and start
text in it. Only the standard library is used.
"""

import argparse
import json
import re
import sys
from html import escape
from pathlib import Path

HERE = Path(__file__).resolve().parent
BUTTONS = ("btnCheck", "btnCut", "btnClean", "btnMake")
CAPTIONS = ("gbxId", "gbxIdCounted", "gbxMake", "gbxShow", "lblType")
NAMES = ("edtId", "lblType", "cbxType")
CONTROL_KEYS = re.compile(r"^(Backspace|Ctrl\+[A-Z])$")
COLOUR_ROLES = ("background", "text")
# What the page shows of its own in every language: the switch's short label, the language's
# name, the tag of <html lang>, the switch's accessible name, the notice without JavaScript,
# the notices of an engine that cannot start ({reason}) and of a clipboard that cannot be opened.
PAGE_KEYS = ("switch", "name", "html_lang", "language_caption", "noscript", "engine_failed",
             "clipboard_failed")
# What each language but the window's gives in place of the texts at the top.
WORDING_KEYS = ("captions", "names", "buttons", "kinds", "cut_message", "start_text")
# The places each of the page's own texts must hold, where it holds any.
PAGE_PLACES = {"tab_title": ("{title}",), "expected_check": ("{check}",),
               "list_counts": ("{total}", "{valid}", "{invalid}"),
               "list_progress": ("{done}", "{total}"), "list_range": ("{from}", "{to}", "{count}"),
               "file_failed": ("{reason}",), "make_refused": ("{option}", "{value}", "{kind}"),
               "make_made": ("{count}",)}


class TextsError(Exception):
    pass


def load(path, version):
    """The texts of `path` with "{version}" and "{title}" filled in, after checking their shape;
    the entry of the window's language in "languages" completed with the texts at the top (its
    kinds as a map from registry name to label), so that every language has all its texts."""
    texts = json.loads(Path(path).read_text(encoding="utf-8"))
    check(texts)
    texts["title"] = texts["title"].replace("{version}", version)
    texts["start_text"] = [line.replace("{title}", texts["title"]) for line in texts["start_text"]]
    for tag, words in texts["languages"].items():
        words["page"]["tab_title"] = words["page"]["tab_title"].replace("{title}", texts["title"])
        if tag == texts["language"]:
            words.update({key: texts[key] for key in WORDING_KEYS if key != "kinds"})
            words["kinds"] = {kind["kind"]: kind["label"] for kind in texts["kinds"]}
        else:
            words["start_text"] = [line.replace("{title}", texts["title"])
                                   for line in words["start_text"]]
    return texts


def check_wording(words, where):
    """The captions, names, buttons, Cut message and start text of one language."""
    for group, keys in (("captions", CAPTIONS), ("names", NAMES), ("buttons", BUTTONS)):
        missing = [key for key in keys if key not in words[group]]
        if missing:
            raise TextsError(f"{where}{group} lacks {', '.join(missing)}")
    for name, button in words["buttons"].items():
        if not re.fullmatch(r"[A-Z]", button["key"]):
            raise TextsError(f"{where}the access key of {name} is not one letter A to Z")
    keys = [button["key"] for button in words["buttons"].values()]
    if len(set(keys)) != len(keys):
        raise TextsError(f"{where}two buttons have one access key")
    if "{length}" not in words["captions"]["gbxIdCounted"]:
        raise TextsError(f"{where}the counted caption has no {{length}}")
    if "{number}" not in words["cut_message"]:
        raise TextsError(f"{where}the Cut message has no {{number}}")
    if not any("\t" in line for line in words["start_text"]):
        raise TextsError(f"{where}the start text has no line with a tab")


def check_languages(texts):
    languages = texts["languages"]
    if texts["language"] not in languages:
        raise TextsError(f"the window's language {texts['language']} is not among the languages")
    registry = [kind["kind"] for kind in texts["kinds"]]
    for tag, words in languages.items():
        where = f"languages.{tag}: "
        missing = [key for key in PAGE_KEYS
                   if not isinstance(words.get(key), str) or not words[key]]
        if missing:
            raise TextsError(f"{where}lacks {', '.join(missing)}")
        if "{reason}" not in words["engine_failed"]:
            raise TextsError(f"{where}the engine's notice has no {{reason}}")
        check_page(words.get("page"), languages[texts["language"]].get("page"),
                   texts["page_kinds"], where)
        own = [key for key in WORDING_KEYS if key in words]
        if tag == texts["language"]:
            # The window's language has its texts at the top, once.
            if own:
                raise TextsError(f"{where}gives {', '.join(own)}, which the texts at the top give")
            continue
        if len(own) != len(WORDING_KEYS):
            raise TextsError(f"{where}lacks {', '.join(k for k in WORDING_KEYS if k not in own)}")
        check_wording(words, where)
        if list(words["kinds"]) != registry or not all(words["kinds"].values()):
            raise TextsError(f"{where}the kinds are not labels of {', '.join(registry)} in order")


def check_page(page, model, kinds, where):
    """The page's own texts of one language: the keys of the window's language's, each a text
    holding its places, every kind's rule for the panel and a label for each kind it makes."""
    if not isinstance(page, dict) or not isinstance(model, dict):
        raise TextsError(f"{where}lacks the page's texts")
    if set(page) != set(model):
        raise TextsError(f"{where}the page's texts differ in their keys from the window language's: "
                         f"{', '.join(sorted(set(page) ^ set(model)))}")
    for key, text in page.items():
        if key in ("kinds", "about_kinds"):
            continue
        if not isinstance(text, str) or not text:
            raise TextsError(f"{where}page.{key} is not a text")
        missing = [place for place in PAGE_PLACES.get(key, ()) if place not in text]
        if missing:
            raise TextsError(f"{where}page.{key} lacks {', '.join(missing)}")
    if list(page["kinds"]) != kinds or not all(page["kinds"].values()):
        raise TextsError(f"{where}the page's kinds are not labels of {', '.join(kinds)} in order")
    if set(page["about_kinds"]) != set(model["about_kinds"]) or not all(page["about_kinds"].values()):
        raise TextsError(f"{where}the page's panel does not word every kind's rule")


def check(texts):
    if not isinstance(texts.get("page_kinds"), list) or not all(
            isinstance(kind, str) and re.fullmatch(r"[a-z]+(-[a-z]+)*", kind)
            for kind in texts["page_kinds"]):
        raise TextsError("page_kinds is not a list of registry names")
    check_wording(texts, "")
    check_languages(texts)
    if not isinstance(texts["max_id_bytes"], int) or texts["max_id_bytes"] <= 0:
        raise TextsError("max_id_bytes is not a positive whole number")
    longest = texts["longest_pasted_bytes"]
    if not isinstance(longest, int) or longest < texts["max_id_bytes"]:
        raise TextsError("longest_pasted_bytes is not a whole number of at least max_id_bytes")
    characters = texts["key_filter"]["characters"]
    if not all(" " < c < "\x7f" for c in characters):
        raise TextsError("the key filter's characters are not all printable ASCII")
    for control in texts["key_filter"]["controls"]:
        if not CONTROL_KEYS.match(control):
            raise TextsError(f"the key filter's control {control!r} is not Backspace or Ctrl+letter")
    for kind in texts["kinds"]:
        if not re.fullmatch(r"[a-z]+", kind["kind"]) or not kind["label"]:
            raise TextsError(f"a kind is not a registry name with a label: {kind!r}")
    size = texts["window_size"]
    if not all(isinstance(size[side], int) and size[side] > 0 for side in ("width", "height")):
        raise TextsError("the window's size is not two positive whole numbers")
    for control, roles in texts["colours"].items():
        for role, colour in roles.items():
            if role not in COLOUR_ROLES:
                raise TextsError(f"the colour {control}.{role} is of no known role")
            if len(colour) != 3 or not all(isinstance(c, int) and 0 <= c <= 255 for c in colour):
                raise TextsError(f"the colour {control}.{role} is not three numbers 0 to 255")


def cpp_string(text):
    """`text` as a C++ string literal of its UTF-8 bytes."""
    out = []
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif c == "\t":
            out.append("\\t")
        elif c == "\n":
            out.append("\\n")
        elif c < " " or c == "\x7f":
            out.append(f'\\{ord(c):03o}')
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def render_cpp(texts):
    caption = texts["captions"]
    lines = [
        "// Generated by frontends/gen_texts.py from frontends/texts.json; do not edit.",
        "// clang-format off",
        "#pragma once",
        "",
        "#include <cstddef>",
        "#include <string_view>",
        "",
        "namespace quenlor::texts {",
        "",
        "// A button's caption and the letter of its access key (Alt with the letter presses it).",
        "struct Button {",
        "  const char* caption;",
        "  char key;",
        "};",
        "",
        "// A colour by its red, green and blue, each 0 to 255.",
        "struct Colour {",
        "  int red;",
        "  int green;",
        "  int blue;",
        "};",
        "",
        "// An item of the type box: the registry name of the kind it makes, and its label.",
        "struct Kind {",
        "  std::string_view kind;",
        "  const char* label;",
        "};",
        "",
        f"inline constexpr char kTitle[] = {cpp_string(texts['title'])};",
        f"inline constexpr std::size_t kMaxIdBytes = {texts['max_id_bytes']};",
        f"inline constexpr int kWindowWidth = {texts['window_size']['width']};",
        f"inline constexpr int kWindowHeight = {texts['window_size']['height']};",
        "inline constexpr std::string_view kKeyFilterCharacters = "
        f"{cpp_string(texts['key_filter']['characters'])};",
        "inline constexpr std::string_view kKeyFilterControls[] = {"
        + ", ".join(cpp_string(c) for c in texts["key_filter"]["controls"])
        + "};",
    ]
    for control, roles in texts["colours"].items():
        for role, (red, green, blue) in roles.items():
            lines.append(f"inline constexpr Colour k{capital(control)}{capital(role)} = "
                         f"{{{red}, {green}, {blue}}};")
    for key in CAPTIONS:
        lines.append(f"inline constexpr char k{key[0].upper()}{key[1:]}Caption[] = "
                     f"{cpp_string(caption[key])};")
    for key in NAMES:
        lines.append(f"inline constexpr char k{key[0].upper()}{key[1:]}Name[] = "
                     f"{cpp_string(texts['names'][key])};")
    for key in BUTTONS:
        button = texts["buttons"][key]
        lines.append(f"inline constexpr Button k{key[0].upper()}{key[1:]} = "
                     f"{{{cpp_string(button['caption'])}, '{button['key']}'}};")
    lines.append("inline constexpr Kind kKinds[] = {")
    for kind in texts["kinds"]:
        lines.append(f"    {{{cpp_string(kind['kind'])}, {cpp_string(kind['label'])}}},")
    lines.append("};")
    lines.append(f"inline constexpr char kCutMessage[] = {cpp_string(texts['cut_message'])};")
    lines.append("inline constexpr const char* kStartText[] = {")
    lines.extend(f"    {cpp_string(line)}," for line in texts["start_text"])
    lines.append("};")
    lines += ["", "}  // namespace quenlor::texts", ""]
    return "\n".join(lines)


def capital(name):
    return name[0].upper() + name[1:]


def render_css(texts):
    """The colours as custom properties named --control-role, as --gbxId-text."""
    lines = ["/* Generated by frontends/gen_texts.py from frontends/texts.json; do not edit. */",
             ":root {"]
    for control, roles in texts["colours"].items():
        for role, (red, green, blue) in roles.items():
            lines.append(f"  --{control}-{role}: rgb({red}, {green}, {blue});")
    lines += ["}", ""]
    return "\n".join(lines)


def render_js(texts):
    body = json.dumps(texts, ensure_ascii=False, indent=2)
    return ("// Generated by frontends/gen_texts.py from frontends/texts.json; do not edit.\n"
            f"var quenlorTexts = Object.freeze({body});\n")


def button_html(button):
    """A button's caption with its access key underlined: the key's first letter in the caption,
    as "<u>C</u>heck", or after it in brackets where the caption has none, as the window shows
    "檢查(<u>C</u>)". The brackets are marked as the key's, which a screen without a keyboard
    leaves out. The page underlines its captions the same way when its language changes."""
    caption, key = button["caption"], button["key"]
    found = re.search(key, caption, re.IGNORECASE | re.ASCII)
    if not found:
        return f'{escape(caption)}<span class="key">(<u>{key}</u>)</span>'
    at = found.start()
    return f"{escape(caption[:at])}<u>{escape(caption[at])}</u>{escape(caption[at + 1:])}"


def language_links(texts):
    """The links of the language switch, each named in its own language, the page's first."""
    links = []
    for tag, words in texts["languages"].items():
        current = ' aria-current="true"' if tag == texts["language"] else ""
        links.append(f'<a href="#lang={escape(tag)}" lang="{escape(tag)}" hreflang="{escape(tag)}" '
                     f'aria-label="{escape(words["name"])}" title="{escape(words["name"])}"'
                     f'{current}>{escape(words["switch"])}</a>')
    return "\n    ".join(links)


def html_places(texts):
    places = {"title": escape(texts["title"]),
              "start_text": escape("\n".join(texts["start_text"]), quote=False),
              "start_text.rows": str(len(texts["start_text"])),
              "kind_options": "\n".join(f"        <option>{escape(kind['label'])}</option>"
                                        for kind in texts["kinds"]).lstrip(),
              "language_links": language_links(texts)}
    own = texts["languages"][texts["language"]]
    for key in PAGE_KEYS:
        places[key] = escape(own[key])
    for key, text in own["page"].items():
        if isinstance(text, str):
            places[f"page.{key}"] = escape(text)
    # Without JavaScript the page cannot read the language its address names: the notice is
    # given in every language, each marked as such.
    places["noscript_all"] = "\n    ".join(
        f'<p class="notice" lang="{escape(words["html_lang"])}">{escape(words["noscript"])}</p>'
        for words in texts["languages"].values())
    for key in CAPTIONS:
        places[f"captions.{key}"] = escape(texts["captions"][key])
    for key in NAMES:
        places[f"names.{key}"] = escape(texts["names"][key])
    for key in BUTTONS:
        button = texts["buttons"][key]
        places[f"buttons.{key}"] = button_html(button)
        places[f"buttons.{key}.caption"] = escape(button["caption"])
        places[f"buttons.{key}.key"] = button["key"]
    return places


def render_html(template, texts):
    places = html_places(texts)

    def fill(match):
        name = match.group(1)
        if name not in places:
            raise TextsError(f"the page's template asks for {{{{{name}}}}}, which is not known")
        return places[name]

    return re.sub(r"\{\{([A-Za-z_.]+)\}\}", fill, template)


def write(path, text):
    """Writes `text` to `path` unless it holds it already, so that nothing rebuilds in vain."""
    path = Path(path)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8", newline="\n")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--texts", type=Path, default=HERE / "texts.json",
                        help="the texts (default: texts.json beside this script)")
    parser.add_argument("--version", required=True, help="the program's version, as 3.0")
    parser.add_argument("--cpp", type=Path, help="the C++ header to write")
    parser.add_argument("--js", type=Path, help="the page's script to write")
    parser.add_argument("--css", type=Path, help="the page's custom properties to write")
    parser.add_argument("--html", nargs=2, type=Path, metavar=("TEMPLATE", "OUTPUT"),
                        help="the page's template and the HTML to write")
    args = parser.parse_args(argv)
    try:
        texts = load(args.texts, args.version)
        if args.cpp:
            write(args.cpp, render_cpp(texts))
        if args.js:
            write(args.js, render_js(texts))
        if args.css:
            write(args.css, render_css(texts))
        if args.html:
            write(args.html[1], render_html(args.html[0].read_text(encoding="utf-8"), texts))
    except (TextsError, KeyError, TypeError, json.JSONDecodeError) as error:
        print(f"{args.texts}: {error!r}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
